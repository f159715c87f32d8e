// A printout written straight to a PDF file, for veltran-cli.
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/document_types.h"

// Prints the lines as the window's Print would onto A4 and writes the PDF to `path`. The file
// appears (or is replaced) only when the whole printout succeeded; throws PrintError otherwise.
// `title` (UTF-8) is the print job title, kept as the PDF's title. Needs a QGuiApplication.
void PrintPdfFile(const std::string& path, const EditionProfile& profile, DocumentKind kind,
                  const std::vector<std::string>& lines, const std::string& title);

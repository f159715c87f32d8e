// What veltran-cli print hands to its adapter, the module veltran-print: the printout is drawn
// there, with Qt's GUI, PrintSupport and CUPS, which only this command needs.
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/document_types.h"

struct PrintAdapterJob {
  EditionId Edition;
  DocumentKind Kind;
  const std::vector<std::string>* Lines;  // the document's lines (GBK), at least one
  std::string Title;                      // the print job title (UTF-8)
  std::string PdfPath;                    // a PDF file to write, or else ...
  std::string Queue;                      // ... the printer queue to print on
};

// Prints the job; false with a one-line *message when the printout was not made or not taken.
using PrintAdapterFunction = bool(const PrintAdapterJob& job, std::string* message);

constexpr char kPrintAdapter[] = "veltran-print";
// The entry's name carries the version of PrintAdapterJob, so that a module of another build is
// refused rather than misread.
constexpr char kPrintAdapterEntry[] = "VeltranPrintJobV1";

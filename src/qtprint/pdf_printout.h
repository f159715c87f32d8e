// A printout laid out on PDF pages: in memory for the window's Print, which hands it to a printer
// queue or a file, and straight to a file for veltran-cli.
#pragma once

#include <string>
#include <vector>
#include <QByteArray>
#include <QPageLayout>

#include "edition/edition_profile.h"
#include "job/document_types.h"
#include "job/print_layout.h"

// The pages a printout is laid out on: paper, orientation and margins, and the device units
// (printer pixels) per inch that every position of the layout counts in.
struct PrintoutPages {
  QPageLayout Layout;
  int Resolution = 1200;
};

// A4 at 1200 dpi: what veltran-cli prints on.
PrintoutPages A4Pages();

// How a printout ended when no drawing failed; a failing drawing throws PrintError instead.
enum class [[nodiscard]] PrintoutEnd{
    Done,              // made (and, for a file, written)
    NothingToPrint,    // no lines
    Stopped,           // the progress stopped it: nothing went anywhere
    CannotCreateFile,  // the PDF was made but its file cannot be written (the caller names it)
};

struct [[nodiscard]] Printout {
  PrintoutEnd End = PrintoutEnd::Done;
  QByteArray Pdf;  // Done: the whole PDF
};

// The whole PDF of the printout, as the window's Print draws it. `title` (UTF-8) is the print job
// title, kept as the PDF's title. Throws PrintError. Needs a QGuiApplication.
Printout RenderPrintout(const PrintoutPages& pages, const EditionProfile& profile,
                        DocumentKind kind, const std::vector<std::string>& lines,
                        const std::string& title, PrintProgress* progress = nullptr);

// Prints the lines as the window's Print would onto A4 and writes the PDF to `path`. The file
// appears (or is replaced) only when the whole printout succeeded. Throws PrintError. Needs a
// QGuiApplication.
PrintoutEnd PrintPdfFile(const std::string& path, const EditionProfile& profile, DocumentKind kind,
                         const std::vector<std::string>& lines, const std::string& title);

// The printout of a job or listing: which text goes where on which page, drawn through a small
// canvas so that the layout is the same on a printer, in a PDF and in tests.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/document_types.h"

// What printing needs of a printer. Positions and sizes are device units (printer pixels); texts
// are document bytes (GBK). A failing printer throws PrintError (or any std::exception).
class PrintCanvas {
 public:
  virtual ~PrintCanvas() = default;
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  virtual int TextWidth(const std::string& text) const = 0;
  virtual int TextHeight(const std::string& text) const = 0;
  virtual void BeginDoc() = 0;
  // (x, y) is the top left corner of the text.
  virtual void DrawText(int x, int y, const std::string& text) = 0;
  virtual void NewPage() = 0;
  // Ends the document and hands it to the printer.
  virtual void EndDoc() = 0;
  // Ends the document and drops it: nothing of it reaches the printer.
  virtual void AbortDoc() = 0;
};

// Told after each finished page of a printout; a long printout shows it with a Cancel.
class PrintProgress {
 public:
  virtual ~PrintProgress() = default;
  // `done` of `total` pages are drawn (0 before the first). False stops the printout.
  [[nodiscard]] virtual bool PageDone(int done, int total) = 0;
};

class PrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr int kPrintTopMargin = 50;
constexpr int kPrintLineGap = 5;
constexpr int kListingLeft = 100;
// Nothing of a job printout stands further left than this.
constexpr int kPrintLeftMargin = 50;
// Slots 0-4 of every page of a job hold the banner and the column header.
constexpr int kJobBannerSlots = 5;

// The banner texts of a job printout, in document bytes.
std::string PrintStarLine();
std::string PrintTitleLine(const EditionProfile& profile, bool firstPage);
std::string PrintColumnHeader();
// The record's number (from 1), padded with blanks to 5, followed by the job line as it stands.
std::string PrintRecordLine(int number, const std::string& line);

// The name the print queue lists: the kind's prefix followed by the window caption (UTF-8).
std::string PrintJobTitle(const EditionProfile& profile, DocumentKind kind,
                          const std::string& caption);

// Where every text of a job printout starts: (page width - width of the widest line) / 2 - 5,
// and at least kPrintLeftMargin.
int JobListLeft(const PrintCanvas& canvas, const std::vector<std::string>& lines);

// The printouts below tell `progress` (when given) of every page and stop, aborting the document,
// when it says so; they return false then, true when the document was printed (or had no lines).

// A numbered list under the banner and header, repeated on every page. Prints nothing for no lines.
[[nodiscard]] bool PrintJobList(PrintCanvas& canvas, const EditionProfile& profile,
                                const std::vector<std::string>& lines,
                                PrintProgress* progress = nullptr);
// The lines as they stand, without wrapping. Prints nothing for no lines.
[[nodiscard]] bool PrintListing(PrintCanvas& canvas, const std::vector<std::string>& lines,
                                PrintProgress* progress = nullptr);

// Prints the document by its kind. An error while printing aborts the print document and is
// passed on.
[[nodiscard]] bool PrintDocumentLines(PrintCanvas& canvas, const EditionProfile& profile,
                                      DocumentKind kind, const std::vector<std::string>& lines,
                                      PrintProgress* progress = nullptr);

// Why a printer queue did not take a printout (UTF-8, `reason` in the system's words).
std::string PrinterFailedText(const EditionProfile& profile, const std::string& printer,
                              const std::string& reason);

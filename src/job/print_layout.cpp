#include "job/print_layout.h"

#include <algorithm>

#include "edition/text_catalogue.h"
#include "text/bytes.h"

namespace {

constexpr std::size_t kBannerWidth = 58;
constexpr std::size_t kBannerTitleIndent = 18;

struct PageGrid {
  int Pitch;  // distance between two slots
  int Slots;  // slots per page
};

PageGrid ComputeGrid(const PrintCanvas& canvas) {
  const int pitch = canvas.TextHeight("Hi") + kPrintLineGap;
  if (pitch <= 0) throw PrintError("The printer reports no text height");
  return {pitch, (canvas.PageHeight() - 2 * kPrintTopMargin) / pitch};
}

int SlotY(const PageGrid& grid, int slot) { return kPrintTopMargin + slot * grid.Pitch; }

// Counts the finished pages for the progress and asks it whether to go on.
class PageCounter {
 public:
  PageCounter(PrintProgress* progress, int total) : progress_(progress), total_(total) {}
  [[nodiscard]] bool Start() { return !progress_ || progress_->PageDone(0, total_); }
  [[nodiscard]] bool PageDone() { return !progress_ || progress_->PageDone(++done_, total_); }

 private:
  PrintProgress* progress_;
  int total_;
  int done_ = 0;
};

int PagesFor(std::size_t lines, int perPage) {
  return static_cast<int>((lines + static_cast<std::size_t>(perPage) - 1) /
                          static_cast<std::size_t>(perPage));
}

// Runs the drawing between BeginDoc and EndDoc. A failure on the way aborts the document, so that
// the printer is released and gets no half printout, and is then passed on; a drawing that is
// stopped (returns false) aborts it as well.
template <typename Draw>
bool PrintDocument(PrintCanvas& canvas, Draw draw) {
  canvas.BeginDoc();
  bool finished = false;
  try {
    finished = draw();
  } catch (...) {
    try {
      canvas.AbortDoc();
    } catch (...) {
      // The first error is the one worth showing.
    }
    throw;
  }
  if (!finished) {
    canvas.AbortDoc();
    return false;
  }
  canvas.EndDoc();
  return true;
}

void DrawBanner(PrintCanvas& canvas, const EditionProfile& profile, const PageGrid& grid, int x,
                bool firstPage) {
  canvas.DrawText(x, SlotY(grid, 0), PrintStarLine());
  canvas.DrawText(x, SlotY(grid, 1), PrintTitleLine(profile, firstPage));
  canvas.DrawText(x, SlotY(grid, 2), PrintStarLine());
  canvas.DrawText(x, SlotY(grid, 3), PrintColumnHeader());
  canvas.DrawText(x, SlotY(grid, 4), std::string());
}

}  // namespace

int JobListLeft(const PrintCanvas& canvas, const std::vector<std::string>& lines) {
  // Centred on the widest line rather than the first, so that one long or blank line does not
  // push the whole list off the page or to its middle; never narrower than the column header,
  // so that a job of blank lines still has room for its banner. Normal job lines are all of one
  // width and wider than the header, so they stand where the first line puts them.
  int widest = canvas.TextWidth(PrintColumnHeader());
  for (const std::string& line : lines) widest = std::max(widest, canvas.TextWidth(line));
  // A list wider than the page starts at the margin and runs off the right edge instead.
  return std::max(kPrintLeftMargin, (canvas.PageWidth() - widest) / 2 - 5);
}

std::string PrintStarLine() { return std::string(kBannerWidth, '*'); }

std::string PrintTitleLine(const EditionProfile& profile, bool firstPage) {
  std::string line =
      std::string(kBannerTitleIndent, ' ') + Utf8ToGbk(Text(profile, TextId::PrintBannerTitle));
  line.resize(kBannerWidth, ' ');
  if (!firstPage && profile.StarsAroundLaterTitles) line.front() = line.back() = '*';
  return line;
}

std::string PrintColumnHeader() {
  // Each letter stands over the first column of its job line field, shifted by the number's 5.
  return "NO.  PT       ID       N           E           Z";
}

std::string PrintRecordLine(int number, const std::string& line) {
  std::string text = std::to_string(number);
  if (text.size() < 5) text.resize(5, ' ');
  return text + line;
}

std::string PrintJobTitle(const EditionProfile& profile, DocumentKind kind,
                          const std::string& caption) {
  const TextId prefix = kind == DocumentKind::CoordinateJob ? TextId::PrintCoordinatesJobTitle
                                                            : TextId::PrintListingJobTitle;
  return Text(profile, prefix) + caption;
}

bool PrintJobList(PrintCanvas& canvas, const EditionProfile& profile,
                  const std::vector<std::string>& lines, PrintProgress* progress) {
  if (lines.empty()) return true;
  const PageGrid grid = ComputeGrid(canvas);
  if (grid.Slots <= kJobBannerSlots) throw PrintError("The page is too small for the printout");
  const int x = JobListLeft(canvas, lines);
  PageCounter pages(progress, PagesFor(lines.size(), grid.Slots - kJobBannerSlots));
  if (!pages.Start()) return false;
  return PrintDocument(canvas, [&] {
    DrawBanner(canvas, profile, grid, x, true);
    int slot = kJobBannerSlots;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The page is turned only when a record is left for the next one: no banner-only last page.
      if (slot == grid.Slots) {
        if (!pages.PageDone()) return false;
        canvas.NewPage();
        DrawBanner(canvas, profile, grid, x, false);
        slot = kJobBannerSlots;
      }
      canvas.DrawText(x, SlotY(grid, slot), PrintRecordLine(static_cast<int>(i) + 1, lines[i]));
      ++slot;
    }
    return pages.PageDone();
  });
}

bool PrintListing(PrintCanvas& canvas, const std::vector<std::string>& lines,
                  PrintProgress* progress) {
  if (lines.empty()) return true;
  const PageGrid grid = ComputeGrid(canvas);
  if (grid.Slots <= 0) throw PrintError("The page is too small for the printout");
  PageCounter pages(progress, PagesFor(lines.size(), grid.Slots));
  if (!pages.Start()) return false;
  return PrintDocument(canvas, [&] {
    int slot = 0;
    for (const std::string& line : lines) {
      if (slot == grid.Slots) {
        if (!pages.PageDone()) return false;
        canvas.NewPage();
        slot = 0;
      }
      canvas.DrawText(kListingLeft, SlotY(grid, slot), line);
      ++slot;
    }
    return pages.PageDone();
  });
}

bool PrintDocumentLines(PrintCanvas& canvas, const EditionProfile& profile, DocumentKind kind,
                        const std::vector<std::string>& lines, PrintProgress* progress) {
  if (kind == DocumentKind::CoordinateJob) return PrintJobList(canvas, profile, lines, progress);
  return PrintListing(canvas, lines, progress);
}

std::string PrinterFailedText(const EditionProfile& profile, const std::string& printer,
                              const std::string& reason) {
  return FillText(profile, TextId::PrinterFailed, printer, reason);
}

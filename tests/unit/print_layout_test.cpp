// Printout layout through a recording canvas: banners, numbering, slots and page breaks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "edition/text_catalogue.h"
#include "job/job_line.h"
#include "job/print_layout.h"
#include "text/bytes.h"

namespace {

// One call to DrawText, recorded with the page it landed on.
struct Drawn {
  int Page;
  int X;
  int Y;
  std::string Text;
};

// Every character is 10 units wide and "Hi" is 15 high, so a slot is 20 units: with a page
// height of 1300 a page has (1300 - 100) / 20 = 60 slots.
class RecordingCanvas : public PrintCanvas {
 public:
  // The default height of 1300 gives 60 slots; tests pass smaller heights to leave fewer slots.
  explicit RecordingCanvas(int pageHeight = 1300) : height_(pageHeight) {}
  int PageWidth() const override { return 2000; }
  int PageHeight() const override { return height_; }
  // Width is counted per byte, so a two-byte GBK character counts as 20 units.
  int TextWidth(const std::string& text) const override {
    return 10 * static_cast<int>(text.size());
  }
  // Records every text whose height is asked for, so a test can check that the line height is
  // measured only once, from "Hi".
  int TextHeight(const std::string& text) const override {
    measured.push_back(text);
    return 15;
  }
  // Resets the page count to 1, so pages ends up as 1 plus the number of NewPage calls.
  void BeginDoc() override {
    ++begun;
    pages = 1;
  }
  void DrawText(int x, int y, const std::string& text) override {
    // Fails the test if anything is drawn before BeginDoc, after EndDoc or AbortDoc, or inside a
    // second document.
    if (begun != 1 || ended != 0 || aborted != 0)
      throw std::logic_error("drawn outside the document");
    // Throws before storing anything, so exactly failAtDraw draws are recorded.
    if (failAtDraw >= 0 && static_cast<int>(drawn.size()) == failAtDraw)
      throw PrintError("printer jammed");
    drawn.push_back({pages, x, y, text});
  }
  void NewPage() override { ++pages; }
  void EndDoc() override { ++ended; }
  void AbortDoc() override { ++aborted; }

  std::vector<Drawn> OnPage(int page) const {
    std::vector<Drawn> out;
    for (const Drawn& d : drawn)
      if (d.Page == page) out.push_back(d);
    return out;
  }

  // Mutable because it is filled from TextHeight, which is const.
  mutable std::vector<std::string> measured;
  std::vector<Drawn> drawn;
  int begun = 0;
  int ended = 0;
  int aborted = 0;
  int pages = 0;
  // -1 means no draw fails.
  int failAtDraw = -1;

 private:
  int height_;
};

// Slot 0 sits at 50 and each slot is 20 units lower, so slot 5, the first record of a job page,
// sits at 150.
int SlotY(int slot) { return 50 + slot * 20; }

// Names run P1, P2 and so on, so a test can tell from the name which record landed where; the code
// is empty and the coordinates are the same for every line.
std::vector<std::string> JobLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i)
    lines.push_back(MakeJobLine("P" + std::to_string(i), "", "100.000", "200.000", "10.000"));
  return lines;
}

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }

// Checks slots 0-4 of a page of a job printout.
void ExpectBanner(const std::vector<Drawn>& page, const EditionProfile& profile, bool first,
                  int x) {
  // A job page opens with a star rule, the title, another star rule, the 48-character column
  // header and an empty line, all drawn at the same x.
  ASSERT_GE(page.size(), 5u);
  const std::string stars(58, '*');
  const std::string texts[5] = {stars, PrintTitleLine(profile, first), stars,
                                "NO.  PT       ID       N           E           Z", ""};
  for (int slot = 0; slot < 5; ++slot) {
    EXPECT_EQ(page[slot].Text, texts[slot]) << "slot " << slot;
    EXPECT_EQ(page[slot].Y, SlotY(slot)) << "slot " << slot;
    EXPECT_EQ(page[slot].X, x) << "slot " << slot;
  }
}

// Every title line is 58 bytes, the width of the star rules. In the Chinese edition, pages after
// the first frame the GBK title with '*', while the English editions use the same line on every
// page.
TEST(PrintBanner, TitleLinesPerEdition) {
  const std::string title = Utf8ToGbk("全站仪坐标记录文件");
  const std::string english =
      std::string(18, ' ') + "Coordinates" + std::string(6, ' ') + "List" + std::string(19, ' ');
  struct Row {
    EditionId Id;
    std::string First;
    std::string Following;
  } rows[] = {
      {EditionId::Chinese, std::string(18, ' ') + title + std::string(22, ' '),
       "*" + std::string(17, ' ') + title + std::string(21, ' ') + "*"},
      {EditionId::English, english, english},
      {EditionId::EarlyEnglish, english, english},
  };
  for (const Row& r : rows) {
    const EditionProfile& p = EditionProfileFor(r.Id);
    EXPECT_EQ(PrintTitleLine(p, true), r.First) << p.DirName;
    EXPECT_EQ(PrintTitleLine(p, false), r.Following) << p.DirName;
    EXPECT_EQ(PrintTitleLine(p, true).size(), 58u) << p.DirName;
    EXPECT_EQ(PrintTitleLine(p, false).size(), 58u) << p.DirName;
  }
}

TEST(PrintBanner, HeaderLettersStandOverTheShiftedFields) {
  const std::string header = PrintColumnHeader();
  ASSERT_EQ(header.size(), 48u);
  // PrintRecordLine puts a five-character number before the job line. Column 15 therefore lands on
  // offset 9 of the job line, where MakeJobLine starts the code; N starts at 18, E at 30 and Z at
  // 42.
  const std::string line = PrintRecordLine(1, MakeJobLine("NAME", "CODE", "1.5", "2.5", "3.5"));
  // Columns counted from 1 as the printout shows them.
  const struct {
    std::size_t Column;
    const char* Label;
    char FieldStart;
  } cols[] = {{6, "PT", 'N'}, {15, "ID", 'C'}, {24, "N", '1'}, {36, "E", '2'}, {48, "Z", '3'}};
  EXPECT_EQ(header.substr(0, 3), "NO.");
  for (const auto& c : cols) {
    EXPECT_EQ(header.substr(c.Column - 1, std::string(c.Label).size()), c.Label);
    EXPECT_EQ(line[c.Column - 1], c.FieldStart) << c.Label;
  }
  std::string letters;
  for (char ch : header)
    if (ch != ' ') letters += ch;
  EXPECT_EQ(letters, "NO.PTIDNEZ");
}

TEST(PrintBanner, RecordNumberPaddedToFive) {
  // The number is left-aligned in five characters. A five-digit number leaves no space before the
  // line, and an empty line still gives the five characters.
  EXPECT_EQ(PrintRecordLine(1, "L"), "1    L");
  EXPECT_EQ(PrintRecordLine(56, "L"), "56   L");
  EXPECT_EQ(PrintRecordLine(1999, "L"), "1999 L");
  EXPECT_EQ(PrintRecordLine(12345, "L"), "12345L");
  EXPECT_EQ(PrintRecordLine(7, ""), "7    ");
}

TEST(PrintJobTitle, PrefixAndCaptionPerEdition) {
  const std::string caption = "Job1--TS Coord. data file";
  const EditionProfile& en = EditionProfileFor(EditionId::English);
  const EditionProfile& early = EditionProfileFor(EditionId::EarlyEnglish);
  // The prefix is joined to the caption with no space between them.
  EXPECT_EQ(PrintJobTitle(Chinese(), DocumentKind::CoordinateJob, "Job1--全站仪坐标记录文件"),
            "打印全站仪坐标文件Job1--全站仪坐标记录文件");
  EXPECT_EQ(PrintJobTitle(Chinese(), DocumentKind::ObservationListing, "测量.TXT"),
            "打印文件测量.TXT");
  EXPECT_EQ(PrintJobTitle(en, DocumentKind::CoordinateJob, caption),
            "Printing coord. file" + caption);
  EXPECT_EQ(PrintJobTitle(early, DocumentKind::ObservationListing, "a.TXT"),
            "Printing meas. filea.TXT");
}

TEST(PrintJobList, ThreeLinesOnOnePage) {
  RecordingCanvas canvas;
  const std::vector<std::string> lines = JobLines(3);
  EXPECT_TRUE(PrintJobList(canvas, Chinese(), lines));

  EXPECT_EQ(canvas.begun, 1);
  EXPECT_EQ(canvas.ended, 1);
  EXPECT_EQ(canvas.pages, 1);
  // Five banner lines plus three records.
  ASSERT_EQ(canvas.drawn.size(), 8u);
  // Centred by the first line's width: (2000 - 10 * 54) / 2 - 5.
  const int x = (2000 - 540) / 2 - 5;
  ExpectBanner(canvas.drawn, Chinese(), true, x);
  for (int i = 0; i < 3; ++i) {
    const Drawn& d = canvas.drawn[5 + i];
    EXPECT_EQ(d.Text, std::to_string(i + 1) + "    " + lines[i]);
    EXPECT_EQ(d.Y, SlotY(5 + i));
    EXPECT_EQ(d.X, x);
  }
  // Only "Hi" was measured, so the height of the job lines is not what sets the slot size.
  EXPECT_EQ(canvas.measured, std::vector<std::string>{"Hi"});
}

struct LeftCase {
  const char* Label;
  std::vector<std::string> Lines;
  int X;
};

void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.Label; }

class JobListLeftPosition : public ::testing::TestWithParam<LeftCase> {};

// The page is 200 characters wide; a job line is 54, the column header 48.
TEST_P(JobListLeftPosition, BannerAndRecordsStartAtOneXOnThePage) {
  const LeftCase& c = GetParam();
  RecordingCanvas canvas;
  // Every banner line and record on the page must share one x.
  EXPECT_TRUE(PrintJobList(canvas, Chinese(), c.Lines));
  ASSERT_EQ(canvas.drawn.size(), 5 + c.Lines.size());
  for (const Drawn& d : canvas.drawn) EXPECT_EQ(d.X, c.X) << d.Text;
}

const std::string kJobLine = MakeJobLine("P1", "", "100.000", "200.000", "10.000");

// The x centres the widest of all the lines and the 48-character header. For example, a
// 100-character line gives (2000 - 1000) / 2 - 5 = 495 wherever it stands in the list. When the
// widest line is wider than the page, x falls back to 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, JobListLeftPosition,
    ::testing::Values(
        // As the first line puts it: (2000 - 540) / 2 - 5.
        LeftCase{"normalJob", {kJobLine, kJobLine, kJobLine}, 725},
        // A long first line that still fits is the widest and places the list as it always did.
        LeftCase{"longFirstLineStillOnThePage", {std::string(160, 'A'), kJobLine}, 195},
        // (2000 - 2010) / 2 - 5 = -10 and (2000 - 3000) / 2 - 5 = -505 would be off the page.
        LeftCase{"firstLineWiderThanThePage", {std::string(201, 'A'), "B"}, 50},
        LeftCase{"veryLongFirstLine", {std::string(300, 'A'), kJobLine}, 50},
        LeftCase{"longLineFurtherDown", {kJobLine, std::string(300, 'A')}, 50},
        // A blank first line does not move the list to the middle of the page.
        LeftCase{"blankFirstLine", {"", kJobLine, kJobLine}, 725},
        LeftCase{"widestLineNotFirst", {kJobLine, std::string(100, 'A'), kJobLine}, 495},
        // Lines narrower than the header are centred as the header: (2000 - 480) / 2 - 5.
        LeftCase{"onlyBlankLines", {"", ""}, 755}, LeftCase{"shortLines", {"AAA", "B"}, 755}));

struct PagingCase {
  const char* Label;
  int Lines;
  int Pages;
  int RecordsOnLastPage;
};

void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.Label; }

class JobPaging : public ::testing::TestWithParam<PagingCase> {};

// With 60 slots a page holds 55 records. A job that fills its last page exactly ends there.
TEST_P(JobPaging, BannerOnEveryPageAndNoPageWithoutRecords) {
  const PagingCase& c = GetParam();
  for (const EditionProfile* profile : AllEditionProfiles()) {
    SCOPED_TRACE(profile->DirName);
    RecordingCanvas canvas;
    EXPECT_TRUE(PrintJobList(canvas, *profile, JobLines(c.Lines)));
    EXPECT_EQ(canvas.pages, c.Pages);
    EXPECT_EQ(canvas.ended, 1);
    int expectedNumber = 1;
    for (int page = 1; page <= canvas.pages; ++page) {
      const std::vector<Drawn> drawn = canvas.OnPage(page);
      // Only page 1 carries the first-page title; the x checked is whatever the page's first draw
      // used.
      ExpectBanner(drawn, *profile, page == 1, drawn.at(0).X);
      const int records = static_cast<int>(drawn.size()) - 5;
      EXPECT_EQ(records, page < c.Pages ? 55 : c.RecordsOnLastPage) << "page " << page;
      for (int r = 0; r < records; ++r) {
        const Drawn& d = drawn[5 + r];
        EXPECT_EQ(d.Y, SlotY(5 + r));
        // Numbering carries on across pages rather than restarting at 1.
        EXPECT_EQ(d.Text.substr(0, 5), PrintRecordLine(expectedNumber, "")) << "page " << page;
        EXPECT_EQ(JobLineName(d.Text.substr(5)), "P" + std::to_string(expectedNumber));
        ++expectedNumber;
      }
    }
    EXPECT_EQ(expectedNumber, c.Lines + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, JobPaging,
                         ::testing::Values(PagingCase{"one", 1, 1, 1},
                                           PagingCase{"fullPage55", 55, 1, 55},
                                           PagingCase{"spill56", 56, 2, 1},
                                           PagingCase{"twoFullPages110", 110, 2, 55},
                                           PagingCase{"capacity1999", 1999, 37, 19}));

TEST(PrintJobList, FollowingPageOfFiftySixCarriesTheFramedTitle) {
  RecordingCanvas canvas;
  EXPECT_TRUE(PrintJobList(canvas, Chinese(), JobLines(56)));
  const std::vector<Drawn> second = canvas.OnPage(2);
  // The banner plus record 56, which starts the second page at slot 5.
  ASSERT_EQ(second.size(), 6u);
  EXPECT_EQ(second[1].Text.front(), '*');
  EXPECT_EQ(second[1].Text.back(), '*');
  EXPECT_NE(second[1].Text.find(Utf8ToGbk("全站仪坐标记录文件")), std::string::npos);
  EXPECT_EQ(second[5].Text.substr(0, 5), "56   ");
  EXPECT_EQ(second[5].Y, SlotY(5));
}

// A listing has no banner and no centring: every line, including one of 300 characters, is drawn
// at x 100 starting from slot 0.
TEST(PrintListing, LinesAsTheyStandAtTheLeftPosition) {
  RecordingCanvas canvas;
  const std::vector<std::string> lines = {"HA:123.4510", "", std::string(300, 'x'),
                                          Utf8ToGbk("测站 S1")};
  EXPECT_TRUE(PrintListing(canvas, lines));
  EXPECT_EQ(canvas.pages, 1);
  ASSERT_EQ(canvas.drawn.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(canvas.drawn[i].Text, lines[i]);
    EXPECT_EQ(canvas.drawn[i].X, 100);
    EXPECT_EQ(canvas.drawn[i].Y, SlotY(static_cast<int>(i)));
  }
}

TEST(PrintListing, ThousandLinesGiveSeventeenPages) {
  RecordingCanvas canvas;
  std::vector<std::string> lines;
  for (int i = 0; i < 1000; ++i) lines.push_back("line " + std::to_string(i));
  EXPECT_TRUE(PrintListing(canvas, lines));
  EXPECT_EQ(canvas.pages, 17);
  for (int page = 1; page <= 16; ++page) EXPECT_EQ(canvas.OnPage(page).size(), 60u);
  const std::vector<Drawn> last = canvas.OnPage(17);
  ASSERT_EQ(last.size(), 40u);
  EXPECT_EQ(last.front().Text, "line 960");
  EXPECT_EQ(last.front().Y, SlotY(0));
  EXPECT_EQ(last.back().Text, "line 999");
  EXPECT_EQ(last.back().Y, SlotY(39));
}

TEST(PrintListing, ExactMultipleOfSlotsEndsWithoutAnEmptyPage) {
  RecordingCanvas canvas;
  EXPECT_TRUE(PrintListing(canvas, std::vector<std::string>(120, "x")));
  EXPECT_EQ(canvas.pages, 2);
  EXPECT_EQ(canvas.OnPage(2).size(), 60u);
}

TEST(PrintDocumentLines, EmptyDocumentPrintsNothing) {
  for (DocumentKind kind : {DocumentKind::CoordinateJob, DocumentKind::ObservationListing}) {
    RecordingCanvas canvas;
    // An empty document returns true without ever calling BeginDoc.
    EXPECT_TRUE(PrintDocumentLines(canvas, Chinese(), kind, {}));
    EXPECT_EQ(canvas.begun, 0);
    EXPECT_EQ(canvas.ended, 0);
    EXPECT_TRUE(canvas.drawn.empty());
  }
}

TEST(PrintDocumentLines, KindChoosesListOrListing) {
  RecordingCanvas job, listing;
  const std::vector<std::string> lines = {"A"};
  EXPECT_TRUE(PrintDocumentLines(job, Chinese(), DocumentKind::CoordinateJob, lines));
  EXPECT_TRUE(PrintDocumentLines(listing, Chinese(), DocumentKind::ObservationListing, lines));
  // The job's one record comes after the five banner lines.
  EXPECT_EQ(job.drawn.size(), 6u);
  ASSERT_EQ(listing.drawn.size(), 1u);
  EXPECT_EQ(listing.drawn[0].Text, "A");
}

TEST(PrintDocumentLines, ErrorWhilePrintingEndsTheDocumentAndIsPassedOn) {
  for (DocumentKind kind : {DocumentKind::CoordinateJob, DocumentKind::ObservationListing}) {
    RecordingCanvas canvas;
    canvas.failAtDraw = 70;
    // The draw that throws is the 71st, so 70 are recorded and the PrintError reaches the caller.
    EXPECT_THROW((void)PrintDocumentLines(canvas, Chinese(), kind, JobLines(200)), PrintError);
    // Ended without being handed over: half a printout is not sent.
    EXPECT_EQ(canvas.begun, 1);
    EXPECT_EQ(canvas.aborted, 1);
    EXPECT_EQ(canvas.ended, 0);
    EXPECT_EQ(canvas.drawn.size(), 70u);
  }
}

// Answers the printout's progress and stops it after a number of pages.
struct ScriptedProgress : PrintProgress {
  int stopAfter = -1;  // pages; -1 goes on to the end
  std::vector<std::pair<int, int>> told;
  bool PageDone(int done, int total) override {
    told.emplace_back(done, total);
    return done != stopAfter;
  }
};

struct ProgressCase {
  const char* Label;
  DocumentKind Kind;
  int Lines;
  int Pages;      // of the whole printout
  int StopAfter;  // -1: not stopped
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.Label; }

class PrintoutProgress : public ::testing::TestWithParam<ProgressCase> {};

// A job page holds 55 records, a listing page 60 lines.
TEST_P(PrintoutProgress, EveryPageIsToldAndStoppingAbortsTheDocument) {
  const ProgressCase& c = GetParam();
  RecordingCanvas canvas;
  ScriptedProgress progress;
  progress.stopAfter = c.StopAfter;
  const bool printed = PrintDocumentLines(canvas, Chinese(), c.Kind, JobLines(c.Lines), &progress);
  const int told = c.StopAfter < 0 ? c.Pages : c.StopAfter;
  ASSERT_EQ(progress.told.size(), static_cast<std::size_t>(told + 1));
  for (int i = 0; i <= told; ++i)
    EXPECT_EQ(progress.told[static_cast<std::size_t>(i)], std::make_pair(i, c.Pages));
  // Stopping counts as not printed even after the last page, as in the case stopped at page 3 of
  // 3.
  EXPECT_EQ(printed, c.StopAfter < 0);
  if (c.StopAfter == 0) {
    EXPECT_EQ(canvas.begun, 0);
    EXPECT_TRUE(canvas.drawn.empty());
    return;
  }
  EXPECT_EQ(canvas.ended, printed ? 1 : 0);
  EXPECT_EQ(canvas.aborted, printed ? 0 : 1);
  // Stopped after a page: nothing of the next one is drawn.
  EXPECT_EQ(canvas.pages, told);
}

// 111 job records fill 55 + 55 + 1, giving three pages; 1000 listing lines give 17 pages of 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintoutProgress,
    ::testing::Values(
        ProgressCase{"jobToTheEnd", DocumentKind::CoordinateJob, 111, 3, -1},
        ProgressCase{"jobFullPages", DocumentKind::CoordinateJob, 110, 2, -1},
        ProgressCase{"jobStoppedAfterPageOne", DocumentKind::CoordinateJob, 111, 3, 1},
        ProgressCase{"jobStoppedBeforeItStarts", DocumentKind::CoordinateJob, 111, 3, 0},
        ProgressCase{"jobStoppedAtItsLastPage", DocumentKind::CoordinateJob, 111, 3, 3},
        ProgressCase{"listingToTheEnd", DocumentKind::ObservationListing, 1000, 17, -1},
        ProgressCase{"listingStoppedMidway", DocumentKind::ObservationListing, 1000, 17, 8}));

TEST(PrintTexts, NumbersAndNamesFilledIn) {
  const EditionProfile& en = EditionProfileFor(EditionId::English);
  EXPECT_EQ(FillText(en, TextId::PrintProgressText, "3", "17"), "Printing page 3 of 17");
  EXPECT_EQ(FillText(Chinese(), TextId::PrintProgressText, "3", "17"), "正在打印第 3 页，共 17 页");
  EXPECT_EQ(FillText(en, TextId::PrinterNotAccepting, "Office", "Paper jam"),
            "The printer Office is not accepting jobs: Paper jam");
  // A name or reason holding a sign of the texts is copied, not filled in again.
  EXPECT_EQ(PrinterFailedText(Chinese(), "Q%2", "100% done"),
            "打印机 Q%2 未能接收打印任务：100% done");
  EXPECT_EQ(
      FillText(en, TextId::PrinterNotFound, "Plotter", "The printer or class does not exist."),
      "The printer Plotter cannot be found: The printer or class does not exist.");
}

TEST(PrintDocumentLines, PageTooSmallIsAnErrorBeforeAnythingIsPrinted) {
  // 5 slots hold only the banner of a job; a listing needs one slot.
  RecordingCanvas job(100 + 5 * 20);
  EXPECT_THROW((void)PrintJobList(job, Chinese(), JobLines(1)), PrintError);
  EXPECT_EQ(job.begun, 0);
  // 19 spare units round down to no slot at all.
  RecordingCanvas listing(100 + 19);
  EXPECT_THROW((void)PrintListing(listing, {"x"}), PrintError);
  EXPECT_EQ(listing.begun, 0);
  RecordingCanvas oneSlot(100 + 20);
  // One slot is enough for a listing: one line per page, so two lines give two pages.
  EXPECT_TRUE(PrintListing(oneSlot, {"a", "b"}));
  EXPECT_EQ(oneSlot.pages, 2);
}

}  // namespace

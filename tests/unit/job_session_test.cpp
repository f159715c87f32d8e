// The job session: which operation marks the job modified or untitled, what New does, and the
// caption and record count each operation leaves for the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/job_line.h"
#include "job/job_session.h"
#include "support/scratch_dir.h"
#include "text/bytes.h"
#include "text/files.h"

namespace fs = std::filesystem;

namespace {

// Later tests compare profiles by address, so they rely on each call handing back the same profile
// object.
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }
const EditionProfile& EarlyEnglish() { return EditionProfileFor(EditionId::EarlyEnglish); }

// Builds complete records that differ only by name, so comparing Lines checks the names and their
// order.
std::vector<std::string> Points(const std::vector<std::string>& names) {
  std::vector<std::string> lines;
  for (const std::string& name : names)
    lines.push_back(MakeJobLine(name, "", "1.000", "2.000", "3.000"));
  return lines;
}

// Wraps lines as an opened file of the given kind; LinesLeftOut keeps its default, and only the
// capacity test sets it.
OpenedFile JobFile(const std::vector<std::string>& lines) {
  return OpenedFile{DocumentKind::CoordinateJob, lines};
}
OpenedFile ListingFile(const std::vector<std::string>& lines) {
  return OpenedFile{DocumentKind::ObservationListing, lines};
}

// Fills columns 0, 2, 3 and 4 (name, N, E, Z) of one row and leaves column 1, the code, as it was;
// nothing reaches Lines until a write-back.
void TypeRow(JobSession& s, int row, const std::string& name, const std::string& n,
             const std::string& e, const std::string& z) {
  s.EditCell(0, row, name);
  s.EditCell(2, row, n);
  s.EditCell(3, row, e);
  s.EditCell(4, row, z);
}

// Each Folder takes its own scratch directory when constructed; File joins a name onto it, and
// Read marks the test failed when the file cannot be read.
class Folder {
 public:
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Read(const std::string& name) const {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(File(name), &bytes));
    return bytes;
  }

 private:
  fs::path path_ = ScratchDir();
};

// Row 0 of the table holds the headers stored in GBK, so the UTF-8 literals are converted before
// comparing; data rows start at row 1.
TEST(JobSession, StartsAsAnUntouchedUntitledJobWithTheEditionsTexts) {
  struct Case {
    const EditionProfile* profile;
    const char* caption;
    const char* count;
    const char* nameHeader;
  };
  const Case cases[] = {
      {&Chinese(), "Job1--全站仪坐标记录文件", "总数:", " 点    名"},
      {&English(), "Job1--TS Coord. data file", "Total:", "        PT"},
      {&EarlyEnglish(), "Job1--TS Coord. data file", "Total:", "        PT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    const JobSession s(*c.profile);
    EXPECT_EQ(s.Document().JobName, "Job1");
    EXPECT_TRUE(s.Document().Untitled);
    EXPECT_FALSE(s.Document().Modified);
    EXPECT_FALSE(s.IsListing());
    EXPECT_TRUE(s.NewWouldChangeNothing());
    // The caption is the job name, two dashes and the edition's text for a coordinate job.
    EXPECT_EQ(s.Caption(), c.caption);
    EXPECT_EQ(s.CountText(), c.count);
    EXPECT_EQ(s.Table().RowCount(), c.profile->TableRows);
    EXPECT_EQ(s.Table().Cell(0, 0), Utf8ToGbk(c.nameHeader));  // the header row, in GBK
    EXPECT_EQ(s.Table().Cell(0, 1), "");
  }
}

// From a job opened from its file (titled, unmodified), what each operation does to the flags.
struct FlagCase {
  const char* label;
  std::function<void(JobSession&)> operation;
  bool modified;
  bool untitled;
};
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.label; }

class FlagRules : public ::testing::TestWithParam<FlagCase> {};

// The flags after setup are asserted first, so a wrong result points at the operation and not at
// AdoptOpenedFile.
TEST_P(FlagRules, FromAJobJustOpened) {
  JobSession s(English());
  s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1", "P2", "P3"})));
  ASSERT_FALSE(s.Document().Modified);
  ASSERT_FALSE(s.Document().Untitled);
  GetParam().operation(s);
  EXPECT_EQ(s.Document().Modified, GetParam().modified);
  EXPECT_EQ(s.Document().Untitled, GetParam().untitled);
}

// Labels become the test names through the generator at the end.
INSTANTIATE_TEST_SUITE_P(
    Operations, FlagRules,
    ::testing::Values(
        // A key alone (an arrow, Ctrl+A) changes nothing; the text it types into a cell does.
        FlagCase{"KeyInTable", [](JobSession& s) { s.KeyInTable(); }, false, false},
        FlagCase{"EditCellAlone", [](JobSession& s) { s.EditCell(0, 1, "X"); }, true, false},
        FlagCase{"LeaveCell", [](JobSession& s) { s.LeaveCell(2, 1); }, false, false},
        FlagCase{"IdleRecount", [](JobSession& s) { s.IdleRecount(3); }, false, false},
        // Even an unchanged table counts as a change once written back.
        FlagCase{"WriteBack", [](JobSession& s) { s.WriteBack(); }, true, false},
        FlagCase{"Sort", [](JobSession& s) { s.Sort(); }, true, false},
        // Delete empties a row of the table only (the lines change at the next write-back), but
        // that is a change of the job all the same.
        FlagCase{"DeleteRow", [](JobSession& s) { s.DeleteRow(2); }, true, false},
        FlagCase{"ClearRecords", [](JobSession& s) { s.ClearRecords(); }, true, false},
        FlagCase{"BeginDownload", [](JobSession& s) { s.BeginDownload(); }, false, false},
        // An upload writes back once its settings are confirmed, not before.
        FlagCase{"BeginUpload", [](JobSession& s) { s.BeginUpload(); }, false, false},
        FlagCase{"ConfirmUpload",
                 [](JobSession& s) {
                   // BeginUpload alone leaves the flags as they are; ConfirmUpload is the step
                   // that writes back and so marks the job modified.
                   s.BeginUpload();
                   s.ConfirmUpload();
                 },
                 true, false},
        FlagCase{
            "EndDownloadAsJob",
            [](JobSession& s) { s.EndDownload(s.BeginDownload(), DocumentKind::CoordinateJob); },
            true, false},
        FlagCase{"EndDownloadAsListing",
                 [](JobSession& s) {
                   // EndDownload is given the transfer job that BeginDownload handed out, and
                   // either kind of result marks the job modified without making it untitled.
                   s.EndDownload(s.BeginDownload(), DocumentKind::ObservationListing);
                 },
                 true, false},
        FlagCase{"AdoptImport", [](JobSession& s) { s.AdoptImport(Points({"I1"}), "Total:1"); },
                 true, true},
        FlagCase{"StartNewJob", [](JobSession& s) { s.StartNewJob(); }, false, true},
        FlagCase{"ClearThenNew",
                 [](JobSession& s) {
                   // Clearing marks the job modified, yet New still ends with Modified false and
                   // Untitled true.
                   s.ClearRecords();
                   s.StartNewJob();
                 },
                 false, true}),
    [](const auto& info) { return std::string(info.param.label); });

// An edit makes New worth doing. New then moves the counter from Job1 to Job2 and the caption
// follows, even though StartNewJob returns false here.
TEST(JobSession, NewDoesNothingOnlyOnAFreshUntouchedJob) {
  JobSession s(English());
  s.EditCell(0, 1, "A");
  EXPECT_FALSE(s.NewWouldChangeNothing());
  EXPECT_FALSE(s.StartNewJob());
  EXPECT_EQ(s.Document().JobName, "Job2");
  EXPECT_EQ(s.Caption(), "Job2--TS Coord. data file");
  EXPECT_TRUE(s.NewWouldChangeNothing());  // Job2 is fresh again

  // A file path alone makes New a change, and the name counter keeps going across files opened in
  // between, so Job2 is followed by Job3.
  s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1"})));
  EXPECT_FALSE(s.NewWouldChangeNothing());  // unmodified, but it has a file
  s.StartNewJob();
  EXPECT_EQ(s.Document().JobName, "Job3");  // the counter goes on over opened files
  EXPECT_TRUE(s.Document().Untitled);
}

// New renames the job but leaves Lines and the table as they were; only the name in the caption
// changes.
TEST(JobSession, NewWithoutClearingKeepsTheRecords) {
  JobSession s(EarlyEnglish());
  s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1", "P2"})));
  s.StartNewJob();
  EXPECT_EQ(s.Document().Lines, Points({"P1", "P2"}));
  EXPECT_EQ(s.Table().Cell(0, 2), "P2");
  EXPECT_EQ(s.Caption(), "Job2--TS Coord. data file");
}

// After Clear, New turns a listing back into a coordinate job with the coordinate caption.
TEST(JobSession, NewAfterAListingIsACoordinateJobAgain) {
  JobSession s(English());
  s.AdoptOpenedFile("/jobs/obs.TXT", ListingFile({"HA 1"}));
  EXPECT_TRUE(s.IsListing());
  s.ClearRecords();
  EXPECT_TRUE(s.StartNewJob());
  EXPECT_FALSE(s.IsListing());
  EXPECT_EQ(s.Caption(), "Job2--TS Coord. data file");
}

// The row typed at 5 shows that Open empties the table before filling rows 1 to 3. The caption
// uses the file name without its folder.
TEST(JobSession, OpenFillsTheTableAndTheCaptionByKind) {
  JobSession s(Chinese());
  TypeRow(s, 5, "OLD", "1", "2", "3");
  s.AdoptOpenedFile("/jobs/测量.BDT", JobFile(Points({"P1", "P2", "P3"})));
  EXPECT_EQ(s.Caption(), "测量.BDT--全站仪坐标记录文件");
  EXPECT_EQ(s.CountText(), "总数:3");
  EXPECT_EQ(s.Table().Cell(0, 3), "P3");
  EXPECT_EQ(s.Table().Cell(0, 5), "");  // the table was emptied first
  EXPECT_EQ(s.Document().FilePath, "/jobs/测量.BDT");

  // A listing keeps its lines as read and leaves the table empty. Its caption is the bare file
  // name with no kind text.
  s.AdoptOpenedFile("/jobs/obs.TXT", ListingFile({"HA 1", "VA 2"}));
  EXPECT_TRUE(s.IsListing());
  EXPECT_EQ(s.Caption(), "obs.TXT");
  EXPECT_EQ(s.Table().Cell(0, 1), "");
  EXPECT_EQ(s.Document().Lines, (std::vector<std::string>{"HA 1", "VA 2"}));
}

// The job named at start-up counts its points under another label than Open in the Chinese
// edition, and is read as Open reads a job: what the table cannot hold is counted, not kept.
TEST(JobSession, AStartupJobCountsItsPointsAndWhatWasLeftOut) {
  // In the Chinese edition the start-up job counts under 点号总数, where Open shows 总数.
  JobSession s(Chinese());
  s.AdoptStartupJob("/jobs/a.BDT", JobFile(Points({"P1", "P2", "P3"})));
  EXPECT_EQ(s.Caption(), "a.BDT--全站仪坐标记录文件");
  EXPECT_EQ(s.CountText(), "点号总数:3");
  EXPECT_FALSE(s.Document().Modified);
  EXPECT_FALSE(s.Document().Untitled);
  EXPECT_EQ(s.LinesPastCapacity(), 0u);

  // In the early English edition 999 lines fill rows 1 to 999. The 2 lines marked as left out are
  // reported by LinesPastCapacity and are not counted in Total.
  JobSession early(EarlyEnglish());
  OpenedFile big;
  for (int i = 1; i <= 999; ++i)
    big.Lines.push_back(MakeJobLine("P" + std::to_string(i), "", "1", "2", "3"));
  big.LinesLeftOut = 2;
  early.AdoptStartupJob("/jobs/big.BDT", big);
  EXPECT_EQ(early.Document().Lines.size(), 999u);
  EXPECT_EQ(early.LinesPastCapacity(), 2u);
  EXPECT_EQ(early.CountText(), "Total:999");
  EXPECT_EQ(early.Table().Cell(0, 999), "P999");
}

// Delete blanks row 2 in the table while Lines keeps all 3 lines; the count of 2 comes from the
// table.
TEST(JobSession, DeleteCountsTheLinesLessOneAndSortClosesTheGap) {
  JobSession s(English());
  s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1", "P2", "P3"})));
  s.DeleteRow(2);
  EXPECT_EQ(s.Table().Cell(0, 2), "");
  EXPECT_EQ(s.Table().Cell(2, 2), "");
  EXPECT_EQ(s.Document().Lines.size(), 3u);
  EXPECT_EQ(s.CountText(), "Total:2");

  // Sort writes the table back and closes the gap, so P3 moves up from row 3 to row 2.
  s.Sort();
  EXPECT_EQ(s.Document().Lines, Points({"P1", "P3"}));
  EXPECT_EQ(s.Table().Cell(0, 2), "P3");
  EXPECT_EQ(s.Table().Cell(0, 3), "");
  EXPECT_EQ(s.CountText(), "Total:2");
}

// Clear shows its count under the same Chinese label as the start-up job, not under the one Open
// uses.
TEST(JobSession, ClearEmptiesTableAndLines) {
  for (const EditionProfile* p : {&Chinese(), &English()}) {
    JobSession s(*p);
    s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1", "P2"})));
    s.ClearRecords();
    EXPECT_TRUE(s.Document().Lines.empty());
    EXPECT_EQ(s.Table().Cell(0, 1), "");
    EXPECT_EQ(s.CountText(), p == &Chinese() ? "点号总数:0" : "Total:0");
  }
}

// The count follows the table only when the user has typed or deleted and then moved on to
// another row than at the last recount.
TEST(JobSession, TheIdleRecountWaitsForAChangeAndAnotherRow) {
  // The delete arms the recount while the last count stands on row 1, so IdleRecount(2) recounts
  // and remembers row 2. TypeRow alone does not arm it, so row 3 is refused. KeyInTable arms it,
  // row 2 is then refused as the remembered row, and row 3 recounts to Total:3.
  JobSession s(English());
  s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1", "P2", "P3"})));
  s.DeleteRow(2);
  ASSERT_EQ(s.CountText(), "Total:2");
  EXPECT_TRUE(s.IdleRecount(2));  // off row 1, where the count was last made
  EXPECT_EQ(s.CountText(), "Total:2");
  TypeRow(s, 2, "X", "5", "5", "5");
  EXPECT_FALSE(s.IdleRecount(3));  // nothing typed since the last recount
  s.KeyInTable();
  EXPECT_FALSE(s.IdleRecount(2));  // still on the row of the last recount
  EXPECT_TRUE(s.IdleRecount(3));
  EXPECT_EQ(s.CountText(), "Total:3");
}

// FindPoint gives nullopt when there is nothing to search, meaning no lines yet or an empty name,
// and 0 when it searched without a match. The name is trimmed, and the search wraps from the last
// row back to row 1.
TEST(JobSession, FindSearchesOnlyAJobWithLines) {
  JobSession s(English());
  TypeRow(s, 1, "P1", "1", "2", "3");  // typed, never written back
  EXPECT_EQ(s.FindPoint(0, "P1"), std::nullopt);

  s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1", "Q", "p1"})));
  EXPECT_EQ(s.FindPoint(1, ""), std::nullopt);
  EXPECT_EQ(s.FindPoint(1, "p1"), 3);
  EXPECT_EQ(s.FindPoint(3, "P1"), 1);  // round past the last row
  EXPECT_EQ(s.FindPoint(1, " Q "), 2);
  EXPECT_EQ(s.FindPoint(1, "ZZ"), 0);
}

// Leaving a cell cuts a name to 8 characters, the cutting that MakeJobLine leaves to callers. A
// coordinate past the range is refused and left in the cell as typed.
TEST(JobSession, LeavingACellChecksIt) {
  JobSession s(English());
  s.EditCell(0, 1, "ABCDEFGHIJ");
  EXPECT_EQ(s.LeaveCell(0, 1), LeaveCheck::Allowed);
  EXPECT_EQ(s.Table().Cell(0, 1), "ABCDEFGH");
  s.EditCell(2, 1, "10000000.5");
  EXPECT_EQ(s.LeaveCell(2, 1), LeaveCheck::OutOfRange);
  EXPECT_EQ(s.Table().Cell(2, 1), "10000000.5");
}

// Save on an untitled job writes the table back before asking for a name. Row 1 becomes a line
// with 12.34 as typed, row 3 lacks coordinates and is dropped, and the job stays modified and
// untitled.
TEST(JobSession, SavingAnUntitledJobNeedsANameAndThenTakesTheFiles) {
  Folder dir;
  JobSession s(English());
  TypeRow(s, 1, "A", "12.34", "5", "6");
  TypeRow(s, 3, "B", "", "", "");  // incomplete: no line
  std::string error;
  EXPECT_EQ(s.Save(&error), JobSession::SaveResult::NeedsName);
  EXPECT_EQ(s.Document().Lines,
            (std::vector<std::string>{MakeJobLine("A", "", "12.34", "5", "6")}));
  EXPECT_TRUE(s.Document().Modified);
  EXPECT_TRUE(s.Document().Untitled);

  // SaveAs writes each line followed by CR LF, then takes the file name as job name and caption
  // and clears both flags.
  ASSERT_TRUE(s.SaveAs(dir.File("new.BDT"), &error)) << error;
  EXPECT_EQ(dir.Read("new.BDT"), MakeJobLine("A", "", "12.34", "5", "6") + "\r\n");
  EXPECT_EQ(s.Document().JobName, "new.BDT");
  EXPECT_EQ(s.Document().FilePath, dir.File("new.BDT"));
  EXPECT_EQ(s.Caption(), "new.BDT--TS Coord. data file");
  EXPECT_FALSE(s.Document().Modified);
  EXPECT_FALSE(s.Document().Untitled);

  // Once the job has a title, Save writes the edited table straight to the same file.
  s.EditCell(4, 1, "7");
  s.KeyInTable();
  EXPECT_EQ(s.Save(&error), JobSession::SaveResult::Saved);
  EXPECT_EQ(dir.Read("new.BDT"), MakeJobLine("A", "", "12.34", "5", "7") + "\r\n");
  EXPECT_FALSE(s.Document().Modified);
}

// The start-up path lies in a folder that does not exist, so Save cannot create the file; the
// error names the path and the job stays modified.
TEST(JobSession, AFailedWriteKeepsTheNameAndTheChanges) {
  Folder dir;
  JobSession s(English());
  s.AdoptStartupJob(dir.File("gone/a.BDT"), JobFile(Points({"P1"})));
  s.KeyInTable();
  std::string error;
  EXPECT_EQ(s.Save(&error), JobSession::SaveResult::Failed);
  EXPECT_EQ(error, "Cannot create file " + dir.File("gone/a.BDT"));
  EXPECT_TRUE(s.Document().Modified);

  // A failed SaveAs keeps the old name and caption as well as the modified flag.
  EXPECT_FALSE(s.SaveAs(dir.File("missing/b.BDT"), &error));
  EXPECT_EQ(error, "Cannot create file " + dir.File("missing/b.BDT"));
  EXPECT_EQ(s.Document().JobName, "a.BDT");
  EXPECT_EQ(s.Caption(), "a.BDT--TS Coord. data file");
  EXPECT_TRUE(s.Document().Modified);
}

// For a listing, WriteBack leaves Lines and the modified flag as they are. SaveAs still writes
// each line with CR LF and changes the caption to the bare new file name.
TEST(JobSession, AListingIsSavedAsItStands) {
  Folder dir;
  JobSession s(Chinese());
  s.AdoptOpenedFile("/jobs/obs.TXT", ListingFile({"HA 1", "VA 2"}));
  s.WriteBack();  // a listing has no table to write back
  EXPECT_EQ(s.Document().Lines, (std::vector<std::string>{"HA 1", "VA 2"}));
  EXPECT_FALSE(s.Document().Modified);
  std::string error;
  ASSERT_TRUE(s.SaveAs(dir.File("copy.TXT"), &error)) << error;
  EXPECT_EQ(dir.Read("copy.TXT"), "HA 1\r\nVA 2\r\n");
  EXPECT_EQ(s.Caption(), "copy.TXT");
}

// In the early English edition WriteBackForExport does nothing: the edited N never reaches Lines
// and the job stays unmodified. The other editions take the table as typed, with 5.5 left
// unformatted.
TEST(JobSession, ExportWritesBackFirstExceptInTheEarlyEnglishEdition) {
  for (const EditionProfile* p : {&Chinese(), &English(), &EarlyEnglish()}) {
    JobSession s(*p);
    s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1"})));
    const bool writesBack = p != &EarlyEnglish();
    // Even an untouched table counts as a change once written back.
    s.WriteBackForExport();
    EXPECT_EQ(s.Document().Modified, writesBack);
    s.EditCell(2, 1, "5.5");
    s.WriteBackForExport();
    EXPECT_EQ(s.Document().Lines.at(0),
              writesBack ? MakeJobLine("P1", "", "5.5", "2.000", "3.000") : Points({"P1"}).at(0));
  }
}

// An import replaces Lines and the table and shows the count text it is given unchanged. The job
// keeps its name and caption but becomes untitled.
TEST(JobSession, AnImportReplacesTheLinesButKeepsTheName) {
  JobSession s(Chinese());
  s.AdoptOpenedFile("/jobs/old.BDT", JobFile(Points({"P1", "P2", "P3"})));
  s.AdoptImport(Points({"I1"}), "点号总数:1");
  EXPECT_EQ(s.Document().Lines, Points({"I1"}));
  EXPECT_EQ(s.Table().Cell(0, 1), "I1");
  EXPECT_EQ(s.Table().Cell(0, 2), "");
  EXPECT_EQ(s.CountText(), "点号总数:1");
  EXPECT_EQ(s.Document().JobName, "old.BDT");
  EXPECT_EQ(s.Caption(), "old.BDT--全站仪坐标记录文件");
  EXPECT_TRUE(s.Document().Untitled);  // Save asks for a name
}

// BeginDownload sets the direction to Download and hands out the job's lines, which are none for a
// fresh job. EndDownload sorts what comes back, dropping D2, and takes the unit; the name stays
// Job1.
TEST(JobSession, ACoordinateDownloadEndsSortedWithItsUnit) {
  JobSession s(English());
  JobSession::TransferJob job = s.BeginDownload();
  EXPECT_EQ(s.Document().Direction, TransferDirection::Download);
  EXPECT_TRUE(job.Lines.empty());
  job.Lines = {MakeJobLine("D1", "", "1.000", "2.000", "3.000"),
               MakeJobLine("D2", "", "", "2.000", "3.000"),  // no N: not a record
               MakeJobLine("D3", "K", "4.000", "5.000", "6.000")};
  job.Unit = CoordUnit::Feet;
  s.EndDownload(job, DocumentKind::CoordinateJob);
  EXPECT_EQ(s.Document().Lines, (std::vector<std::string>{job.Lines[0], job.Lines[2]}));
  EXPECT_EQ(s.Table().Cell(0, 2), "D3");
  EXPECT_EQ(s.CountText(), "Total:2");
  EXPECT_EQ(s.Document().Unit, CoordUnit::Feet);
  EXPECT_EQ(s.Caption(), "Job1--TS Coord. data file");
}

// The early English New may keep the records: a download then adds its own after them.
TEST(JobSession, ADownloadAfterANewThatKeptTheRecordsAddsToThem) {
  // Since New kept P1 and P2, the download starts from them and D1 is appended after them.
  JobSession s(EarlyEnglish());
  s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1", "P2"})));
  s.StartNewJob();
  JobSession::TransferJob job = s.BeginDownload();
  EXPECT_EQ(job.Lines, Points({"P1", "P2"}));
  job.Lines.push_back(MakeJobLine("D1", "", "1.000", "2.000", "3.000"));
  s.EndDownload(job, DocumentKind::CoordinateJob);
  EXPECT_EQ(s.Document().Lines, Points({"P1", "P2", "D1"}));
  EXPECT_EQ(s.CountText(), "Total:3");
}

// An observation download empties the table, dropping the typed P1. Its caption pairs the job name
// with the listing text, unlike an opened listing, which shows its file name alone.
TEST(JobSession, AnObservationDownloadBecomesAListing) {
  JobSession s(Chinese());
  TypeRow(s, 1, "P1", "1", "2", "3");
  JobSession::TransferJob job = s.BeginDownload();
  job.Lines = {"HA 1", "VA 2"};
  s.EndDownload(job, DocumentKind::ObservationListing);
  EXPECT_TRUE(s.IsListing());
  EXPECT_EQ(s.Document().Lines, (std::vector<std::string>{"HA 1", "VA 2"}));
  EXPECT_EQ(s.Table().Cell(0, 1), "");
  EXPECT_EQ(s.Caption(), "Job1--全站仪测量文件");
}

// BeginUpload gives nothing for a listing, which stays unmodified, and nothing for a table whose
// write-back yields no complete record; the direction then stays at its Download default.
TEST(JobSession, AnUploadSendsTheWrittenBackLinesOnly) {
  JobSession listing(English());
  listing.AdoptOpenedFile("/jobs/obs.TXT", ListingFile({"HA 1"}));
  EXPECT_FALSE(listing.BeginUpload().has_value());
  EXPECT_FALSE(listing.Document().Modified);

  JobSession empty(English());
  TypeRow(empty, 1, "P1", "", "2", "3");  // incomplete
  EXPECT_FALSE(empty.BeginUpload().has_value());
  EXPECT_EQ(empty.Document().Direction, TransferDirection::Download);

  // Otherwise BeginUpload hands out the written-back table, with a Z of 9, while Lines and the
  // direction wait for ConfirmUpload. EndUpload then takes the transfer job's unit and lines.
  JobSession s(English());
  s.AdoptOpenedFile("/jobs/a.BDT", JobFile(Points({"P1"})));
  s.EditCell(4, 1, "9");
  std::optional<JobSession::TransferJob> job = s.BeginUpload();
  ASSERT_TRUE(job);
  EXPECT_EQ(job->Lines, (std::vector<std::string>{MakeJobLine("P1", "", "1.000", "2.000", "9")}));
  // Until the settings are confirmed the job keeps its own lines.
  EXPECT_EQ(s.Document().Lines,
            (std::vector<std::string>{MakeJobLine("P1", "", "1.000", "2.000", "3.000")}));
  EXPECT_EQ(s.Document().Direction, TransferDirection::Download);
  s.ConfirmUpload();
  EXPECT_EQ(s.Document().Direction, TransferDirection::Upload);
  job->Unit = CoordUnit::Feet;
  s.EndUpload(*job);
  EXPECT_EQ(s.Document().Unit, CoordUnit::Feet);
  EXPECT_EQ(s.Document().Lines, job->Lines);
}

}  // namespace

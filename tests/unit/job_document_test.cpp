// The job document's files and state changes: which file is a job, reading with the capacity
// cut, writing that never destroys the previous file, New.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/dialog_filter.h"
#include "job/job_document.h"
#include "support/file_text.h"
#include "support/scratch_dir.h"
#include "text/files.h"

namespace fs = std::filesystem;

namespace {

// Hands out paths inside the scratch directory; it creates and removes nothing itself.
class TempDir {
 public:
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_ = ScratchDir();
};

struct NameCase {
  const char* label;
  const char* path;
  bool job;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class OpenKind : public ::testing::TestWithParam<NameCase> {};

// A job name needs the final extension to be exactly BDT or bdt. Mixed case, a dot only in a
// folder name, and a later extension all fail.
TEST_P(OpenKind, ByExactExtension) { EXPECT_EQ(IsJobFileName(GetParam().path), GetParam().job); }

INSTANTIATE_TEST_SUITE_P(Cases, OpenKind,
                         ::testing::Values(NameCase{"upper", "/jobs/a.BDT", true},
                                           NameCase{"lower", "a.bdt", true},
                                           NameCase{"mixed", "a.Bdt", false},
                                           NameCase{"text", "a.txt", false},
                                           NameCase{"none", "/jobs/a", false},
                                           NameCase{"dotInFolderOnly", "/x.BDT/a", false},
                                           NameCase{"twoDots", "a.BDT.txt", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// A drop takes job files and listings whatever the case of the extension; Open then decides
// the kind by its own exact rule.
TEST(DroppedFile, BdtOrTxtInAnyCase) {
  // A drop accepts BDT or TXT in any case, judged only on the extension of the last path part. A
  // bare BDT with no dot and the empty string are refused.
  for (const char* name : {"/jobs/a.BDT", "a.bdt", "a.Bdt", "meas.TXT", "meas.txt", "x.tXt"})
    EXPECT_TRUE(IsDroppableFileName(name)) << name;
  for (const char* name : {"a.pts", "a.BDT.pts", "BDT", "a.BDTX", "txt", "/dir.BDT/a", ""})
    EXPECT_FALSE(IsDroppableFileName(name)) << name;
}

// Exactly one argument is accepted, and it must end in upper-case .BDT. Lower-case .bdt is refused
// here even though Open takes it as a job.
TEST(StartupArgument, OnlyOneNameEndingInUpperCaseBdt) {
  EXPECT_TRUE(IsStartupJobArgument({"/jobs/a.BDT"}));
  EXPECT_FALSE(IsStartupJobArgument({"a.bdt"}));
  EXPECT_FALSE(IsStartupJobArgument({"a.txt"}));
  EXPECT_FALSE(IsStartupJobArgument({"a.BDT", "b.BDT"}));
  EXPECT_FALSE(IsStartupJobArgument({}));
}

TEST(JobDocument, StartsAsAnUntitledCoordinateJob) {
  JobDocument doc;
  EXPECT_EQ(doc.JobName, "Job1");
  EXPECT_TRUE(doc.Untitled);
  EXPECT_FALSE(doc.Modified);
  EXPECT_EQ(doc.Kind, DocumentKind::CoordinateJob);
  EXPECT_EQ(doc.Direction, TransferDirection::Download);
  EXPECT_EQ(doc.Unit, CoordUnit::Metre);
  // New on an untouched first job has nothing to change.
  EXPECT_TRUE(NewWouldChangeNothing(doc));
}

// The job number counts up on every New. The result was true when the document differed from a
// fresh job and false on the second call, when it already was one.
TEST(JobDocument, NewCountsUpAndReturnsToACoordinateJob) {
  JobDocument doc;
  doc.FilePath = "/jobs/a.TXT";
  doc.JobName = "a.TXT";
  doc.Untitled = false;
  doc.Modified = true;
  doc.Kind = DocumentKind::ObservationListing;
  EXPECT_FALSE(NewWouldChangeNothing(doc));
  EXPECT_TRUE(StartNewJob(doc));
  EXPECT_EQ(doc.JobName, "Job2");
  EXPECT_TRUE(doc.Untitled);
  EXPECT_FALSE(doc.Modified);
  EXPECT_EQ(doc.Kind, DocumentKind::CoordinateJob);
  EXPECT_FALSE(StartNewJob(doc));
  EXPECT_EQ(doc.JobName, "Job3");
}

TEST(JobFiles, OpenCutsAJobToTheEditionsCapacity) {
  TempDir dir;
  std::vector<std::string> lines;
  for (int i = 0; i < 2500; ++i) lines.push_back("P" + std::to_string(i));
  ASSERT_TRUE(WriteFileAtomically(dir.File("big.BDT"), JoinLinesCrLf(lines)));
  ASSERT_TRUE(WriteFileAtomically(dir.File("big.TXT"), JoinLinesCrLf(lines)));
  for (const EditionProfile* p : AllEditionProfiles()) {
    OpenedFile job, listing;
    std::string error;
    ASSERT_TRUE(ReadOpenedFile(dir.File("big.BDT"), *p, &job, &error));
    EXPECT_EQ(job.Kind, DocumentKind::CoordinateJob);
    EXPECT_EQ(job.Lines.size(), static_cast<std::size_t>(p->MaxRecords)) << p->DirName;
    EXPECT_EQ(job.Lines.back(), "P" + std::to_string(p->MaxRecords - 1));
    ASSERT_TRUE(ReadOpenedFile(dir.File("big.TXT"), *p, &listing, &error));
    EXPECT_EQ(listing.Kind, DocumentKind::ObservationListing);
    EXPECT_EQ(listing.Lines.size(), 2500u);
  }
}

std::vector<std::string> Numbered(int from, int to) {
  std::vector<std::string> lines;
  for (int i = from; i <= to; ++i) lines.push_back("P" + std::to_string(i));
  return lines;
}

// Each line followed by the line end of its turn.
std::string JoinedWith(const std::vector<std::string>& lines, std::vector<std::string> ends) {
  std::string bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) bytes += lines[i] + ends[i % ends.size()];
  return bytes;
}

// Open keeps the first lines of the file as a text loader splits the whole of it (CR LF, LF and
// a lone CR each end a line; a last line without an end counts, an empty one does not), as many
// as the edition's capacity; a listing keeps them all.
TEST(JobFiles, OpenKeepsTheFirstLinesOfTheWholeFileUpToTheCapacity) {
  const std::vector<std::string> numbered = Numbered(1, 2500);
  const std::string wide(70000, 'w');  // a first line longer than a piece the file is read in
  std::vector<std::string> wideFirst = numbered;
  wideFirst.front() = wide;
  // In emptyLines, "P2\r" ends P2 with a lone CR and the following CR LF ends an empty line.
  // Nothing is counted after the final end.
  struct Case {
    const char* label;
    std::string bytes;
    std::vector<std::string> lines;  // every line of the file
  } cases[] = {
      {"crLf", JoinedWith(numbered, {"\r\n"}), numbered},
      {"lastLineWithoutCrLf", JoinLinesCrLf(Numbered(1, 2499)) + "P2500", numbered},
      {"loneLf", JoinedWith(numbered, {"\n"}), numbered},
      {"loneCr", JoinedWith(numbered, {"\r"}), numbered},
      {"allThreeInTurn", JoinedWith(numbered, {"\r\n", "\n", "\r"}), numbered},
      {"emptyLines", "P1\r\n\r\n\nP2\r\r\n", {"P1", "", "", "P2", ""}},
      {"crThenLfAsTwoEnds", JoinedWith(numbered, {"\n\r"}),
       [&] {
         // LF then CR makes two line ends, so each numbered line is followed by an empty one.
         std::vector<std::string> lines;
         for (const std::string& line : numbered) lines.insert(lines.end(), {line, ""});
         return lines;
       }()},
      {"wideFirstLine", JoinLinesCrLf(wideFirst), wideFirst},
      {"short", "A\r\nB", {"A", "B"}},
      {"empty", "", {}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    // The same bytes are written under both job extensions and as a listing.
    ASSERT_TRUE(WriteFileAtomically(dir.File("job.BDT"), c.bytes));
    ASSERT_TRUE(WriteFileAtomically(dir.File("job.bdt"), c.bytes));
    ASSERT_TRUE(WriteFileAtomically(dir.File("job.TXT"), c.bytes));
    for (const EditionProfile* p : AllEditionProfiles()) {
      SCOPED_TRACE(std::string(c.label) + " " + p->DirName);
      // For 2500 lines in an edition of 999, 999 are kept and LinesLeftOut is 1501. The empty file
      // keeps 0 and leaves 0 out.
      const std::size_t kept = std::min(c.lines.size(), static_cast<std::size_t>(p->MaxRecords));
      const std::vector<std::string> job(c.lines.begin(), c.lines.begin() + kept);
      std::string error;
      for (const char* name : {"job.BDT", "job.bdt"}) {
        OpenedFile opened;
        ASSERT_TRUE(ReadOpenedFile(dir.File(name), *p, &opened, &error));
        EXPECT_EQ(opened.Kind, DocumentKind::CoordinateJob);
        EXPECT_EQ(opened.Lines, job) << name;
        EXPECT_EQ(opened.LinesLeftOut, c.lines.size() - kept) << name;
      }
      std::vector<std::string> lines;
      // ReadJobFile applies the job cut whatever the file's extension.
      ASSERT_TRUE(ReadJobFile(dir.File("job.TXT"), *p, &lines, &error));
      EXPECT_EQ(lines, job) << "a job under any name";
      OpenedFile listing;
      ASSERT_TRUE(ReadOpenedFile(dir.File("job.TXT"), *p, &listing, &error));
      EXPECT_EQ(listing.Kind, DocumentKind::ObservationListing);
      EXPECT_EQ(listing.Lines, c.lines);
    }
  }
}

// A last line without an end is kept, while a final CR LF adds no empty line, so both files give A
// and B.
TEST(JobFiles, ReadsALastLineWithoutEndAndNoEmptyLastLine) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomically(dir.File("a.BDT"), "A\r\nB"));
  ASSERT_TRUE(WriteFileAtomically(dir.File("b.BDT"), "A\r\nB\r\n"));
  OpenedFile a, b;
  std::string error;
  ASSERT_TRUE(ReadOpenedFile(dir.File("a.BDT"), EditionProfileFor(EditionId::English), &a, &error));
  ASSERT_TRUE(ReadOpenedFile(dir.File("b.BDT"), EditionProfileFor(EditionId::English), &b, &error));
  EXPECT_EQ(a.Lines, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(b.Lines, (std::vector<std::string>{"A", "B"}));
}

TEST(JobFiles, AFileThatCannotBeReadIsReportedNotAdopted) {
  TempDir dir;
  OpenedFile file;
  std::string error;
  const std::string missing = dir.File("missing.BDT");
  EXPECT_FALSE(ReadOpenedFile(missing, EditionProfileFor(EditionId::English), &file, &error));
  EXPECT_EQ(error, "Cannot open file " + missing);
  // A folder named like a job passes the name test, but reading it must still fail.
  fs::create_directories(dir.File("folder.BDT"));
  EXPECT_FALSE(
      ReadOpenedFile(dir.File("folder.BDT"), EditionProfileFor(EditionId::English), &file, &error));
  // The vector is prefilled to show that a failed ReadJobFile leaves it unchanged.
  std::vector<std::string> lines{"untouched"};
  EXPECT_FALSE(ReadJobFile(missing, EditionProfileFor(EditionId::English), &lines, &error));
  EXPECT_EQ(error, "Cannot open file " + missing);
  EXPECT_FALSE(
      ReadJobFile(dir.File("folder.BDT"), EditionProfileFor(EditionId::English), &lines, &error));
  EXPECT_EQ(lines, std::vector<std::string>{"untouched"});
  OpenedFile startup;
  EXPECT_FALSE(ReadStartupJob(missing, EditionProfileFor(EditionId::English), &startup, &error));
  EXPECT_EQ(error, "Cannot open file " + missing);
}

// Adopting takes the path, the name part of the path (non-ASCII kept) as the job name, and the
// lines, and it clears Untitled and Modified.
TEST(JobFiles, AdoptingAnOpenedFileTitlesTheJob) {
  JobDocument doc;
  doc.Modified = true;
  AdoptOpenedFile(doc, "/jobs/测量.BDT", OpenedFile{DocumentKind::CoordinateJob, {"L1"}});
  EXPECT_EQ(doc.FilePath, "/jobs/测量.BDT");
  EXPECT_EQ(doc.JobName, "测量.BDT");
  EXPECT_FALSE(doc.Untitled);
  EXPECT_FALSE(doc.Modified);
  EXPECT_EQ(doc.Lines, std::vector<std::string>{"L1"});
}

// CR LF follows every line, the last and empty ones included. The GBK bytes are written as they
// are.
TEST(JobFiles, WritesCrLfAfterEveryLine) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteDocumentFile(dir.File("a.BDT"), {"A", "", "\xB2\xE2"}, &error));
  EXPECT_EQ(FileText(dir.File("a.BDT")), "A\r\n\r\n\xB2\xE2\r\n");
}

// A file size limit of four bytes makes the new bytes fail partway. The old content must survive,
// and the error must name the target.
TEST(JobFiles, AFailedWriteLeavesThePreviousFileWhole) {
  TempDir dir;
  const std::string target = dir.File("a.BDT");
  { std::ofstream(target, std::ios::binary) << "previous\r\n"; }
  // The disk fills up halfway through the new bytes (a file size limit stands in for it).
  rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // The hard limit is kept so that the original soft limit can be restored afterwards.
  const rlimit small{4, limit.rlim_max};
  // SIGXFSZ is ignored so that going over the limit fails the write instead of ending the test
  // process.
  const auto previousAction = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool written = WriteDocumentFile(target, {"new line longer than the limit"}, &error);
  // The limit and the signal action are restored before any expectation, so a failure does not
  // leave later tests under the limit.
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, previousAction);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "Cannot create file " + target);
  EXPECT_EQ(FileText(target), "previous\r\n");
  // A target in a folder that does not exist also fails.
  EXPECT_FALSE(WriteDocumentFile(dir.File("no/such/folder/a.BDT"), {"x"}, &error));
}

// Saving under a name sets the path and the job name and clears Untitled and Modified, as adopting
// an opened file does.
TEST(JobFiles, SavingUnderANameTitlesTheJob) {
  JobDocument doc;
  doc.Modified = true;
  AdoptSavedPath(doc, "/jobs/b.TXT");
  EXPECT_EQ(doc.JobName, "b.TXT");
  EXPECT_EQ(doc.FilePath, "/jobs/b.TXT");
  EXPECT_FALSE(doc.Untitled);
  EXPECT_FALSE(doc.Modified);
}

// A period is added only when the text does not already end in one.
TEST(JobFiles, ErrorBoxTextEndsInAPeriod) {
  EXPECT_EQ(ErrorBoxText("Cannot open file /a.BDT"), "Cannot open file /a.BDT.");
  EXPECT_EQ(ErrorBoxText("Done."), "Done.");
}

// Splits the |-separated text into description and pattern pairs. The extension is whatever
// follows "*.", so "*.*" gives an empty one.
TEST(DialogFilter, SplitsDescriptionsPatternsAndExtensions) {
  const std::vector<DialogFilter> f =
      ParseDialogFilter("Job(*.BDT)|*.BDT|Text(*.TXT)|*.TXT|All|*.*");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].Description, "Job(*.BDT)");
  EXPECT_EQ(f[0].Pattern, "*.BDT");
  EXPECT_EQ(f[0].Extension, "BDT");
  EXPECT_EQ(f[1].Extension, "TXT");
  EXPECT_EQ(f[2].Extension, "");
}

// The export's and import's entries, the user-defined one included, follow the same rule.
TEST(DialogFilter, ExtensionOfAPattern) {
  // The extension keeps its case exactly as written.
  EXPECT_EQ(PatternExtension("*.DAT"), "DAT");
  EXPECT_EQ(PatternExtension("*.dat"), "dat");
  EXPECT_EQ(PatternExtension("*.*"), "");
  EXPECT_EQ(PatternExtension("*"), "");
  EXPECT_EQ(PatternExtension("*.a1"), "a1");  // a user-defined extension as the user typed it
}

// The dialog finds the pattern in the last parentheses of an entry.
TEST(DialogFilter, LabelEndsWithThePatternOnce) {
  // The pattern is appended after a blank unless the description already ends with exactly
  // "(pattern)". The comparison is case-sensitive, so *.TXT in the description does not stand for
  // *.txt, and an empty description leaves a leading blank.
  struct Case {
    const char* description;
    const char* pattern;
    const char* label;
  };
  const Case cases[] = {
      {"TS coord. data file(*.BDT)", "*.BDT", "TS coord. data file(*.BDT)"},
      {"Mine(User's)", "*.*", "Mine(User's) (*.*)"},
      {"自定义数据格式(自定义)", "*.dat", "自定义数据格式(自定义) (*.dat)"},
      {"Text(*.TXT)", "*.txt", "Text(*.TXT) (*.txt)"},  // another pattern than the one named
      {"", "*.pts", " (*.pts)"},
  };
  // The third field, the extension, plays no part in the label.
  for (const Case& c : cases)
    EXPECT_EQ(DialogFilterLabel({c.description, c.pattern, ""}), c.label) << c.description;
}

}  // namespace

// The instruments' observation files as import formats: a file on disk reads as its bytes do,
// whatever its line ends; auto finds the reader past blank lines and refuses what no reader
// knows; a UTF-8 file's names become GBK; the job is cut at the edition's capacity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/exchange_formats.h"
#include "support/scratch_dir.h"
#include "text/bytes.h"
#include "text/files.h"

namespace {

const EditionProfile& English() { return EditionProfileFor(EditionId::English); }
const EditionProfile& Early() { return EditionProfileFor(EditionId::EarlyEnglish); }

constexpr ExchangeFormat kAuto{"auto"}, kListing{"listing"}, kRw5{"rw5"};

// A station with no known backsight (angles are azimuths) and two shots: P1 100 m north, P2
// 50 m east, both level with the instrument.
const std::vector<std::string> kListingLines = {
    "STN:  S1,1.500,1000.000,2000.000,50.000",
    "DIST: P1,1.500,0.0000,90.0000,100.000",
    "DIST: P2,1.500,90.0000,90.0000,50.000",
};
const std::vector<JobLine> kListingJob = {
    MakeJobLine("S1", "", "1000.000", "2000.000", "50.000"),
    MakeJobLine("P1", "", "1100.000", "2000.000", "50.000"),
    MakeJobLine("P2", "", "1000.000", "2050.000", "50.000"),
};

std::string Joined(const std::vector<std::string>& lines, const std::string& end, bool last) {
  std::string bytes;
  for (std::size_t i = 0; i < lines.size(); ++i)
    bytes += lines[i] + (i + 1 < lines.size() || last ? end : "");
  return bytes;
}

TEST(ObservationImport, AFileReadsAsItsBytesWhateverItsLineEnds) {
  const std::string dir = ScratchDir();
  const struct {
    const char* label;
    std::string bytes;
  } files[] = {
      {"CrLf", Joined(kListingLines, "\r\n", true)},
      {"Lf", Joined(kListingLines, "\n", true)},
      {"LoneCr", Joined(kListingLines, "\r", true)},
      {"NoEndAfterTheLast", Joined(kListingLines, "\r\n", false)},
      {"BlankLinesFirst", "\r\n\r\n   \r\n" + Joined(kListingLines, "\r\n", true)},
  };
  for (const auto& f : files) {
    const std::string path = dir + "/" + f.label + ".TXT";
    ASSERT_TRUE(WriteFileAtomically(path, f.bytes));
    for (ExchangeFormat format : {kListing, kAuto}) {
      const ImportResult fromFile = ImportJobFile(English(), format, path);
      const ImportResult fromBytes = ImportJobLines(English(), format, f.bytes);
      for (const ImportResult* r : {&fromFile, &fromBytes}) {
        ASSERT_EQ(r->Status, ImportStatus::Imported) << f.label << " " << r->Detail;
        EXPECT_EQ(r->Lines, kListingJob) << f.label;
        ASSERT_TRUE(r->Observations) << f.label;
        EXPECT_EQ(r->Observations->Reader, "listing") << f.label;
        EXPECT_EQ(r->Observations->Summary.Computed, 2) << f.label;
        EXPECT_EQ(r->Observations->Summary.TakenAsGiven, 1) << f.label;
      }
      EXPECT_EQ(fromFile.Observations->Report, fromBytes.Observations->Report) << f.label;
    }
  }
}

TEST(ObservationImport, AutoRefusesWhatNoReaderKnowsInTheEditionsWords) {
  for (const std::string& bytes : {std::string("A1,R,1,2,3\r\n"), std::string("\x01\x02\xFF"),
                                   std::string("hello\r\nworld\r\n")}) {
    const ImportResult english = ImportJobLines(English(), kAuto, bytes);
    EXPECT_EQ(english.Status, ImportStatus::Failed);
    EXPECT_EQ(english.Detail,
              "The file is none of the observation formats read (gsi sdr33 rw5 nikon-raw gts7 "
              "listing)");
    EXPECT_TRUE(english.Lines.empty());
    EXPECT_FALSE(english.Observations);
    const ImportResult chinese =
        ImportJobLines(EditionProfileFor(EditionId::Chinese), kAuto, bytes);
    EXPECT_EQ(chinese.Detail, "无法识别文件格式（可识别：gsi sdr33 rw5 nikon-raw gts7 listing）");
  }
  // An empty file has nothing to recognise either.
  EXPECT_EQ(ImportJobLines(English(), kAuto, "").Status, ImportStatus::Failed);
}

TEST(ObservationImport, AReaderThatCanUseNothingRefusesTheFile) {
  const ImportResult r = ImportJobLines(English(), kRw5, Joined(kListingLines, "\r\n", true));
  EXPECT_EQ(r.Status, ImportStatus::Failed);
  EXPECT_EQ(r.Detail, "The file holds no rw5 observations that can be used");
  // An empty file is an empty job, as for the other formats.
  const ImportResult empty = ImportJobLines(English(), kRw5, "");
  EXPECT_EQ(empty.Status, ImportStatus::Imported);
  EXPECT_TRUE(empty.Lines.empty());
}

TEST(ObservationImport, AUtf8FilesNamesBecomeGbk) {
  const std::string bytes = "\xEF\xBB\xBF" + Joined({"STN:  测站,1.500,1000.000,2000.000,50.000",
                                                     "DIST: 路口,1.500,0.0000,90.0000,100.000"},
                                                    "\r\n", true);
  const ImportResult r = ImportJobLines(English(), kAuto, bytes);
  ASSERT_EQ(r.Status, ImportStatus::Imported) << r.Detail;
  EXPECT_TRUE(r.Notes.ReadAsUtf8);
  EXPECT_EQ(r.Lines, (std::vector<JobLine>{
                         MakeJobLine(Utf8ToGbk("测站"), "", "1000.000", "2000.000", "50.000"),
                         MakeJobLine(Utf8ToGbk("路口"), "", "1100.000", "2000.000", "50.000")}));
}

// S1 and 1000 shots 100 m north: the early edition keeps S1 and the first 998 shots.
TEST(ObservationImport, TheJobIsCutAtTheEditionsCapacity) {
  std::vector<std::string> lines = {kListingLines[0]};
  for (int i = 1; i <= 1000; ++i)
    lines.push_back("DIST: P" + std::to_string(i) + ",1.500,0.0000,90.0000,100.000");
  const ImportResult r = ImportJobLines(Early(), kListing, Joined(lines, "\r\n", true));
  ASSERT_EQ(r.Status, ImportStatus::Imported);
  EXPECT_TRUE(r.Notes.CutAtCapacity);
  ASSERT_EQ(r.Lines.size(), 999u);
  EXPECT_EQ(r.Lines.back(), MakeJobLine("P998", "", "1100.000", "2000.000", "50.000"));
  EXPECT_EQ(r.Observations->Summary.Computed, 1000);
  const ImportResult english = ImportJobLines(English(), kListing, Joined(lines, "\r\n", true));
  EXPECT_FALSE(english.Notes.CutAtCapacity);
  EXPECT_EQ(english.Lines.size(), 1001u);
}

}  // namespace

// veltran-cli import says what happened to the file: the records written, the lines that became
// no record, and warnings for a file cut at the capacity, a first line of column titles and the
// characters of a UTF-8 file that GBK lacks. Run through each edition's built program.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/job_line.h"
#include "support/scratch_dir.h"
#include "text/files.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";

std::string Cli(EditionId id) {
  return std::string(VELTRAN_BUILD_DIR) + "/" + EditionProfileFor(id).DirName + "/veltran-cli";
}

std::string Crlf(const std::vector<std::string>& lines) { return JoinLinesCrLf(lines); }

std::string Numbered(int count, const std::string& layout) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    if (layout == "pts")
      bytes += "P" + n + ",2,1,3,C\r\n";
    else
      bytes += "P" + n + "\r\nC\r\n1\r\n2\r\n3\r\n";
  }
  return layout == "scs2002" ? std::to_string(count) + "\r\n" + bytes + "E\r\n" : bytes;
}

struct ImportCase {
  const char* label;
  EditionId edition;
  const char* format;
  std::string input;
  std::string job;     // the OUT.BDT expected
  std::string out;     // stdout
  std::string errors;  // stderr
};

// Expected texts are the catalogue's words with the counts the input makes.
const ImportCase kCases[] = {
    {"CommaTextWithBlankAndNamelessLines", EditionId::English, "csv",
     Crlf({"A1,R,1,2,3", "", ",X,1,2,3", "B2,,4,5,6"}),
     Crlf({MakeJobLine("A1", "R", "1", "2", "3"), MakeJobLine("B2", "", "4", "5", "6")}),
     "Total:4\nRecords: 2\nLines without name or coordinate: 2\n", ""},
    {"TitlesInTheFirstLine", EditionId::English, "csv", Crlf({"Name,Code,N,E,Z", "A1,R,1,2,3"}),
     Crlf({MakeJobLine("Name", "Code", "N", "E", "Z"), MakeJobLine("A1", "R", "1", "2", "3")}),
     "Total:2\nRecords: 2\n",
     "veltran-cli: warning: The first line looks like column titles; it was imported as a "
     "record\n"},
    {"TitlesInTheChineseEdition", EditionId::Chinese, "pts", Crlf({"PT,E,N,Z,CODE", "A1,2,1,3,C"}),
     Crlf({MakeJobLine("PT", "CODE", "N", "E", "Z"), MakeJobLine("A1", "C", "1", "2", "3")}),
     "点号总数:2\n点号记录 2 个\n", "veltran-cli: warning: 第一行像是列标题，已作为记录导入\n"},
    {"NumbersInTheFirstLineAreNoTitles", EditionId::English, "csv", Crlf({"A1,R,1,x,y"}),
     Crlf({MakeJobLine("A1", "R", "1", "x", "y")}), "Total:1\nRecords: 1\n", ""},
    {"PointsCutAtTheEarlyCapacity", EditionId::EarlyEnglish, "pts", Numbered(1000, "pts"), "",
     "Total:999\nRecords: 999\n",
     "veltran-cli: warning: The file was cut: a job holds at most 999 records\n"},
    {"ExactlyTheCapacityIsNotCut", EditionId::EarlyEnglish, "pts", Numbered(999, "pts"), "",
     "Total:999\nRecords: 999\n", ""},
    {"Scs2002CutAtTheCapacity", EditionId::Chinese, "scs2002", Numbered(2000, "scs2002"), "",
     "点号总数:1999\n点号记录 1999 个\n",
     "veltran-cli: warning: 文件被截断：一个工作文件最多 1999 个记录\n"},
    {"Utf8CommaTextWithChineseNames", EditionId::Chinese, "csv",
     kBom + Crlf({"测试,路,1,2,3", "点,,4,5,6"}),
     Crlf({MakeJobLine("\xB2\xE2\xCA\xD4", "\xC2\xB7", "1", "2", "3"),
           MakeJobLine("\xB5\xE3", "", "4", "5", "6")}),
     "点号总数:2\n点号记录 2 个\n", ""},
    {"Utf8WithACharacterGbkLacks", EditionId::English, "csv",
     kBom + Crlf({"A\xF0\x9F\x98\x80,\xE2\x82\xA9,1,2,3"}),
     Crlf({MakeJobLine("A?", "?", "1", "2", "3")}), "Total:1\nRecords: 1\n",
     "veltran-cli: warning: Characters of the UTF-8 file that GBK lacks, written as \"?\": 2\n"},
    {"Utf8Topcon", EditionId::Chinese, "pts", kBom + Crlf({"测,2,1,3,路"}),
     Crlf({MakeJobLine("\xB2\xE2", "\xC2\xB7", "1", "2", "3")}), "点号总数:1\n点号记录 1 个\n", ""},
    {"Utf8Sv300", EditionId::Chinese, "sv300", kBom + Crlf({"1,测,路,1,2,3"}),
     Crlf({MakeJobLine("\xB2\xE2", "\xC2\xB7", "1", "2", "3")}), "点号总数:1\n点号记录 1 个\n", ""},
    {"Utf8Cass", EditionId::Chinese, "cass", kBom + Crlf({"测,路,2,1,3"}),
     Crlf({MakeJobLine("\xB2\xE2", "\xC2\xB7", "1", "2", "3")}), "点号总数:1\n点号记录 1 个\n", ""},
    // The mark alone is an empty file; the mark and a line end an empty line, as without it.
    {"OnlyTheMark", EditionId::English, "csv", kBom, "", "Total:0\nRecords: 0\n", ""},
    {"NothingAtAll", EditionId::English, "csv", "", "", "Total:0\nRecords: 0\n", ""},
    {"TheMarkAndALineEnd", EditionId::English, "csv", kBom + "\r\n", "",
     "Total:1\nRecords: 0\nLines without name or coordinate: 1\n", ""},
    {"ALineEndAlone", EditionId::English, "csv", "\r\n", "",
     "Total:1\nRecords: 0\nLines without name or coordinate: 1\n", ""},
    // A name of five Chinese characters is ten GBK bytes: cut to the column's eight, whole
    // characters only; broken UTF-8 after the mark is a "?" as a character GBK lacks is.
    {"Utf8NameLongerThanItsColumn", EditionId::Chinese, "csv", kBom + Crlf({"测试测试测,路,1,2,3"}),
     Crlf({MakeJobLine("\xB2\xE2\xCA\xD4\xB2\xE2\xCA\xD4", "\xC2\xB7", "1", "2", "3")}),
     "点号总数:1\n点号记录 1 个\n", ""},
    {"BrokenUtf8AfterTheMark", EditionId::English, "csv", kBom + Crlf({"A\xC3,,1,2,3"}),
     Crlf({MakeJobLine("A?", "", "1", "2", "3")}), "Total:1\nRecords: 1\n",
     "veltran-cli: warning: Characters of the UTF-8 file that GBK lacks, written as \"?\": 1\n"},
    // Codes that read like column titles ("N", "E") in a job of numbers: no titles warning.
    {"CodesLikeTitlesAreNoTitles", EditionId::English, "csv", Crlf({"P1,N,1,2,3", "P2,E,4,5,6"}),
     Crlf({MakeJobLine("P1", "N", "1", "2", "3"), MakeJobLine("P2", "E", "4", "5", "6")}),
     "Total:2\nRecords: 2\n", ""},
    // Without the mark the bytes are GBK as they stand: UTF-8 bytes of 测 stay what they are.
    {"WithoutTheMarkNothingIsConverted", EditionId::Chinese, "csv", Crlf({"\xE6\xB5\x8B,,1,2,3"}),
     Crlf({MakeJobLine("\xE6\xB5\x8B", "", "1", "2", "3")}), "点号总数:1\n点号记录 1 个\n", ""},
};

class CliImportReport : public ::testing::TestWithParam<ImportCase> {
 protected:
  void SetUp() override { dir_ = ScratchDir(); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

TEST_P(CliImportReport, SaysWhatBecameOfTheFile) {
  const ImportCase& c = GetParam();
  ASSERT_TRUE(WriteFileAtomically(Path("in"), c.input));
  const std::string cmd = "'" + Cli(c.edition) + "' import --format " + c.format + " '" +
                          Path("in") + "' '" + Path("out.BDT") + "' >'" + Path("stdout") + "' 2>'" +
                          Path("stderr") + "'";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  std::string out, err, job;
  ASSERT_TRUE(ReadFileBytes(Path("stdout"), &out));
  ASSERT_TRUE(ReadFileBytes(Path("stderr"), &err));
  EXPECT_EQ(WEXITSTATUS(status), 0) << err;
  EXPECT_EQ(out, c.out);
  EXPECT_EQ(err, c.errors);
  ASSERT_TRUE(ReadFileBytes(Path("out.BDT"), &job));
  if (!c.job.empty()) {
    EXPECT_EQ(job, c.job);
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CliImportReport, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace

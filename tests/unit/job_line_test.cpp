// Job line layout: composing and taking apart the fixed columns.
#include <gtest/gtest.h>

#include "job/job_line.h"

namespace {

// Each line has five fixed columns of 9, 9, 12, 12 and 12 characters, with every field
// left-aligned and padded with blanks. Here P1 takes 2 + 7, the empty code 9, 100.000 takes 7 + 5,
// 200.000 7 + 5 and 10.000 6 + 6, for 54 in all.
TEST(JobLine, ComposesTheWorkedExample) {
  const std::string expected = std::string("P1") + std::string(7, ' ') + std::string(9, ' ') +
                               "100.000" + std::string(5, ' ') + "200.000" + std::string(5, ' ') +
                               "10.000" + std::string(6, ' ');
  EXPECT_EQ(MakeJobLine("P1", "", "100.000", "200.000", "10.000"), expected);
  EXPECT_EQ(expected.size(), 54u);
}

// The widest fields that still leave a blank separator are 8 characters for name and code and 11
// for each coordinate, so the line stays at 54.
TEST(JobLine, FullWidthFieldsKeepOneSeparator) {
  JobLine line = MakeJobLine("ABCDEFGH", "CODE1234", "12345678.12", "1", "2");
  EXPECT_EQ(line.substr(0, 9), "ABCDEFGH ");
  EXPECT_EQ(line.substr(9, 9), "CODE1234 ");
  EXPECT_EQ(line.substr(18, 12), "12345678.12 ");
  EXPECT_EQ(line.size(), 54u);
}

TEST(JobLine, MakeNeitherCutsNorTrims) {
  // An over-long field shifts the later columns: callers must cut first.
  EXPECT_EQ(MakeJobLine("ABCDEFGHIJ", "", "", "", "").substr(0, 11), "ABCDEFGHIJ ");
  // A leading blank is kept as given; trimming happens when the line is read back, as the
  // round-trip test shows.
  EXPECT_EQ(MakeJobLine(" A", "", "", "", "").substr(0, 3), " A ");
}

struct ExtractCase {
  const char* label;
  std::string line;
  const char *name, *code, *n, *e, *z;
};

// Lets gtest print a failing case by its label.
void PrintTo(const ExtractCase& c, std::ostream* os) { *os << c.label; }

class JobLineExtract : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(JobLineExtract, Fields) {
  const ExtractCase& c = GetParam();
  EXPECT_EQ(JobLineName(c.line), c.name);
  EXPECT_EQ(JobLineCode(c.line), c.code);
  EXPECT_EQ(JobLineN(c.line), c.n);
  EXPECT_EQ(JobLineE(c.line), c.e);
  EXPECT_EQ(JobLineZ(c.line), c.z);
}

// A full 54-character line whose fields start at columns 1, 10, 19, 31 and 43, each padded to its
// width.
const std::string kFull = "A1       ROAD     1000.000    2000.000    50.000      ";

// Each label becomes the test name, so labels must stay unique and usable as identifiers. The
// short cases show that a line cut anywhere, even in its trailing blanks, still yields the fields
// it holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, JobLineExtract,
    ::testing::Values(
        ExtractCase{"empty", "", "", "", "", "", ""},
        ExtractCase{"line54", kFull, "A1", "ROAD", "1000.000", "2000.000", "50.000"},
        ExtractCase{"line53", kFull.substr(0, 53), "A1", "ROAD", "1000.000", "2000.000", "50.000"},
        // 25 characters: N is columns 19-25, 7 characters.
        ExtractCase{"line25", "PT000001 CODE0001 1234567", "PT000001", "CODE0001", "1234567", "",
                    ""},
        ExtractCase{"blanksAroundName", "  AB    ", "AB", "", "", "", ""},
        // Separator columns are never read.
        ExtractCase{"separatorsIgnored", "NAME0001XCODE0001X00000000001X00000000002X00000000003X",
                    "NAME0001", "CODE0001", "00000000001", "00000000002", "00000000003"},
        // Control bytes are trimmed, GBK bytes are not.
        ExtractCase{"controlAndGbk", std::string("\t\xB2\xE2\x01") + "    ", "\xB2\xE2", "", "", "",
                    ""},
        // A测试测试 and X测试测试 (9 bytes) run into the separator column: the 试 it cuts goes
        // whole (测 = B2 E2, 试 = CA D4).
        ExtractCase{"gbkCharacterAcrossTheSeparator",
                    "A\xB2\xE2\xCA\xD4\xB2\xE2\xCA\xD4X\xB2\xE2\xCA\xD4\xB2\xE2\xCA\xD4"
                    "1           2           3           ",
                    "A\xB2\xE2\xCA\xD4\xB2\xE2", "X\xB2\xE2\xCA\xD4\xB2\xE2", "1", "2", "3"}),
    [](const auto& info) { return std::string(info.param.label); });

// MakeJobLine keeps inner and outer blanks and SplitJobLine strips only the outer ones;
// -999999.999 fills the 11 characters of N exactly.
TEST(JobLine, RoundTripTrimsEachField) {
  JobLine line = MakeJobLine(" P 1", "C D ", "-999999.999", "9999999.999", "0");
  PointRecord r = SplitJobLine(line);
  EXPECT_EQ(r.Name, "P 1");
  EXPECT_EQ(r.Code, "C D");
  EXPECT_EQ(r.N, "-999999.999");
  EXPECT_EQ(r.E, "9999999.999");
  EXPECT_EQ(r.Z, "0");
}

// A record needs a non-blank name and all three coordinates, while the code may be empty; a name
// made only of a blank counts as missing.
TEST(JobLine, CompleteRecordNeedsNameAndCoordinates) {
  EXPECT_TRUE(IsCompleteRecord({"A", "", "1", "2", "3"}));
  EXPECT_FALSE(IsCompleteRecord({" ", "C", "1", "2", "3"}));
  EXPECT_FALSE(IsCompleteRecord({"A", "C", "1", "", "3"}));
}

}  // namespace

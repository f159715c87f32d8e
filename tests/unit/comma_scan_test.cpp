// The comma field scanner and its four line readers.
#include <gtest/gtest.h>

#include "exchange/comma_scan.h"

namespace {

using Reader = JobLine (*)(const std::string&);

// An SV300 line that has its running number.
JobLine Sv300(const std::string& line) {
  // Fits ParseSv300Line to the Reader signature so SV300 lines run in the same table. A refused
  // line fails the test, and what the parser left in read is returned.
  JobLine read;
  EXPECT_TRUE(ParseSv300Line(line, &read)) << line;
  return read;
}

// expected lists Name, Code, N, E and Z in that order, whatever order the reader's line holds them
// in.
struct ScanCase {
  const char* label;
  Reader reader;
  std::string line;
  PointRecord expected;
};

// Names a failing case by its label in GoogleTest's output.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.label; }

class CommaReaders : public ::testing::TestWithParam<ScanCase> {};

// The reader's job line is split back with SplitJobLine and compared field by field, so a failure
// names the field. Each case thus checks the reader together with the job line format.
TEST_P(CommaReaders, ReadsTheLine) {
  const ScanCase& c = GetParam();
  PointRecord r = SplitJobLine(c.reader(c.line));
  EXPECT_EQ(r.Name, c.expected.Name);
  EXPECT_EQ(r.Code, c.expected.Code);
  EXPECT_EQ(r.N, c.expected.N);
  EXPECT_EQ(r.E, c.expected.E);
  EXPECT_EQ(r.Z, c.expected.Z);
}

// Ten bytes, two more than the eight a name keeps before a comma. With no comma at all, the line
// yields no name and default coordinates.
const std::string k10Bytes = "ABCDEFGHIJ";
// Thirteen digits: a coordinate this long reads as 0, whether it comes before a comma or last.
const std::string k13Digits = "1234567890123";

// The cases show each reader's field order. Comma text is name, code, N, E, Z; pts is name, E, N,
// Z, code; cass is name, code, E, N, Z; SV300 is a running number, then the comma-text order.
// Missing fields become empty or 0. 10000000 and -1000000 pass before a comma but become 0 as the
// last field, and values beyond them become 0 anywhere. The lambda names each instance by its
// label, so labels must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommaReaders,
    ::testing::Values(
        ScanCase{"commaText",
                 ParseCommaTextLine,
                 "A1,ROAD,1000.000,2000.000,50.000",
                 {"A1", "ROAD", "1000.000", "2000.000", "50.000"}},
        ScanCase{"pts",
                 ParseTopconPtsLine,
                 "A1,2000.000,1000.000,50.000,ROAD",
                 {"A1", "ROAD", "1000.000", "2000.000", "50.000"}},
        ScanCase{"cass",
                 ParseCassLine,
                 "A1,ROAD,2000.000,1000.000,50.000",
                 {"A1", "ROAD", "1000.000", "2000.000", "50.000"}},
        ScanCase{"sv300", Sv300, "7,A1,ROAD,1,2,3", {"A1", "ROAD", "1", "2", "3"}},
        ScanCase{"emptyPts", ParseTopconPtsLine, "", {"", "", "0", "0", "0"}},
        ScanCase{"emptyCass", ParseCassLine, "", {"", "", "0", "0", "0"}},
        ScanCase{"emptyComma", ParseCommaTextLine, "", {"", "", "0", "0", "0"}},
        ScanCase{"loneNamePts", ParseTopconPtsLine, "A1", {"A1", "", "0", "0", "0"}},
        ScanCase{"loneNameCass", ParseCassLine, "A1", {"A1", "", "0", "0", "0"}},
        ScanCase{"loneNameComma", ParseCommaTextLine, "A1", {"A1", "", "0", "0", "0"}},
        ScanCase{"blanksBeforeComma",
                 ParseCommaTextLine,
                 "A1,C,10 00.5,2,3 4",
                 {"A1", "C", "1000.5", "2", "3 4"}},
        ScanCase{"longNameBeforeComma",
                 ParseCommaTextLine,
                 k10Bytes + ",C,1,2,3",
                 {"ABCDEFGH", "C", "1", "2", "3"}},
        ScanCase{"longNameAlone", ParseCommaTextLine, k10Bytes, {"", "", "0", "0", "0"}},
        ScanCase{"thirteenDigitsBeforeComma",
                 ParseCommaTextLine,
                 "A,C," + k13Digits + ",2,3",
                 {"A", "C", "0", "2", "3"}},
        ScanCase{"thirteenDigitsLast",
                 ParseCommaTextLine,
                 "A,C,1,2," + k13Digits,
                 {"A", "C", "1", "2", "0"}},
        ScanCase{"upperEndBeforeComma",
                 ParseCommaTextLine,
                 "A,C,1,10000000,3",
                 {"A", "C", "1", "10000000", "3"}},
        ScanCase{"lowerEndBeforeComma",
                 ParseCassLine,
                 "A,C,-1000000,2,3",
                 {"A", "C", "2", "-1000000", "3"}},
        ScanCase{
            "upperEndLastComma", ParseCommaTextLine, "A,C,1,2,10000000", {"A", "C", "1", "2", "0"}},
        ScanCase{"lowerEndLastCass", ParseCassLine, "A,C,1,2,-1000000", {"A", "C", "2", "1", "0"}},
        ScanCase{"upperEndLastSv300", Sv300, "1,A,C,1,2,10000000", {"A", "C", "1", "2", "0"}},
        // The pts line ends with the code: no range test on it, and a coordinate before a comma
        // keeps the inclusive limits.
        ScanCase{"ptsLastIsCode",
                 ParseTopconPtsLine,
                 "A,10000000,1,2,10000000",
                 {"A", "10000000", "1", "10000000", "2"}},
        ScanCase{"outOfRangeBeforeComma",
                 ParseCommaTextLine,
                 "A,C,10000000.5,-1000000.1,3",
                 {"A", "C", "0", "0", "3"}},
        ScanCase{"nonNumericPasses", ParseCommaTextLine, "A,C,X,2,3", {"A", "C", "X", "2", "3"}},
        ScanCase{
            "moreThanFiveFields", ParseCommaTextLine, "A,C,1,2,3,4,5", {"A", "C", "1", "2", "3"}},
        ScanCase{"trailingCrTrimmed", ParseCommaTextLine, "A,C,1,2,3\r", {"A", "C", "1", "2", "3"}},
        ScanCase{"gbkNameCountsBytes",
                 ParseCommaTextLine,
                 "\xB5\xE3\xBA\xC5\xD7\xDC\xCA\xFD\xB5\xE3,C,1,2,3",
                 {"\xB5\xE3\xBA\xC5\xD7\xDC\xCA\xFD", "C", "1", "2", "3"}},
        // A测试测试 is 9 bytes: the cut at 8 would fall inside the last 试 (CA D4).
        ScanCase{"gbkNameCutKeepsCharacters",
                 ParseCommaTextLine,
                 "A\xB2\xE2\xCA\xD4\xB2\xE2\xCA\xD4,C,1,2,3",
                 {"A\xB2\xE2\xCA\xD4\xB2\xE2", "C", "1", "2", "3"}},
        ScanCase{"gbkCodeCutKeepsCharacters",
                 ParseCommaTextLine,
                 "A,X \xB2\xE2\xCA\xD4\xB2\xE2\xCA\xD4,1,2,3",
                 {"A", "X\xB2\xE2\xCA\xD4\xB2\xE2", "1", "2", "3"}},
        ScanCase{"ptsCodeBeforeCommaKeepsCharacters",
                 ParseTopconPtsLine,
                 "A,2,1,3,ABCDEFG\x81\x61,",
                 {"A", "ABCDEFG", "1", "2", "3"}}),
    [](const auto& info) { return std::string(info.param.label); });

// A line with no comma is refused, and the output is left as it was.
TEST(CommaScan, Sv300LineWithoutCommaFails) {
  JobLine line = "kept";
  EXPECT_FALSE(ParseSv300Line("", &line));
  EXPECT_FALSE(ParseSv300Line("A1", &line));
  EXPECT_EQ(line, "kept");
  // The running number alone is a line: every field takes its default.
  EXPECT_TRUE(ParseSv300Line("7,", &line));
  EXPECT_EQ(line, MakeJobLine("", "", "0", "0", "0"));
}

// ScanCommaFields returns the raw fields in the order of the line, not mapped to N, E and Z, with
// the blanks around 1 gone.
TEST(CommaScan, FieldsComeInLineOrder) {
  auto f = ScanCommaFields("P, 1 ,2,3,CODE", kTopconPtsReader);
  EXPECT_EQ(f[0], "P");
  EXPECT_EQ(f[1], "1");
  EXPECT_EQ(f[4], "CODE");
}

}  // namespace

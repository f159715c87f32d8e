// The point table on its own: rebuild and write-back, the cell checks, Find, Sort, Enter, recount.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/job_line.h"
#include "job/point_table.h"

namespace {

// Shorthands for the two editions most tests use; the capacity tests loop over AllEditionProfiles
// instead.
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& EarlyEnglish() { return EditionProfileFor(EditionId::EarlyEnglish); }

// Fills one row in the column order every test here assumes: 0 name, 1 code, 2 N, 3 E, 4 Z.
void SetRow(PointTable& t, int row, const std::string& name, const std::string& code,
            const std::string& n, const std::string& e, const std::string& z) {
  t.SetCell(0, row, name);
  t.SetCell(1, row, code);
  t.SetCell(2, row, n);
  t.SetCell(3, row, e);
  t.SetCell(4, row, z);
}

// Makes count complete job lines named P1 upward with fixed coordinates. After LinesToTable, row i
// holds Pi, so the last name kept shows where a capacity cut fell.
std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i)
    lines.push_back(MakeJobLine("P" + std::to_string(i), "", "1.000", "2.000", "3.000"));
  return lines;
}

// Job line i goes to row i+1 and row 0 keeps the header. An empty line leaves its row blank in
// every column, and a short line fills only the name. Row 4 lies past the three lines and keeps
// its text.
TEST(PointTable, LinesFillRowsFromOneWithoutTouchingOthers) {
  PointTable t(2000);
  t.SetCell(0, 0, "HEADER");
  t.SetCell(2, 4, "left alone");
  LinesToTable({MakeJobLine("A1", "ROAD", "100.000", "200.000", "10.000"), "", "SHORT"}, t,
               Chinese());
  EXPECT_EQ(t.Cell(0, 0), "HEADER");
  EXPECT_EQ(t.Cell(0, 1), "A1");
  EXPECT_EQ(t.Cell(1, 1), "ROAD");
  EXPECT_EQ(t.Cell(4, 1), "10.000");
  for (int c = 0; c < kTableColumns; ++c) EXPECT_EQ(t.Cell(c, 2), "");  // an empty line
  EXPECT_EQ(t.Cell(0, 3), "SHORT");
  EXPECT_EQ(t.Cell(2, 3), "");
  EXPECT_EQ(t.Cell(2, 4), "left alone");
}

// Each edition keeps only MaxRecords of the 2500 lines. Row MaxRecords holds the last one kept;
// for the early edition, as the last test shows, that is P999 in row 999.
TEST(PointTable, RebuildStopsAtTheEditionsCapacity) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    PointTable t(p->TableRows);
    LinesToTable(NumberedLines(2500), t, *p);
    EXPECT_EQ(CountCompleteRows(t, *p), p->MaxRecords) << p->DirName;
    EXPECT_EQ(t.Cell(0, p->MaxRecords), "P" + std::to_string(p->MaxRecords)) << p->DirName;
  }
}

// A row becomes a line only with a non-blank name and N, E and Z filled; the code may be empty.
// Fields are written as they stand, blanks included, and the empty row 3 leaves no line behind.
TEST(PointTable, WriteBackTakesCompleteRowsInOrderAndClosesGaps) {
  PointTable t(2000);
  SetRow(t, 1, "A", "", "1", "2", "3");     // no code: still a record
  SetRow(t, 2, "B", "X", "1", "", "3");     // no E: dropped
  SetRow(t, 4, "C", "Y", "4", "5", "6");    // after a gap
  SetRow(t, 5, "  ", "Z", "4", "5", "6");   // blank name: dropped
  SetRow(t, 6, "D", " ", " 7", "8 ", "9");  // name and code as they stand
  const std::vector<std::string> lines = TableToLines(t, Chinese());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], MakeJobLine("A", "", "1", "2", "3"));
  EXPECT_EQ(lines[1], MakeJobLine("C", "Y", "4", "5", "6"));
  EXPECT_EQ(lines[2], MakeJobLine("D", " ", " 7", "8 ", "9"));
}

// No field may overflow its columns, in any edition: a coordinate typed with 15 digits or a name
// still being edited would otherwise shift E and Z on reading back.
TEST(PointTable, WriteBackKeepsEveryColumnInPlace) {
  // Every line is 54 bytes however long its fields. Overlong fields are cut to their columns: the
  // name and code to 8 bytes, N to 123456.7890 and Z to -999999.999.
  for (const EditionProfile* p : AllEditionProfiles()) {
    PointTable t(p->TableRows);
    SetRow(t, 1, "ABCDEFGHIJ", "CODE123456", "123456.789012", "2.5", "-999999.9999");
    SetRow(t, 2, "AB        ", "   ", "1", "2", "3");
    // The expected name on this line is LONGNAME: the blanks around it do not use up the eight
    // name bytes.
    SetRow(t, 3, " LONGNAME99 ", "C", "1", "2", "3");
    const std::vector<std::string> lines = TableToLines(t, *p);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 54u) << p->DirName;
    EXPECT_EQ(SplitJobLine(lines[0]).Name, "ABCDEFGH");
    EXPECT_EQ(SplitJobLine(lines[0]).Code, "CODE1234");
    EXPECT_EQ(SplitJobLine(lines[0]).N, "123456.7890");
    EXPECT_EQ(SplitJobLine(lines[0]).E, "2.5") << p->DirName;
    EXPECT_EQ(SplitJobLine(lines[0]).Z, "-999999.999") << p->DirName;
    // The name's trailing blanks are gone while the all-blank code stays three blanks, exactly as
    // MakeJobLine builds the line.
    EXPECT_EQ(lines[1], MakeJobLine("AB", "   ", "1", "2", "3"));
    EXPECT_EQ(SplitJobLine(lines[2]).Name, "LONGNAME");
  }
}

// A GBK pair, a byte outside GBK and a control byte all reach the line's start unchanged.
TEST(PointTable, WriteBackKeepsBytesThatAreNotText) {
  PointTable t(2000);
  const std::string name = "\xB2\xE2\xFF\x01Q";  // GBK, a stray byte, a control byte
  SetRow(t, 1, name, "", "1", "2", "3");
  EXPECT_EQ(TableToLines(t, Chinese()).at(0).substr(0, name.size()), name);
}

// Every column of rows 1 onward is emptied; row 0, the header, keeps its text.
TEST(PointTable, ClearLeavesTheHeader) {
  PointTable t(3);
  SetRow(t, 0, "PT", "ID", "N", "E", "Z");
  SetRow(t, 1, "A", "B", "1", "2", "3");
  SetRow(t, 2, "A", "B", "1", "2", "3");
  ClearTable(t);
  EXPECT_EQ(t.Cell(0, 0), "PT");
  for (int r = 1; r < 3; ++r)
    for (int c = 0; c < kTableColumns; ++c) EXPECT_EQ(t.Cell(c, r), "");
}

// One keystroke case: the column index, the byte typed and whether that column accepts it.
struct KeyCase {
  const char* label;
  int col;
  unsigned char key;
  bool allowed;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }

class TypingFilter : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TypingFilter, Column) {
  EXPECT_EQ(KeyAllowedInColumn(GetParam().col, GetParam().key), GetParam().allowed);
}

// Name and code take letters and digits only. N, E and Z take digits, the point and the minus, but
// not e or +, though a pasted exponent is accepted on leaving the cell. The control bytes tried
// pass, and bytes above 0x7F are refused, GBK lead bytes included.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypingFilter,
    ::testing::Values(KeyCase{"letterInName", 0, 'a', true}, KeyCase{"capitalInCode", 1, 'Z', true},
                      KeyCase{"digitInName", 0, '7', true}, KeyCase{"pointInName", 0, '.', false},
                      KeyCase{"minusInCode", 1, '-', false}, KeyCase{"blankInName", 0, ' ', false},
                      KeyCase{"gbkLeadInName", 0, 0xB5, false}, KeyCase{"letterInN", 2, 'a', false},
                      KeyCase{"exponentInE", 3, 'e', false}, KeyCase{"plusInZ", 4, '+', false},
                      KeyCase{"blankInN", 2, ' ', false}, KeyCase{"pointInN", 2, '.', true},
                      KeyCase{"minusInZ", 4, '-', true}, KeyCase{"backspaceInN", 2, 0x08, true},
                      KeyCase{"ctrlVInName", 0, 0x16, true}, KeyCase{"deleteInZ", 4, 0x7F, true},
                      KeyCase{"highByteInN", 2, 0xA3, false}),
    [](const auto& info) { return std::string(info.param.label); });

struct LeaveCase {
  const char* label;
  int col;
  std::string typed;
  std::string left;  // the cell's text after the check
  LeaveCheck result;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.label; }

class LeavingACell : public ::testing::TestWithParam<LeaveCase> {};

// Row 3 keeps the header out of the check. Because leaving the cell may rewrite its text, both the
// result and the text are compared.
TEST_P(LeavingACell, ChecksAndRewrites) {
  const LeaveCase& c = GetParam();
  PointTable t(10);
  t.SetCell(c.col, 3, c.typed);
  EXPECT_EQ(CheckCellOnLeave(t, c.col, 3), c.result);
  EXPECT_EQ(t.Cell(c.col, 3), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingACell,
    ::testing::Values(
        LeaveCase{"longNameCut", 0, "ABCDEFGHIJ", "ABCDEFGH", LeaveCheck::Allowed},
        LeaveCase{"longCodeTrimmedThenCut", 1, "  ABCDEFGHIJ ", "ABCDEFGH", LeaveCheck::Allowed},
        // A + 测试测试 is 9 bytes: the cut at 8 would halve the last 测 (B2 E2), so it goes whole.
        LeaveCase{"longGbkNameKeepsWholeCharacters", 0, "A\xB2\xE2\xCA\xD4\xB2\xE2\xCA\xD4",
                  "A\xB2\xE2\xCA\xD4\xB2\xE2", LeaveCheck::Allowed},
        LeaveCase{"shortNameKeepsBlanks", 0, "  AB  ", "  AB  ", LeaveCheck::Allowed},
        LeaveCase{"upperBound", 2, "10000000", "10000000", LeaveCheck::Allowed},
        LeaveCase{"overUpperBound", 2, "10000000.5", "10000000.5", LeaveCheck::OutOfRange},
        LeaveCase{"lowerBound", 3, "-1000000", "-1000000", LeaveCheck::Allowed},
        LeaveCase{"underLowerBound", 4, "-1000000.001", "-1000000.001", LeaveCheck::OutOfRange},
        LeaveCase{"trailingZeros", 2, "12.340", "12.34", LeaveCheck::Allowed},
        LeaveCase{"loneMinus", 3, "-", "0", LeaveCheck::Allowed},
        LeaveCase{"lonePoint", 3, ".", "0", LeaveCheck::Allowed},
        LeaveCase{"leadingZeros", 4, "007", "7", LeaveCheck::Allowed},
        LeaveCase{"signAndPoint", 2, "-.", "0", LeaveCheck::Allowed},
        LeaveCase{"pointWithoutFraction", 2, "5.", "5", LeaveCheck::Allowed},
        LeaveCase{"pointWithoutInteger", 2, "-.25", "-0.25", LeaveCheck::Allowed},
        LeaveCase{"blanksAroundNumber", 2, " 5.50 ", "5.5", LeaveCheck::Allowed},
        LeaveCase{"emptyStaysEmpty", 2, "", "", LeaveCheck::Allowed},
        LeaveCase{"blankStaysBlank", 3, "   ", "   ", LeaveCheck::Allowed},
        LeaveCase{"pastedExponent", 4, "1e3", "1000", LeaveCheck::Allowed},
        LeaveCase{"pastedHugeExponent", 2, "1E8", "1E8", LeaveCheck::OutOfRange},
        // Text that is not a number as a whole is refused and kept as typed, never cut back to
        // the number it begins with (or to 0).
        LeaveCase{"secondPoint", 2, "1.2.3", "1.2.3", LeaveCheck::NotANumber},
        LeaveCase{"decimalComma", 3, "3456032,166", "3456032,166", LeaveCheck::NotANumber},
        LeaveCase{"axisLetterFirst", 2, "N512165.55", "N512165.55", LeaveCheck::NotANumber},
        LeaveCase{"doubleMinus", 4, "--1", "--1", LeaveCheck::NotANumber},
        LeaveCase{"minusInside", 4, "12-3", "12-3", LeaveCheck::NotANumber},
        LeaveCase{"twoSignsNoDigit", 4, "--", "--", LeaveCheck::NotANumber},
        LeaveCase{"exponentThenLetter", 3, "1e5x", "1e5x", LeaveCheck::NotANumber},
        LeaveCase{"exponentWithoutDigits", 3, "1e", "1e", LeaveCheck::NotANumber},
        LeaveCase{"blankInside", 2, "1 2", "1 2", LeaveCheck::NotANumber},
        LeaveCase{"pastedWords", 2, "abc", "abc", LeaveCheck::NotANumber},
        LeaveCase{"outOfRangeAndNotANumber", 2, "99999999x", "99999999x", LeaveCheck::NotANumber},
        // Names and codes are not numbers and need not be.
        LeaveCase{"nameWithPoint", 0, "1.2.3", "1.2.3", LeaveCheck::Allowed}),
    [](const auto& info) { return std::string(info.param.label); });

// The search starts after the given row and wraps from the last row back to row 1, never row 0.
// Letters compare without case but blanks count, so " P1" never matches. 0 means not found, a row
// no hit can be.
TEST(FindPointRow, IgnoresCaseAndWrapsPastTheLastRow) {
  PointTable t(6);
  t.SetCell(0, 0, "P1");  // the header row is never searched
  t.SetCell(0, 2, "P1");
  t.SetCell(0, 3, " P1");  // compared as it stands
  t.SetCell(0, 4, "p1");
  EXPECT_EQ(FindPointRow(t, 1, "p1"), 2);
  EXPECT_EQ(FindPointRow(t, 2, "P1"), 4);
  EXPECT_EQ(FindPointRow(t, 4, "P1"), 2);  // past row 5 back to row 1
  EXPECT_EQ(FindPointRow(t, 1, "Q"), 0);
}

// With one match, the wrap reaches the start row last and returns it, so searching again from a
// lone hit stays on it.
TEST(FindPointRow, TheOnlyMatchIsFoundAgainFromItself) {
  PointTable t(2000);
  t.SetCell(0, 7, "P1");
  EXPECT_EQ(FindPointRow(t, 7, "P1"), 7);
}

// Case folding applies only to single-byte letters: the trail byte of a GBK pair is compared
// exactly, so 0x81 0x61 does not match 0x81 0x41.
TEST(FindPointRow, LetterCaseOfGbkTrailBytesIsNotFolded) {
  PointTable t(4);
  t.SetCell(0, 1, "\x81\x61");  // a GBK character whose trail byte is 'a'
  EXPECT_EQ(FindPointRow(t, 1, "\x81\x41"), 0);
  EXPECT_EQ(FindPointRow(t, 1, "\x81\x61"), 1);
}

// SortTable returns the record count and replaces lines with the records' job lines, so "old" is
// gone. The records move up to rows 1 onward in order, and the rows after them are emptied.
TEST(Sort, DropsIncompleteRowsAndClosesGaps) {
  PointTable t(2000);
  SetRow(t, 1, "A", "", "1", "2", "3");
  t.SetCell(0, 2, "ONLYNAME");
  SetRow(t, 3, "C", "K", "4", "5", "6");
  std::vector<std::string> lines{"old"};
  EXPECT_EQ(SortTable(t, lines, Chinese()), 2);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(t.Cell(0, 2), "C");
  EXPECT_EQ(t.Cell(1, 2), "K");
  EXPECT_EQ(t.Cell(0, 3), "");
}

// Clearing row 5 of eight leaves seven records; the sort pulls P6 up to row 5 and empties row 8.
TEST(Sort, ADeletedRowIsClosedUp) {
  PointTable t(2000);
  LinesToTable(NumberedLines(8), t, Chinese());
  ClearRow(t, 5);
  std::vector<std::string> lines;
  EXPECT_EQ(SortTable(t, lines, Chinese()), 7);
  EXPECT_EQ(t.Cell(0, 5), "P6");
  EXPECT_EQ(t.Cell(0, 8), "");
}

// From columns 0 to 3, Enter moves right. From column 4 it returns to column 0 and moves down,
// except on the last row, rows minus one, where it only returns.
TEST(EnterKey, NextColumnOrFirstColumnThenNextRow) {
  using S = EnterStep;
  EXPECT_EQ(EnterSteps(0, 5, 2000), std::vector<S>{S::NextColumn});
  EXPECT_EQ(EnterSteps(3, 1999, 2000), std::vector<S>{S::NextColumn});
  EXPECT_EQ(EnterSteps(4, 5, 2000), (std::vector<S>{S::FirstColumn, S::NextRow}));
  EXPECT_EQ(EnterSteps(4, 1999, 2000), std::vector<S>{S::FirstColumn});
  EXPECT_EQ(EnterSteps(4, 999, 1000), std::vector<S>{S::FirstColumn});
}

// A recount runs only while one is pending and the current row differs from the row of the last
// count. It writes the complete-row count, 1 here because B lacks E, and clears pending. A fresh
// state acts as pending with row 1 as its last row.
TEST(IdleRecount, CountsOnceTheUserIsOnAnotherRow) {
  PointTable t(2000);
  SetRow(t, 1, "A", "", "1", "2", "3");
  SetRow(t, 2, "B", "", "1", "", "3");
  RecountState s;
  int count = -1;
  EXPECT_FALSE(IdleRecount(s, 1, t, Chinese(), &count));  // still on the row of the last count
  EXPECT_TRUE(IdleRecount(s, 2, t, Chinese(), &count));
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(IdleRecount(s, 3, t, Chinese(), &count));  // nothing pending
  s.RecountPending = true;
  EXPECT_FALSE(IdleRecount(s, 2, t, Chinese(), &count));
  EXPECT_TRUE(IdleRecount(s, 9, t, Chinese(), &count));
}

// The early edition holds 999 records: 1500 lines fill it to that many, and writing back gives
// just as many lines.
TEST(PointTable, EarlyEnglishCountsOnlyItsRows) {
  PointTable t(EarlyEnglish().TableRows);
  LinesToTable(NumberedLines(1500), t, EarlyEnglish());
  EXPECT_EQ(CountCompleteRows(t, EarlyEnglish()), 999);
  EXPECT_EQ(TableToLines(t, EarlyEnglish()).size(), 999u);
}

}  // namespace

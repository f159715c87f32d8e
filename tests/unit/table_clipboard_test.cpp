// Rows to and from a spreadsheet: the text Copy puts on the clipboard, how pasted text splits
// into rows and fields, and which pasted values the table takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/table_clipboard.h"

namespace {

const EditionProfile& English() { return EditionProfileFor(EditionId::English); }
const EditionProfile& EarlyEnglish() { return EditionProfileFor(EditionId::EarlyEnglish); }

using Rows = std::vector<std::vector<std::string>>;

TEST(CopyCells, WritesTheBlockRowByRowAndLeavesOutEmptyRowsAtTheEnd) {
  // Cells are written at row r + 1, so rows 1 to 4 hold the block and rows 5 to 9 stay empty.
  PointTable t(10);
  const std::vector<std::vector<std::string>> cells = {{"P1", "TREE", "100.5", "200", "3"},
                                                       {"P2", "", "101", "201", "4"},
                                                       {"", "", "", "", ""},
                                                       {"P4", "", "1", "2", "3"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) t.SetCell(c, r + 1, cells[r][c]);
  t.SetCell(0, 2, " P2 ");  // cells are trimmed as the write-back trims them
  // The block {0, 1, 4, 9} covers columns 0 to 4 and rows 1 to 9. The empty row 3 between filled
  // rows stays as four tabs, rows 5 to 9 are dropped as trailing empties, and every row, the last
  // included, ends in a newline.
  EXPECT_EQ(CopyCellsText(t, {0, 1, 4, 9}, '\t'),
            "P1\tTREE\t100.5\t200\t3\nP2\t\t101\t201\t4\n\t\t\t\t\nP4\t\t1\t2\t3\n");
  // {2, 1, 3, 2} takes columns 2 and 3 of rows 1 and 2, joined by the separator given instead of a
  // tab.
  EXPECT_EQ(CopyCellsText(t, {2, 1, 3, 2}, ','), "100.5,200\n101,201\n");
  // A block of only empty rows gives the empty string rather than a run of blank lines.
  EXPECT_EQ(CopyCellsText(t, {0, 5, 4, 9}, '\t'), "");
}

TEST(PastedText, SplitsAtTabsOrElseAtCommas) {
  struct Case {
    const char* label;
    std::string text;
    Rows rows;
  };
  // A tab-separated line keeps its commas inside its fields. CRLF, LF and a lone CR each end a
  // line, a final line end adds no empty row, and empty input gives no rows at all.
  const std::vector<Case> cases = {
      {"spreadsheet rows",
       "P1\t\t1.5\t2\t3\r\nP2\tX\t4\t5\t6\r\n",
       {{"P1", "", "1.5", "2", "3"}, {"P2", "X", "4", "5", "6"}}},
      {"comma text without a last line end",
       "A,B,1,2,3\nC,,4,5,6",
       {{"A", "B", "1", "2", "3"}, {"C", "", "4", "5", "6"}}},
      {"a tab line keeps its commas in the field",
       "X,Y 1\t\t1\t2\t3",
       {{"X,Y 1", "", "1", "2", "3"}}},
      {"fields trimmed, lone CR ends a line", " A \t 1 \rB", {{"A", "1"}, {"B"}}},
      {"one value", "12.5", {{"12.5"}}},
      {"an empty line inside stays a row", "A\n\nB\n", {{"A"}, {""}, {"B"}}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitPastedRows(c.text), c.rows) << c.label;
}

TEST(PastePlan, ChecksEveryValueAsATypedValueIsChecked) {
  PointTable t(English().TableRows);
  // The paste starts at column 0, row 3, so field i of the single pasted row is planned for column
  // i of row 3. An empty field still gets a planned cell.
  const PastePlan plan = PlanPaste(t, English(), CoordUnit::Metre, 0, 3,
                                   {{"  STATION9X", "测量标志", "1234.500", "-0.0", ""}});
  ASSERT_TRUE(plan.Refused.empty());
  ASSERT_EQ(plan.Cells.size(), 5u);
  // 10 bytes cut to 8; GBK 测量标志 is 8 bytes and fits whole.
  EXPECT_EQ(plan.Cells[0].Text, "STATION9");
  // Numbers are kept in a normal form: trailing zeros go, and negative zero becomes 0.
  EXPECT_EQ(plan.Cells[2].Text, "1234.5");
  EXPECT_EQ(plan.Cells[3].Text, "0");
  EXPECT_EQ(plan.Cells[4].Text, "");
  EXPECT_EQ(plan.Cells[4].Col, 4);
  EXPECT_EQ(plan.Cells[4].Row, 3);
}

TEST(PastePlan, RefusesWhatTheTableWouldNotTake) {
  struct Case {
    const char* label;
    int col, row;
    Rows rows;
    std::vector<PasteRefusal> refused;
  };
  // Pasting two rows at the last record row puts the second one past it, which is the last case in
  // the list.
  const int last = English().MaxRecords;
  const std::vector<Case> cases = {
      {"a word in N", 0, 1, {{"P1", "", "abc", "2", "3"}}, {PasteRefusal::NotANumber}},
      // A spreadsheet row splits at its tabs, so a decimal comma stays in its field.
      {"a decimal comma in a spreadsheet row",
       2,
       1,
       SplitPastedRows("3456032,166\t1\t2"),
       {PasteRefusal::NotANumber}},
      {"a sign alone", 2, 1, {{"1", "-", "2"}}, {PasteRefusal::NotANumber}},
      {"over ten million metres", 2, 1, {{"10000000.5"}}, {PasteRefusal::OutOfRange}},
      {"below minus one million", 4, 1, {{"-1000000.1"}}, {PasteRefusal::OutOfRange}},
      {"a comma in a name", 0, 1, {{"X,Y 1"}}, {PasteRefusal::BadCharacter}},
      {"a control byte in a code",
       1,
       1,
       {{std::string("A\x01") + "B"}},
       {PasteRefusal::BadCharacter}},
      {"a sixth column", 0, 1, {{"P", "", "1", "2", "3", "extra"}}, {PasteRefusal::OutsideTable}},
      {"an empty sixth column is no refusal", 0, 1, {{"P", "", "1", "2", "3", ""}}, {}},
      {"past the last record row", 0, last, {{"A"}, {"B"}}, {PasteRefusal::OutsideTable}},
  };
  PointTable t(English().TableRows);
  // One table serves every case. Only the refusal reasons are compared, in order, and an empty
  // list means every value was taken.
  for (const Case& c : cases) {
    const PastePlan plan = PlanPaste(t, English(), CoordUnit::Metre, c.col, c.row, c.rows);
    std::vector<PasteRefusal> why;
    for (const RefusedCell& r : plan.Refused) why.push_back(r.Why);
    EXPECT_EQ(why, c.refused) << c.label;
  }
}

// The range is in metres: 30 000 000 ft is 9 144 000 m, inside; 40 000 000 ft is 12 192 000 m.
TEST(PastePlan, AJobInFeetTakesTheRangeInMetres) {
  PointTable t(EarlyEnglish().TableRows);
  EXPECT_TRUE(PlanPaste(t, EarlyEnglish(), CoordUnit::Feet, 2, 1, {{"30000000"}}).Refused.empty());
  EXPECT_EQ(PlanPaste(t, EarlyEnglish(), CoordUnit::Feet, 2, 1, {{"40000000"}}).Refused.size(), 1u);
  // The same number read as metres is past the ten million metre limit, so it is refused.
  EXPECT_EQ(PlanPaste(t, EarlyEnglish(), CoordUnit::Metre, 2, 1, {{"30000000"}}).Refused.size(),
            1u);
}

}  // namespace

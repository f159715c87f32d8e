// Lines through the table and back without a grid: incomplete records dropped, gaps closed, the
// edition's capacity kept, and the very lines the grid's rebuild and write-back give.
#include <gtest/gtest.h>

#include "job/job_line.h"
#include "job/point_table.h"

namespace {

TEST(LinesThroughTable, DropsIncompleteRecordsAndRecomposes) {
  const std::vector<std::string> lines = {
      MakeJobLine("P1", "", "1", "2", "3"),
      MakeJobLine("", "C", "1", "2", "3"),   // no name
      MakeJobLine("P2", "C", "1", "", "3"),  // no E
      "",
      "P3       K        4.5         6.5         7.5",  // 45 characters, no trailing blanks
      MakeJobLine("P4", "", "1", "2", "3") + "EXTRA",
  };
  const std::vector<std::string> expected = {
      MakeJobLine("P1", "", "1", "2", "3"),
      MakeJobLine("P3", "K", "4.5", "6.5", "7.5"),
      MakeJobLine("P4", "", "1", "2", "3"),
  };
  for (const EditionProfile* p : AllEditionProfiles())
    EXPECT_EQ(LinesThroughTable(*p, lines), expected);
}

TEST(LinesThroughTable, KeepsTheEditionsCapacity) {
  std::vector<std::string> lines(2100, MakeJobLine("P", "", "1", "2", "3"));
  EXPECT_EQ(LinesThroughTable(EditionProfileFor(EditionId::Chinese), lines).size(), 1999u);
  EXPECT_EQ(LinesThroughTable(EditionProfileFor(EditionId::English), lines).size(), 1999u);
  EXPECT_EQ(LinesThroughTable(EditionProfileFor(EditionId::EarlyEnglish), lines).size(), 999u);
  // Capacity counts lines, not kept records: an incomplete line still takes its row.
  lines[0] = "";
  EXPECT_EQ(LinesThroughTable(EditionProfileFor(EditionId::Chinese), lines).size(), 1998u);
}

// Sort on the grid, Save's write-back of an unedited table and the command line's stored form
// must not drift apart: lines of every odd shape give what the grid gives.
TEST(LinesThroughTable, GivesWhatTheGridGives) {
  std::vector<std::string> lines = {
      MakeJobLine("\xB2\xE2\xC1\xBF", "\xFF\x01", "1", "2",
                  "3"),  // GBK, a stray and a control byte
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",  // every column full
      std::string(10000, '7'),
      "  P9      C        12345678901234      -5.5        6.25",
      "\t",
      "P10",
  };
  for (int i = 0; i < 2100; ++i)
    lines.push_back(
        MakeJobLine("Q" + std::to_string(i), i % 3 ? "" : "K", "1", i % 7 ? "2" : "", "3"));
  for (const EditionProfile* p : AllEditionProfiles()) {
    PointTable table(p->TableRows);
    LinesToTable(lines, table, *p);
    EXPECT_EQ(LinesThroughTable(*p, lines), TableToLines(table, *p)) << p->DirName;
  }
}

}  // namespace

// Sort of job lines: incomplete records dropped, gaps closed, capacity of the edition kept.
#include <gtest/gtest.h>

#include "job/String_func.h"
#include "link/job_line_sort.h"

namespace {

TEST(SortJobLines, DropsIncompleteRecordsAndRecomposes) {
  const std::vector<std::string> lines = {
      MakeJobLine("P1", "", "1", "2", "3"),
      MakeJobLine("", "C", "1", "2", "3"),      // no name
      MakeJobLine("P2", "C", "1", "", "3"),     // no E
      "",
      "P3       K        4.5         6.5         7.5",  // 45 characters, no trailing blanks
      MakeJobLine("P4", "", "1", "2", "3") + "EXTRA",
  };
  const std::vector<std::string> expected = {
      MakeJobLine("P1", "", "1", "2", "3"),
      MakeJobLine("P3", "K", "4.5", "6.5", "7.5"),
      MakeJobLine("P4", "", "1", "2", "3"),
  };
  for (const EditionProfile* p : AllEditionProfiles()) EXPECT_EQ(SortJobLines(*p, lines), expected);
}

TEST(SortJobLines, KeepsTheEditionsCapacity) {
  std::vector<std::string> lines(2100, MakeJobLine("P", "", "1", "2", "3"));
  EXPECT_EQ(SortJobLines(EditionProfileFor(EditionId::Chinese), lines).size(), 1999u);
  EXPECT_EQ(SortJobLines(EditionProfileFor(EditionId::English), lines).size(), 1999u);
  EXPECT_EQ(SortJobLines(EditionProfileFor(EditionId::EarlyEnglish), lines).size(), 999u);
  // Capacity counts lines, not kept records: an incomplete line still takes its row.
  lines[0] = "";
  EXPECT_EQ(SortJobLines(EditionProfileFor(EditionId::Chinese), lines).size(), 1998u);
}

}  // namespace

// The recent-files list: newest first, each path once, at most eight.
#include <gtest/gtest.h>

#include "job/recent_files.h"

namespace {

using List = std::vector<std::string>;

// Adding removes any earlier copy and puts the path in front. So a repeat in a full list drops
// nothing, while a ninth new path pushes out the oldest. Paths compare exactly, and an empty path
// changes nothing.
TEST(RecentFiles, NewestFirstRepeatsMovedUpCappedAtEight) {
  struct Case {
    const char* label;
    List before;
    std::string added;
    List after;
  };
  const Case cases[] = {
      {"intoEmpty", {}, "/a.BDT", {"/a.BDT"}},
      {"onTop", {"/a.BDT", "/b.BDT"}, "/c.TXT", {"/c.TXT", "/a.BDT", "/b.BDT"}},
      {"repeatMovedUp", {"/a", "/b", "/c"}, "/c", {"/c", "/a", "/b"}},
      {"topStaysTop", {"/a", "/b"}, "/a", {"/a", "/b"}},
      {"ninthDropsTheOldest",
       {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"},
       "/9",
       {"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
      {"repeatInAFullListDropsNothing",
       {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"},
       "/8",
       {"/8", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
      // Paths are the system's: case matters.
      {"caseMatters", {"/a.BDT"}, "/a.bdt", {"/a.bdt", "/a.BDT"}},
      {"emptyPathIgnored", {"/a"}, "", {"/a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WithRecentFile(c.before, c.added), c.after) << c.label;
}

// Removing a path that is not listed returns the list unchanged.
TEST(RecentFiles, AFileThatIsGoneLeavesTheList) {
  EXPECT_EQ(WithoutRecentFile({"/a", "/b", "/c"}, "/b"), (List{"/a", "/c"}));
  EXPECT_EQ(WithoutRecentFile({"/a"}, "/x"), (List{"/a"}));
}

// Tidying drops empty entries and later duplicates, keeping first positions, then cuts to eight.
// Nine distinct paths remain here, so /i goes.
TEST(RecentFiles, AStoredListIsPutIntoShape) {
  EXPECT_EQ(TidyRecentFiles({"/a", "", "/b", "/a", "/c", "/d", "/e", "/f", "/g", "/h", "/i"}),
            (List{"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"}));
}

}  // namespace

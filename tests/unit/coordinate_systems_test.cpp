// The coordinate-system chooser's list: its order in each edition and its search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/coordinate_systems.h"

namespace {

std::vector<std::string> Codes(const std::vector<CoordinateSystemInfo>& systems) {
  std::vector<std::string> codes;
  for (const CoordinateSystemInfo& s : systems) codes.push_back(s.Code);
  return codes;
}

// A hand-made catalogue in no particular order: systems around the CGCS2000 range, one of each
// CGCS2000 kind, a long code number, and other authorities.
const std::vector<CoordinateSystemInfo> kSystems{
    {"ESRI:102100", "WGS 1984 Web Mercator Auxiliary Sphere"},
    {"EPSG:32650", "WGS 84 / UTM zone 50N"},
    {"EPSG:4547", "CGCS2000 / 3-degree Gauss-Kruger CM 114E"},
    {"EPSG:10000", "a system numbered above 9999"},
    {"EPSG:4490", "a system just below the CGCS2000 range"},
    {"EPSG:4491", "CGCS2000 / Gauss-Kruger zone 13"},
    {"EPSG:4555", "a system just above the CGCS2000 range"},
    {"EPSG:4513", "CGCS2000 / 3-degree Gauss-Kruger zone 25"},
    {"EPSG:4512", "CGCS2000 / Gauss-Kruger CM 135E"},
    {"EPSG:2000", "Anguilla 1957 / British West Indies Grid"},
    {"IGNF:LAMB93", "RGF93 Lambert 93"},
    {"EPSG:4554", "CGCS2000 / 3-degree Gauss-Kruger CM 135E"},
    {"EPSG:4502", "CGCS2000 / Gauss-Kruger CM 75E"},
    {"EPSG:4534", "CGCS2000 / 3-degree Gauss-Kruger CM 75E"},
    {"EPSG:4533", "CGCS2000 / 3-degree Gauss-Kruger zone 45"},
    {"EPSG:4501", "CGCS2000 / Gauss-Kruger zone 23"},
};

TEST(CoordinateSystemOrder, ChineseEditionListsTheCgcs2000ZonesFirst) {
  const std::vector<std::string> expected{
      // 3-degree zones, then 3-degree central meridians
      "EPSG:4513", "EPSG:4533", "EPSG:4534", "EPSG:4547", "EPSG:4554",
      // 6-degree zones, then 6-degree central meridians
      "EPSG:4491", "EPSG:4501", "EPSG:4502", "EPSG:4512",
      // EPSG by number, then the other authorities
      "EPSG:2000", "EPSG:4490", "EPSG:4555", "EPSG:10000", "EPSG:32650", "ESRI:102100",
      "IGNF:LAMB93"};
  EXPECT_EQ(Codes(OrderCoordinateSystems(EditionProfileFor(EditionId::Chinese), kSystems)),
            expected);
}

TEST(CoordinateSystemOrder, EnglishEditionsListByAuthorityAndNumber) {
  const std::vector<std::string> expected{"EPSG:2000",  "EPSG:4490",  "EPSG:4491",   "EPSG:4501",
                                          "EPSG:4502",  "EPSG:4512",  "EPSG:4513",   "EPSG:4533",
                                          "EPSG:4534",  "EPSG:4547",  "EPSG:4554",   "EPSG:4555",
                                          "EPSG:10000", "EPSG:32650", "ESRI:102100", "IGNF:LAMB93"};
  for (EditionId edition : {EditionId::English, EditionId::EarlyEnglish})
    EXPECT_EQ(Codes(OrderCoordinateSystems(EditionProfileFor(edition), kSystems)), expected);
}

TEST(CoordinateSystemOrder, KeepsEveryNameWithItsCode) {
  const std::vector<CoordinateSystemInfo> ordered =
      OrderCoordinateSystems(EditionProfileFor(EditionId::Chinese), kSystems);
  ASSERT_EQ(ordered.size(), kSystems.size());
  EXPECT_EQ(ordered[3].Name, "CGCS2000 / 3-degree Gauss-Kruger CM 114E");
  EXPECT_EQ(ordered.back().Name, "RGF93 Lambert 93");
}

TEST(CoordinateSystemOrder, TheCgcs2000GaussKrugerRange) {
  struct Case {
    const char* code;
    bool inside;
  };
  const Case cases[] = {{"EPSG:4490", false}, {"EPSG:4491", true},  {"EPSG:4554", true},
                        {"EPSG:4555", false}, {"epsg:4547", true},  {"ESRI:4547", false},
                        {"4547", false},      {"EPSG:45x7", false}, {"EPSG:", false},
                        {"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsCgcs2000GaussKruger(c.code), c.inside) << c.code;
}

TEST(CoordinateSystemNames, TheChineseEditionNamesTheCgcs2000ZonesAsSurveyorsDo) {
  // Zones and central meridians worked out by hand: 3-degree zone n lies on 3n degrees east,
  // 6-degree zone n on 6n-3; the runs of codes start at zone 25 (75°E) and zone 13 (75°E).
  struct Case {
    const char* code;
    const char* expected;  // after the catalogue's name
  };
  const Case cases[] = {
      {"EPSG:4491", "（6度带第13带，中央经线75°E，东坐标含带号）"},
      {"EPSG:4501", "（6度带第23带，中央经线135°E，东坐标含带号）"},
      {"EPSG:4502", "（6度带，中央经线75°E，东坐标不含带号）"},
      {"EPSG:4512", "（6度带，中央经线135°E，东坐标不含带号）"},
      {"EPSG:4513", "（3度带第25带，中央经线75°E，东坐标含带号）"},
      {"EPSG:4526", "（3度带第38带，中央经线114°E，东坐标含带号）"},
      {"EPSG:4533", "（3度带第45带，中央经线135°E，东坐标含带号）"},
      {"EPSG:4534", "（3度带，中央经线75°E，东坐标不含带号）"},
      {"EPSG:4547", "（3度带，中央经线114°E，东坐标不含带号）"},
      {"EPSG:4554", "（3度带，中央经线135°E，东坐标不含带号）"},
      {"EPSG:4490", ""},
      {"EPSG:4555", ""},
      {"EPSG:32650", ""},
  };
  for (const Case& c : cases) {
    const CoordinateSystemInfo system{c.code, "the catalogue's name"};
    EXPECT_EQ(ChooserName(EditionProfileFor(EditionId::Chinese), system),
              std::string("the catalogue's name") + c.expected)
        << c.code;
    for (EditionId edition : {EditionId::English, EditionId::EarlyEnglish})
      EXPECT_EQ(ChooserName(EditionProfileFor(edition), system), "the catalogue's name") << c.code;
  }
}

TEST(CoordinateSystemSearch, EveryWordInCodeOrNameAnyLetterCase) {
  const CoordinateSystemInfo system{"EPSG:4547", "CGCS2000 / 3-degree Gauss-Kruger CM 114E"};
  struct Case {
    const char* query;
    bool matches;
  };
  const Case cases[] = {
      {"", true},
      {"   ", true},
      {"4547", true},
      {"epsg:4547", true},
      {"cgcs2000", true},
      {"3-DEGREE", true},
      {"gauss kruger 114e", true},  // words in any order, apart in the name
      {"114e  cgcs2000", true},
      {"epsg 114E", true},  // one word in the code, one in the name
      {"45", true},         // a code as it is being typed
      {"epsg:454", true},
      {"547", false},  // digits inside the code's number are no match
      {"psg", false},
      {"4548", false},
      {"gauss 117e", false},  // every word must be found
      {"6-degree", false},
      {"Gauss-Krüger", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CoordinateSystemMatches(system, c.query), c.matches) << "'" << c.query << "'";
}

TEST(CoordinateSystemSearch, FindsNamesInChinese) {
  const CoordinateSystemInfo system{"EPSG:4547", "CGCS2000 3度带 中央经线114°E"};
  EXPECT_TRUE(CoordinateSystemMatches(system, "3度带"));
  EXPECT_TRUE(CoordinateSystemMatches(system, "中央经线 114"));
  EXPECT_FALSE(CoordinateSystemMatches(system, "6度带"));
}

TEST(CoordinateSystemSearch, ATypedCodeComesFirstThenTheOthersInListOrder) {
  const std::vector<CoordinateSystemInfo> systems{
      {"EPSG:4547", "CGCS2000 / 3-degree Gauss-Kruger CM 114E"},
      {"EPSG:4491", "CGCS2000 / Gauss-Kruger zone 13"},
      {"EPSG:2000", "Anguilla 1957 / British West Indies Grid"},
      {"EPSG:20004", "Pulkovo 1995 / Gauss-Kruger zone 4"},
  };
  // "2000" is EPSG:2000's code and part of every other code or name.
  EXPECT_EQ(MatchingCoordinateSystems(systems, "2000"), (std::vector<std::size_t>{2, 0, 1, 3}));
  EXPECT_EQ(MatchingCoordinateSystems(systems, "EPSG:2000"), (std::vector<std::size_t>{2, 3}));
  EXPECT_EQ(MatchingCoordinateSystems(systems, "gauss-kruger"),
            (std::vector<std::size_t>{0, 1, 3}));
  EXPECT_EQ(MatchingCoordinateSystems(systems, "zone 13"), (std::vector<std::size_t>{1}));
  EXPECT_EQ(MatchingCoordinateSystems(systems, ""), (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_TRUE(MatchingCoordinateSystems(systems, "mercator").empty());
}

TEST(CoordinateSystemSearch, NumbersInANameDoNotMatchInsideCodes) {
  const std::vector<CoordinateSystemInfo> systems{
      {"EPSG:32502", "WGS 72BE / UTM zone 2S"},
      {"EPSG:32650", "WGS 84 / UTM zone 50N"},
      {"EPSG:5071", "NAD83(HARN) / Conus Albers"},
  };
  EXPECT_EQ(MatchingCoordinateSystems(systems, "utm 50"), (std::vector<std::size_t>{1}));
  EXPECT_EQ(MatchingCoordinateSystems(systems, "50"), (std::vector<std::size_t>{1, 2}));
}

}  // namespace

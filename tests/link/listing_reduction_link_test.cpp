// A listing downloaded from the instrument reduces to the coordinates another maker's file of the
// same set-up gives: veltran-sim sends the station, the known point, the backsight and four
// shots as raw records, veltran-cli downloads them as a listing and imports it; the SDR33 file of
// the same observations (tests/fixtures/survey) is imported beside it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "link_test_util.h"
#include "text/bytes.h"

namespace {

struct Point {
  std::string N, E, Z;
  bool operator==(const Point&) const = default;
};

std::map<std::string, Point> Points(const std::string& jobPath) {
  std::map<std::string, Point> points;
  for (const std::string& line : SplitLines(FileText(jobPath)))
    points[TrimBytes(JobLineName(line))] = {TrimBytes(JobLineN(line)), TrimBytes(JobLineE(line)),
                                            TrimBytes(JobLineZ(line))};
  return points;
}

class ListingReduction : public ::testing::TestWithParam<EditionId> {};

TEST_P(ListingReduction, ADownloadedListingGivesWhatTheSdr33FileGives) {
  const EditionProfile& profile = EditionProfileFor(GetParam());
  const std::string dir = ScratchDir();
  const std::string listing = dir + "/site.TXT";
  {
    Sim sim(dir,
            {"--edition", profile.DirName, "send", "--records", Fixture("site-observations.rec")});
    ASSERT_FALSE(sim.Path().empty());
    const CliRun run = RunCliCommand(profile, {"download", "--port", sim.Path(), listing});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
  }
  // The raw records as the download lists them.
  const std::vector<std::string> lines = SplitLines(FileText(listing));
  for (const char* expected :
       {"STN:  S1,1.500,1000.000,2000.000,50.000,STN", "PT:   B1,1100.000,2100.000,50.000",
        "BKB:  B1,1.500,45.0000,0.0000", "DIST: P4,1.300,270.0000,95.3000,80.000"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;

  const CliRun fromListing =
      RunCliCommand(profile, {"import", "--format", "auto", listing, dir + "/from-listing.BDT"});
  ASSERT_EQ(fromListing.Code, 0) << fromListing.Err;
  EXPECT_NE(fromListing.Err.find("listing: "), std::string::npos) << fromListing.Err;
  const CliRun fromSdr33 = RunCliCommand(
      profile, {"import", "--format", "sdr33", std::string(VELTRAN_FIXTURES) + "/survey/site.sdr",
                dir + "/from-sdr33.BDT"});
  ASSERT_EQ(fromSdr33.Code, 0) << fromSdr33.Err;

  const std::map<std::string, Point> reduced = Points(dir + "/from-listing.BDT");
  EXPECT_EQ(reduced, Points(dir + "/from-sdr33.BDT"));
  // And those are the coordinates worked by hand.
  ASSERT_EQ(reduced.size(), 6u);
  EXPECT_EQ(reduced.at("P1"), (Point{"1070.711", "2070.711", "50.000"}));
  EXPECT_EQ(reduced.at("P2"), (Point{"929.289", "2070.711", "50.000"}));
  EXPECT_EQ(reduced.at("P3"), (Point{"964.779", "1964.779", "53.858"}));
  EXPECT_EQ(reduced.at("P4"), (Point{"1056.308", "1943.692", "42.532"}));
}

// The editions whose instruments send raw records.
INSTANTIATE_TEST_SUITE_P(Link, ListingReduction,
                         ::testing::Values(EditionId::Chinese, EditionId::English),
                         [](const auto& info) {
                           return info.param == EditionId::Chinese ? "Chinese" : "English";
                         });

}  // namespace

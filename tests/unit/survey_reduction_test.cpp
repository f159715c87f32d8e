// The reduction engine on worked set-ups: every expected coordinate below is worked out by hand
// from the textbook formulas, HD = SD·sin Z, dH = SD·cos Z + hi − ht, N = N0 + HD·cos az,
// E = E0 + HD·sin az, with az = HA + orientation correction.
#include <gtest/gtest.h>

#include <cmath>

#include "survey/reduction_engine.h"
#include "survey/survey_units.h"
#include "text/bytes.h"

namespace {

const EditionProfile& English() { return EditionProfileFor(EditionId::English); }
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }

double Deg(double degrees, double minutes = 0, double seconds = 0) {
  return DegreesToRadians(degrees + minutes / 60 + seconds / 3600);
}

SurveyRecord Station(std::size_t line, const char* name, Coordinates at, double hi,
                     const char* backsight = "", std::optional<double> azimuth = std::nullopt,
                     std::optional<double> circle = std::nullopt) {
  StationSetup s;
  s.Name = name;
  s.Position = at;
  s.InstrumentHeight = hi;
  s.BacksightName = backsight;
  s.BacksightAzimuth = azimuth;
  s.BacksightCircle = circle;
  return {line, s};
}

SurveyRecord UnplacedStation(std::size_t line, const char* name) {
  StationSetup s;
  s.Name = name;
  return {line, s};
}

Pointing Aim(const char* name, double ha, std::optional<double> zenith, std::optional<double> slope,
             double ht, const char* code = "") {
  return {name, code, ha, zenith, slope, ht};
}

SurveyRecord Shot(std::size_t line, Pointing aim) { return {line, Sideshot{std::move(aim)}}; }

SurveyRecord Back(std::size_t line, Pointing aim) {
  return {line, BacksightObservation{std::move(aim), std::nullopt}};
}

SurveyRecord Point(std::size_t line, const char* name, Coordinates at,
                   CoordinateSource source = CoordinateSource::Given) {
  return {line, StatedPoint{name, "", at, source}};
}

ReductionResult Reduce(const std::vector<SurveyRecord>& records, bool feet = false,
                       const EditionProfile& edition = English()) {
  ReductionOptions options;
  options.Edition = &edition;
  options.Feet = feet;
  ReductionEngine engine(options);
  for (const SurveyRecord& r : records) engine.Take(r);
  return engine.Finish();
}

const Coordinates kS1{1000, 2000, 50};

struct WorkedSetUp {
  const char* label;
  std::vector<SurveyRecord> records;
  bool feet;
  std::vector<JobLine> points;
  std::vector<const char*> reportHas;
};

// Station S1 at N 1000, E 2000, Z 50 with hi 1.5 unless a row says otherwise.
const WorkedSetUp kWorkedSetUps[] = {
    {"QuarterCircleAzimuthsWithoutBacksight",
     // Z 90°, SD 100: HD 100, dH 0; the circle readings are the azimuths.
     {Station(1, "S1", kS1, 1.5), Shot(2, Aim("N", Deg(0), Deg(90), 100, 1.5)),
      Shot(3, Aim("E", Deg(90), Deg(90), 100, 1.5)), Shot(4, Aim("S", Deg(180), Deg(90), 100, 1.5)),
      Shot(5, Aim("W", Deg(270), Deg(90), 100, 1.5))},
     false,
     {MakeJobLine("S1", "", "1000.000", "2000.000", "50.000"),
      MakeJobLine("N", "", "1100.000", "2000.000", "50.000"),
      MakeJobLine("E", "", "1000.000", "2100.000", "50.000"),
      MakeJobLine("S", "", "900.000", "2000.000", "50.000"),
      MakeJobLine("W", "", "1000.000", "1900.000", "50.000")},
     {"No known backsight: horizontal angles taken as azimuths"}},
    {"BacksightAtKnownPointTurnsEveryQuadrant",
     // B at N 1000, E 2100 lies at azimuth 90°; read 30° on it, so the correction is 60°.
     // HA 30, 120, 210, 300 give azimuths 90, 180, 270, 0; SD 50 level.
     // The backsight's SD 100.002 at Z 90 gives HD 100.002 against 100.000: residual +0.002;
     // its height 50 + 0 + 1.5 − 1.5 = 50 against 50: 0.000.
     {Point(1, "B", {1000, 2100, 50}), Station(2, "S1", kS1, 1.5, "B"),
      Back(3, Aim("", Deg(30), Deg(90), 100.002, 1.5)),
      Shot(4, Aim("P1", Deg(30), Deg(90), 50, 1.5)), Shot(5, Aim("P2", Deg(120), Deg(90), 50, 1.5)),
      Shot(6, Aim("P3", Deg(210), Deg(90), 50, 1.5)),
      Shot(7, Aim("P4", Deg(300), Deg(90), 50, 1.5))},
     false,
     {MakeJobLine("B", "", "1000.000", "2100.000", "50.000"),
      MakeJobLine("S1", "", "1000.000", "2000.000", "50.000"),
      MakeJobLine("P1", "", "1000.000", "2050.000", "50.000"),
      MakeJobLine("P2", "", "950.000", "2000.000", "50.000"),
      MakeJobLine("P3", "", "1000.000", "1950.000", "50.000"),
      MakeJobLine("P4", "", "1050.000", "2000.000", "50.000")},
     {"Oriented on backsight B: azimuth 90", "correction 60",
      "Backsight residual (line 3): horizontal distance 0.002, height 0.000"}},
    {"FaceTwoTurnedToFaceOneAndMeaned",
     // Face I: HA 45°, Z 80°; face II of it: HA 225°, Z 280°. SD 100, hi 1.5, ht 2.0:
     // HD = 100·sin 80° = 98.480775, dH = 100·cos 80° + 1.5 − 2.0 = 17.364818 − 0.5 = 16.864818;
     // N = E − 1000 = 98.480775·cos 45° = 69.636424: N 1069.636, E 2069.636, Z 66.865.
     {Station(1, "S1", kS1, 1.5), Shot(2, Aim("P", Deg(45), Deg(80), 100, 2.0)),
      Shot(3, Aim("P", Deg(225), Deg(280), 100, 2.0))},
     false,
     {MakeJobLine("S1", "", "1000.000", "2000.000", "50.000"),
      MakeJobLine("P", "", "1069.636", "2069.636", "66.865")},
     {"P (lines 2, 3): mean of 2 observations, spread N 0.000  E 0.000  Z 0.000"}},
    {"FeetOutAndGonAngles",
     // S at 1000 ft, 2000 ft, 100 ft (304.8 m, 609.6 m, 30.48 m); HA 100 gon = 90°, Z 100 gon,
     // SD 100 ft = 30.48 m: 100 ft east of the station.
     {Station(1, "S", {304.8, 609.6, 30.48}, 0.5),
      Shot(2, Aim("P", GonToRadians(100), GonToRadians(100), 30.48, 0.5))},
     true,
     {MakeJobLine("S", "", "1000.000", "2000.000", "100.000"),
      MakeJobLine("P", "", "1000.000", "2100.000", "100.000")},
     {"Coordinates in feet"}},
    {"NegativeHeightDifference",
     // Z 100°, SD 200, hi 1.5, ht 2.0: HD = 200·sin 100° = 196.961551,
     // dH = 200·cos 100° − 0.5 = −34.729636 − 0.5 = −35.229636: N 1196.962, Z 14.770.
     {Station(1, "S1", kS1, 1.5), Shot(2, Aim("LOW", Deg(0), Deg(100), 200, 2.0))},
     false,
     {MakeJobLine("S1", "", "1000.000", "2000.000", "50.000"),
      MakeJobLine("LOW", "", "1196.962", "2000.000", "14.770")},
     {}},
    {"AzimuthEnteredAtSetUp",
     // Backsight B unknown, azimuth 45° entered, circle 0 on it: correction 45°;
     // HA 45° then points due east, 10 m level.
     {Station(1, "S1", kS1, 1.5, "B", Deg(45), Deg(0)),
      Shot(2, Aim("P", Deg(45), Deg(90), 10, 1.5))},
     false,
     {MakeJobLine("S1", "", "1000.000", "2000.000", "50.000"),
      MakeJobLine("P", "", "1000.000", "2010.000", "50.000")},
     {"Oriented on backsight B: azimuth 45", "entered at set-up"}},
    {"FirstKnownPointOrientsWithoutBacksight",
     // K due north (azimuth 0) read at HA 270°: correction 90°; HA 0° then points east.
     {Point(1, "K", {1100, 2000, 50}), Station(2, "S1", kS1, 1.5),
      Shot(3, Aim("K", Deg(270), std::nullopt, std::nullopt, 0)),
      Shot(4, Aim("P", Deg(0), Deg(90), 20, 1.5))},
     false,
     {MakeJobLine("K", "", "1100.000", "2000.000", "50.000"),
      MakeJobLine("S1", "", "1000.000", "2000.000", "50.000"),
      MakeJobLine("P", "", "1000.000", "2020.000", "50.000")},
     {"Oriented on K, the first known point observed: azimuth 0", "correction 90"}},
    {"InstrumentCoordinatesKeptAndTheDifferenceReported",
     // The reduction gives N 1100.000; the instrument said 1100.012: 12 mm apart, kept.
     {Station(1, "S1", kS1, 1.5), Shot(2, Aim("P", Deg(0), Deg(90), 100, 1.5)),
      Point(2, "P", {1100.012, 2000, 50}, CoordinateSource::Instrument)},
     false,
     {MakeJobLine("S1", "", "1000.000", "2000.000", "50.000"),
      MakeJobLine("P", "", "1100.012", "2000.000", "50.000")},
     {"P (line 2): coordinates from the file kept, the reduction differs by N -0.012  E 0.000  "
      "Z 0.000"}},
    {"TraverseStationComputedFromTheStationBefore",
     // S2 is shot from S1 (100 m north) and then occupied; its backsight S1 lies at azimuth
     // 180°, read at 0°: correction 180°, so HA 90° from S2 points west.
     {Station(1, "S1", kS1, 1.5), Shot(2, Aim("S2", Deg(0), Deg(90), 100, 1.5)),
      UnplacedStation(3, "S2"), Back(4, Aim("S1", Deg(0), std::nullopt, std::nullopt, 0)),
      Shot(5, Aim("P", Deg(90), Deg(90), 10, 0))},
     false,
     {MakeJobLine("S1", "", "1000.000", "2000.000", "50.000"),
      MakeJobLine("S2", "", "1100.000", "2000.000", "50.000"),
      MakeJobLine("P", "", "1100.000", "1990.000", "50.000")},
     {"Oriented on backsight S1: azimuth 180"}},
    {"StationUsesItsSetUpWhereItsPointWasKnownOtherwise",
     // S1 was stated 20 mm further north; the first statement stays in the job, but the
     // observations from the set-up start at the set-up's N 1000.
     {Point(1, "S1", {1000.020, 2000, 50}), Station(2, "S1", kS1, 1.5),
      Shot(3, Aim("P", Deg(0), Deg(90), 10, 1.5))},
     false,
     {MakeJobLine("S1", "", "1000.020", "2000.000", "50.000"),
      MakeJobLine("P", "", "1010.000", "2000.000", "50.000")},
     {"Station S1 (line 2) differs from its point known before by N -0.020  E 0.000  Z 0.000"}},
    {"PointComputedAgainFromALaterStationKeepsTheFirst",
     // P from S1: 10 m north, N 1010, E 2000. S2 (N 1000, E 2010), oriented by an azimuth 0°
     // entered on circle reading 0°, shoots it 10 m at HA 315°.
     {Station(1, "S1", kS1, 1.5), Shot(2, Aim("P", Deg(0), Deg(90), 10, 1.5)),
      Station(3, "S2", {1000, 2010, 50}, 1.5, "", Deg(0), Deg(0)),
      Shot(4, Aim("P", Deg(315), Deg(90), 10, 1.5))},
     false,
     {MakeJobLine("S1", "", "1000.000", "2000.000", "50.000"),
      MakeJobLine("P", "", "1010.000", "2000.000", "50.000"),
      MakeJobLine("S2", "", "1000.000", "2010.000", "50.000")},
     // From S2: N = 1000 + 10·cos 315° = 1007.071, E = 2010 − 7.071 = 2002.929;
     // less the first (1010, 2000): N −2.929, E +2.929.
     {"P (line 4): computed before from station S1 and kept, this one differs by N -2.929  E "
      "2.929  Z 0.000"}},
};

class WorkedSetUps : public testing::TestWithParam<WorkedSetUp> {};

TEST_P(WorkedSetUps, ReduceToTheHandWorkedCoordinates) {
  const WorkedSetUp& c = GetParam();
  const ReductionResult r = Reduce(c.records, c.feet);
  EXPECT_EQ(r.Points, c.points) << r.Report;
  for (const char* text : c.reportHas) EXPECT_NE(r.Report.find(text), std::string::npos) << text;
  EXPECT_EQ(r.Summary.Skipped, 0) << r.Report;
  EXPECT_EQ(r.Summary.Used + r.Summary.Skipped, r.Summary.Records);
}

INSTANTIATE_TEST_SUITE_P(Survey, WorkedSetUps, testing::ValuesIn(kWorkedSetUps),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(SurveyReduction, SkippedRecordsAreReportedByLineAndTheRestGoesOn) {
  const ReductionResult r = Reduce({
      Shot(1, Aim("EARLY", Deg(0), Deg(90), 10, 0)),
      UnplacedStation(2, "NOWHERE"),
      Shot(3, Aim("LOST", Deg(0), Deg(90), 10, 0)),
      Station(4, "S1", kS1, 1.5),
      Shot(5, Aim("NODIST", Deg(0), Deg(90), std::nullopt, 0)),
      {6, UnreadableLine{SurveyText::NotANumber, "1O0.000"}},
      Shot(7, Aim("", Deg(0), Deg(90), 10, 0)),
      Shot(8, Aim("FAR", Deg(0), Deg(90), 2e7, 1.5)),
      Shot(9, Aim("OK", Deg(0), Deg(90), 10, 1.5)),
  });
  EXPECT_EQ(r.Points,
            (std::vector<JobLine>{MakeJobLine("S1", "", "1000.000", "2000.000", "50.000"),
                                  MakeJobLine("OK", "", "1010.000", "2000.000", "50.000")}));
  for (const char* text :
       {"  line 1: observation of EARLY before any station",
        "  line 2: station NOWHERE has no coordinates",
        "  line 3: station NOWHERE has no coordinates",
        "  line 5: observation of NODIST has no distance", "  line 6: not a number: 1O0.000",
        "  line 7: no point name", "  line 8: coordinates of FAR out of range",
        "stations: 1, points computed: 1, taken as given: 1, records skipped: 7"})
    EXPECT_NE(r.Report.find(text), std::string::npos) << text << "\n" << r.Report;
  EXPECT_EQ(r.Summary.Skipped, 7);
  ASSERT_EQ(r.Skipped.size(), 7u);
  EXPECT_EQ(r.Skipped[0].Line, 1u);
  EXPECT_EQ(r.Summary.Used + r.Summary.Skipped, r.Summary.Records);
}

TEST(SurveyReduction, ReportSaysNoCurvatureOrRefractionInTheEditionsLanguage) {
  const std::vector<SurveyRecord> records = {Station(1, "S1", kS1, 1.5)};
  EXPECT_NE(Reduce(records).Report.find("No earth curvature or refraction correction is applied."),
            std::string::npos);
  const std::string chinese = Reduce(records, false, Chinese()).Report;
  EXPECT_NE(chinese.find(Utf8ToGbk("未加地球曲率和大气折光改正。")), std::string::npos);
  ReductionOptions screen;
  screen.Edition = &Chinese();
  screen.ReportUtf8 = true;
  ReductionEngine engine(screen);
  engine.Take(Station(1, "S1", kS1, 1.5));
  EXPECT_NE(engine.Finish().Report.find("未加地球曲率和大气折光改正。"), std::string::npos);
}

TEST(SurveyReduction, NamesAreCutToTheJobLinesEightBytesWithoutSplittingACharacter) {
  // "测站点号" is eight GBK bytes; with "AB" before it the last character would be split.
  const std::string gbk = Utf8ToGbk("AB测站点号");
  const ReductionResult r =
      Reduce({Station(1, "S1", kS1, 1.5), Shot(2, Aim(gbk.c_str(), Deg(0), Deg(90), 10, 1.5))});
  ASSERT_EQ(r.Points.size(), 2u);
  EXPECT_EQ(JobLineName(r.Points[1]), Utf8ToGbk("AB测站点"));
}

TEST(SurveyReduction, CodesOfEveryPointingAreCutLikeNames) {
  // An unknown backsight measured with a distance becomes a point, and keeps its code short.
  const ReductionResult r = Reduce(
      {Station(1, "S1", kS1, 1.5, "B"), Back(2, Aim("B", Deg(0), Deg(90), 10, 1.5, "BACKSIGHT1"))});
  ASSERT_EQ(r.Points.size(), 2u);
  EXPECT_EQ(r.Points[1], MakeJobLine("B", "BACKSIGH", "1010.000", "2000.000", "50.000"));
}

TEST(SurveyReduction, NamesThatAreOneOnceCutAreOnePoint) {
  // "P2" followed by blanks and more is P2 in an eight-column name: both shots are one point.
  const ReductionResult r =
      Reduce({Station(1, "S1", kS1, 1.5), Shot(2, Aim("P2      X", Deg(0), Deg(90), 10, 1.5)),
              Shot(3, Aim("P2", Deg(0), Deg(90), 10, 1.5))});
  EXPECT_EQ(r.Points,
            (std::vector<JobLine>{MakeJobLine("S1", "", "1000.000", "2000.000", "50.000"),
                                  MakeJobLine("P2", "", "1010.000", "2000.000", "50.000")}));
}

TEST(SurveyReduction, SkippedRecordsPastTheListAreCounted) {
  std::vector<SurveyRecord> records;
  for (std::size_t i = 1; i <= kListedSkippedRecords + 5; ++i)
    records.push_back({i, UnreadableLine{SurveyText::NotARecord, ""}});
  const ReductionResult r = Reduce(records);
  EXPECT_EQ(r.Skipped.size(), kListedSkippedRecords);
  EXPECT_NE(r.Report.find("  5 more skipped records not listed"), std::string::npos);
}

TEST(SurveyUnits, ConversionsAtTheReadersEdge) {
  struct Case {
    const char* label;
    double got;
    double want;
  };
  const Case cases[] = {
      // 123°45'30" = 123 + 45/60 + 30/3600 = 123.758333°
      {"dms", DmsToDegrees(123.4530), 123.7583333333},
      {"dmsNegative", DmsToDegrees(-0.3015), -(30.0 / 60 + 15.0 / 3600)},
      {"gon", GonToRadians(100), kPi / 2},
      {"nato mil", MilToRadians(1600, 6400), kPi / 2},
      {"chinese mil", MilToRadians(1500, 6000), kPi / 2},
      {"decimal degrees", AngleToRadians(45, AngleUnit::DecimalDegrees), kPi / 4},
      {"international foot", LengthToMetres(10, LengthUnit::InternationalFoot), 3.048},
      // 10000 ft · 1200/3937 m = 12 000 000/3937 m = 3048 m + 24/3937 m
      {"us survey foot", LengthToMetres(10000, LengthUnit::UsSurveyFoot), 3048.006096012192},
      {"normalize", NormalizeRadians(-kPi / 2), 3 * kPi / 2},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-9) << c.label;
  EXPECT_EQ(FormatDmsGbk(Deg(45, 30, 15)), Utf8ToGbk("45°30′15″"));
  EXPECT_EQ(FormatDmsGbk(Deg(359, 59, 59.6)), Utf8ToGbk("360°00′00″"));
}

}  // namespace

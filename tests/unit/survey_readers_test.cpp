// Each reader on a hand-made file of its format, written from the maker's description: station
// S1 (N 1000, E 2000, Z 50, hi 1.5), backsight B1 on a known point, and one sideshot in each
// quadrant. Worked by hand once for all of them (HD = SD·sin Z, dH = SD·cos Z + hi − ht):
//   B1 at N 1100, E 2100 lies at azimuth 45°; the circle reads 0° on it, so the correction is 45°.
//   P1 HA   0° Z 90°     SD 100 ht 1.5: az  45°, HD 100: N 1070.711 E 2070.711 Z 50.000
//   P2 HA  90° Z 90°     SD 100 ht 1.5: az 135°, HD 100: N  929.289 E 2070.711 Z 50.000
//   P3 HA 180° Z 85°     SD  50 ht 2.0: az 225°, HD 50·0.9961947 = 49.809735,
//      dH 50·0.0871557 − 0.5 = 3.857787:                  N  964.779 E 1964.779 Z 53.858
//   P4 HA 270° Z 95°30'  SD  80 ht 1.3: az 315°, HD 80·0.9953962 = 79.631696,
//      dH 80·(−0.0958458) + 0.2 = −7.467660:              N 1056.308 E 1943.692 Z 42.532
// (HD·cos 45° = HD·0.7071068.) Files in feet carry the same numbers in feet and are read with
// feet asked for, so the table is the same; files in gon carry 100 gon for 90°, 94.4444 gon for
// 85° and 106.1111 gon for 95°30', which move no point by 0.1 mm.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "link/observation_listing.h"
#include "survey/observation_reduction.h"
#include "text/bytes.h"
#include "text/numbers.h"

namespace {

// Edition profiles; the edition decides how listing lines are written and read, and the report's
// language.
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }
const EditionProfile& Early() { return EditionProfileFor(EditionId::EarlyEnglish); }

// The hand-worked coordinates keyed by point name. Every point a reader puts into a job must match
// its entry here within a millimetre.
const std::map<std::string, Coordinates> kWorked = {
    {"S1", {1000.000, 2000.000, 50.000}}, {"B1", {1100.000, 2100.000, 50.000}},
    {"P1", {1070.711, 2070.711, 50.000}}, {"P2", {929.289, 2070.711, 50.000}},
    {"P3", {964.779, 1964.779, 53.858}},  {"P4", {1056.308, 1943.692, 42.532}},
};

// Joins the lines with CRLF endings, as every sample file here uses.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// An SDR33 record: its four characters, then every field in 16 columns.
std::string Sdr(const char* id, std::initializer_list<const char*> fields) {
  // resize also cuts a longer field to 16 columns, so field k always starts at column 5 + 16k.
  std::string line = id;
  for (const char* field : fields) {
    std::string f = field;
    f.resize(16, ' ');
    line += f;
  }
  return line;
}

// Column 41 angle unit, 42 distance unit, 43 pressure, 44 temperature, 45 coordinate order.
std::string SdrHeader(const char* units) {
  // 24 characters of name and version, then 16 of date and time, so the unit codes start at column
  // 41.
  std::string line = "00NMSDR33 V04-01    0000";
  line += "01-Jan-24 10:00 ";
  return line + units;
}

// Degrees as ddd.mmss, metres, NEZ. 07TP gives the backsight azimuth 45° with the circle at 0.
// Each 03NM sets the target height for the 09F1 shots after it (from, to, SD, zenith, HA, code).
// The first shot reaches B1 at 141.421, which is 100·√2.
const std::string kSdr33 = Lines({
    SdrHeader("111111"),
    Sdr("02TP", {"S1", "1000.000", "2000.000", "50.000", "1.500", "STN"}),
    Sdr("08KI", {"B1", "1100.000", "2100.000", "50.000", "BS"}),
    Sdr("03NM", {"1.500"}),
    Sdr("07TP", {"S1", "B1", "45.0000", "0.0000"}),
    Sdr("09F1", {"S1", "B1", "141.421", "90.0000", "0.0000", ""}),
    Sdr("09F1", {"S1", "P1", "100.000", "90.0000", "0.0000", "TREE"}),
    Sdr("09F1", {"S1", "P2", "100.000", "90.0000", "90.0000", ""}),
    Sdr("03NM", {"2.000"}),
    Sdr("09F1", {"S1", "P3", "50.000", "85.0000", "180.0000", ""}),
    Sdr("03NM", {"1.300"}),
    Sdr("09F1", {"S1", "P4", "80.000", "95.3000", "270.0000", ""}),
});

// Gon (2) and feet (2), northing and easting swapped (ENZ, 2).
const std::string kSdr33GonFeetEnz = Lines({
    SdrHeader("221121"),
    Sdr("02TP", {"S1", "2000.000", "1000.000", "50.000", "1.500", "STN"}),
    Sdr("08KI", {"B1", "2100.000", "1100.000", "50.000", "BS"}),
    Sdr("03NM", {"1.500"}),
    Sdr("07TP", {"S1", "B1", "50.0000", "0.0000"}),
    Sdr("09F1", {"S1", "P1", "100.000", "100.0000", "0.0000", "TREE"}),
    Sdr("09F1", {"S1", "P2", "100.000", "100.0000", "100.0000", ""}),
    Sdr("03NM", {"2.000"}),
    Sdr("09F1", {"S1", "P3", "50.000", "94.4444", "200.0000", ""}),
    Sdr("03NM", {"1.300"}),
    Sdr("09F2", {"S1", "P4", "80.000", "293.8889", "100.0000", ""}),
});

// GSI-16: station words 84-86 and 88, B1 by its coordinates (81-83), then the pointings; gon
// (unit 2 in the sixth character) and metres to the millimetre (unit 0). No backsight record:
// the first known point observed, B1, orients the station.
const std::string kGsi16 = Lines({
    "*110001+00000000000000S1 84..10+0000000002000000 85..10+0000000001000000 "
    "86..10+0000000000050000 88..10+0000000000001500 ",
    "*110002+00000000000000B1 81..10+0000000002100000 82..10+0000000001100000 "
    "83..10+0000000000050000 ",
    "*110003+00000000000000B1 21.102+0000000000000000 22.102+0000000010000000 "
    "31..00+0000000000141421 87..10+0000000000001500 ",
    "*410004+000000000000TREE ",
    "*110005+00000000000000P1 21.102+0000000000000000 22.102+0000000010000000 "
    "31..00+0000000000100000 ",
    "*110006+00000000000000P2 21.102+0000000010000000 22.102+0000000010000000 "
    "31..00+0000000000100000 ",
    "*110007+00000000000000P3 21.102+0000000020000000 22.102+0000000009444444 "
    "31..00+0000000000050000 87..10+0000000000002000 ",
    "*110008+00000000000000P4 21.102+0000000030000000 22.102+0000000010611111 "
    "31..00+0000000000080000 87..10+0000000000001300 ",
});

// GSI-8 in feet (unit 1) and degrees-minutes-seconds written DDDMMSSS (unit 4).
const std::string kGsi8 = Lines({
    "110001+000000S1 84..11+02000000 85..11+01000000 86..11+00050000 88..11+00001500 ",
    "110002+000000B1 81..11+02100000 82..11+01100000 83..11+00050000 ",
    "110003+000000B1 21.104+00000000 22.104+09000000 31..01+00141421 87..11+00001500 ",
    "110005+000000P1 21.104+00000000 22.104+09000000 31..01+00100000 ",
    "110006+000000P2 21.104+09000000 22.104+09000000 31..01+00100000 ",
    "110007+000000P3 21.104+18000000 22.104+08500000 31..01+00050000 87..11+00002000 ",
    "110008+000000P4 21.104+27000000 22.104+09530000 31..01+00080000 87..11+00001300 ",
});

// RW5 in feet (UN0) and ddd.mmss (AU0).
const std::string kRw5 = Lines({
    "JB,NMTEST,DT01-02-2024,TM10:00:00",
    "MO,AD0,UN0,SF1.00000000,EC0,EO0.0,AU0",
    "SP,PNS1,N 1000.000,E 2000.000,EL50.000,--STN",
    "SP,PNB1,N 1100.000,E 2100.000,EL50.000,--BS",
    "OC,OPS1,N 1000.000,E 2000.000,EL50.000,--STN",
    "BK,OPS1,BPB1,BS45.0000,BC0.0000",
    "LS,HI1.500,HR1.500",
    "SS,OPS1,FPP1,AR0.0000,ZE90.0000,SD100.000,--TREE",
    "SS,OPS1,FPP2,AR90.0000,ZE90.0000,SD100.000",
    "LS,HR2.000",
    "SS,OPS1,FPP3,AR180.0000,ZE85.0000,SD50.000",
    "LS,HR1.300",
    "SS,OPS1,FPP4,AR270.0000,ZE95.3000,SD80.000",
});

// Nikon RAW in metres and gon; P1 once more on face II (HA 200, V 300 gon), which means it.
const std::string kNikonRaw = Lines({
    "CO,Nikon RAW data format V2.00",
    "CO,Dist Units: Metres",
    "CO,Angle Units: Gons",
    "CO,Zero VA: Zenith",
    "CO,Coord Order: NEZ",
    "MP,S1,,1000.000,2000.000,50.000,STN",
    "UP,B1,,1100.000,2100.000,50.000,BS",
    "ST,S1,,B1,,1.500,50.0000,0.0000",
    "F1,B1,1.500,141.421,0.0000,100.0000,10:00:00",
    "SS,P1,1.500,100.000,0.0000,100.0000,10:01:00,TREE",
    "SS,P1,1.500,100.000,200.0000,300.0000,10:01:30,TREE",
    "SS,P2,1.500,100.000,100.0000,100.0000,10:02:00",
    "SS,P3,2.000,50.000,200.0000,94.4444,10:03:00",
    "SS,P4,1.300,80.000,300.0000,106.1111,10:04:00",
});

// UNITS M,D means metres and degrees. Each SS, BS or FS line names a point and its target height,
// and the SD line after it carries HA, zenith angle and slope distance. The XYZ lines after STN
// and BKB hold the station's and backsight's coordinates.
const std::string kGts7 = Lines({
    "GTS-7",
    "UNITS M,D",
    "STN S1,1.500,STN",
    "XYZ 1000.000,2000.000,50.000",
    "BKB B1,45.0000,0.0000",
    "XYZ 1100.000,2100.000,50.000",
    "BS B1,1.500",
    "SD 0.0000,90.0000,141.421",
    "SS P1,1.500,TREE",
    "SD 0.0000,90.0000,100.000",
    "SS P2,1.500",
    "SD 90.0000,90.0000,100.000",
    "FS P3,2.000",
    "SD 180.0000,85.0000,50.000",
    "SS P4,1.300",
    "SD 270.0000,95.3000,80.000",
});

// The raw record lines a download writes: the BKB line names the backsight, its target height,
// azimuth and circle reading; DIST gives HA, zenith angle and slope distance.
const std::string kRawListing = Lines({
    "STN:  S1,1.500,1000.000,2000.000,50.000,STN",
    "PT:   B1,1100.000,2100.000,50.000",
    "BKB:  B1,1.500,45.0000,0.0000",
    "DIST: B1,1.500,0.0000,90.0000,141.421",
    "DIST: P1,1.500,0.0000,90.0000,100.000,TREE",
    "DIST: P2,1.500,90.0000,90.0000,100.000",
    "DIST: P3,2.000,180.0000,85.0000,50.000",
    "DIST: P4,1.300,270.0000,95.3000,80.000",
});

// The same after a UNIT line for gon (metres kept); the EDM line follows as a download writes it.
const std::string kRawListingGon = Lines({
    "UNIT: 0,1,0,0",
    "EDM:  20,1013,12,0,0,1.000000",
    "STN:  S1,1.500,1000.000,2000.000,50.000",
    "PT:   B1,1100.000,2100.000,50.000",
    "BKB:  B1,1.500,50.0000,0.0000",
    "DIST: P1,1.500,0.0000,100.0000,100.000,TREE",
    "DIST: P2,1.500,100.0000,100.0000,100.000",
    "DIST: P3,2.000,200.0000,94.4444,50.000",
    "DIST: P4,1.300,300.0000,106.1111,80.000",
});

// A text observation payload: fields left-justified in their columns.
std::string Fixed(std::initializer_list<std::pair<const char*, std::size_t>> fields) {
  // Pads each field with blanks to its width; resize cuts a longer text to the width.
  std::string payload;
  for (const auto& [text, width] : fields) {
    std::string f = text;
    f.resize(width, ' ');
    payload += f;
  }
  return payload;
}

// The text observation records as the program's own listing writes them for an edition: B1's
// coordinates first (a coordinate observation), then the station, an angle observation on B1
// (the first known point observed orients the station) and the four distance observations.
std::string TextListing(const EditionProfile& edition) {
  // The program's own Append*Observation writers build the listing, so the reader is checked
  // against what the writer emits for that edition.
  std::vector<std::string> lines;
  auto add = [&lines](const ListingLines& block) {
    lines.insert(lines.end(), block.begin(), block.end());
  };
  // Coordinate record: name 8, code 8, N, E and Z at 11 each, and height 7.
  add(AppendCoordinateObservation(edition, Fixed({{"B1", 8},
                                                  {"BS", 8},
                                                  {"1100.000", 11},
                                                  {"2100.000", 11},
                                                  {"50.000", 11},
                                                  {"1.500", 7}})));
  add(AppendStationObservation(edition, Fixed({{"S1", 8},
                                               {"STN", 8},
                                               {"1000.000", 11},
                                               {"2000.000", 11},
                                               {"50.000", 11},
                                               {"1.500", 7}})));
  // Angle payload: name, code, zenith, HA and target height. The circle reads 0 on B1, whose
  // azimuth from S1 is 45°, so this gives the 45° correction.
  add(AppendAngleObservation(
      edition, Fixed({{"B1", 8}, {"", 8}, {"90.0000", 8}, {"0.0000", 8}, {"1.500", 7}})));
  // Per shot: slope distance, zenith angle, horizontal angle and target height, in the payload's
  // column order.
  const std::pair<const char*, std::array<const char*, 4>> shots[] = {
      {"P1", {"100.000", "90.0000", "0.0000", "1.500"}},
      {"P2", {"100.000", "90.0000", "90.0000", "1.500"}},
      {"P3", {"50.000", "85.0000", "180.0000", "2.000"}},
      {"P4", {"80.000", "95.3000", "270.0000", "1.300"}},
  };
  for (const auto& [name, v] : shots)
    add(AppendDistanceObservation(
        edition, Fixed({{name, 8}, {"", 8}, {v[0], 8}, {v[1], 8}, {v[2], 8}, {v[3], 7}})));
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Binary observation blocks hold their station and no backsight, so their circle readings are
// the azimuths 45°, 135°, 225°, 315°; Chinese and English labels, and the early edition's signs.
std::string BinaryListing() {
  // Each block opens with this separator. Every line is converted to GBK before its CRLF is added.
  const char* separator = "------------------------------------------------------------";
  std::string text;
  for (const char* line : {separator,
                           "  点号名： P1",
                           "  标识符： TREE",
                           "  水平角： 45.0000 垂直角： 90.0000 斜距： 100.000m",
                           "  测站坐标： N: 1000.000m   E：2000.000m   Z：50.000m",
                           "  仪器高： 1.500m",
                           "  棱镜高： 1.500m",
                           separator,
                           "  PT#：P2",
                           "  ID：",
                           "  HA：135.0000  VA： 90.0000  SD： 100.000m",
                           "  Stn：N: 1000.000m   E：2000.000m   Z：50.000m",
                           "  Ins Ht：1.500m",
                           "  R Ht：1.500m",
                           separator,
                           "  PT#：P3",
                           "  ID：",
                           "  HA：225°00′00″  VA： 85°00′00″  SD： 50.000m",
                           "  Stn：N: 1000.000m   E：2000.000m   Z：50.000m",
                           "  Ins Ht：1.500m",
                           "  R Ht：2.000m",
                           separator,
                           "  PT#：P4",
                           "  ID：",
                           "  HA：315°00′00″  VA： 95°30′00″  SD： 80.000m",
                           "  Stn：N: 1000.000m   E：2000.000m   Z：50.000m",
                           "  Ins Ht：1.500m",
                           "  R Ht：1.300m"})
    text += Utf8ToGbk(line) + "\r\n";
  return text;
}

struct ReaderFile {
  const char* label;
  // The name passed to ReduceObservations and expected back from DetectObservationFormat.
  const char* reader;
  std::string bytes;
  // Asks the reduction for feet, so a file in feet yields the worked numbers unchanged.
  bool feet;
  std::vector<const char*> names;  // the points the job must hold, each as worked above
};

void PrintTo(const ReaderFile& f, std::ostream* os) { *os << f.label; }

// All points of the worked example, for files whose station and backsight also become job points.
const std::vector<const char*> kAll = {"S1", "B1", "P1", "P2", "P3", "P4"};

std::vector<ReaderFile> AllReaderFiles() {
  // The SDR33 09F2 shot to P4 reads zenith 293.8889 and HA 100 gon. These are 400 − 106.1111 and
  // 300 − 200, so it reduces like face I. Nikon's second P1 (HA 200, V 300) likewise gives HA 0, V
  // 100, and P1 must still appear once. Binary blocks carry no station or backsight point, so only
  // P1-P4 are expected.
  return {
      {"Gsi16GonMetres", "gsi", kGsi16, false, kAll},
      {"Gsi8FeetDms", "gsi", kGsi8, true, kAll},
      {"Sdr33", "sdr33", kSdr33, false, kAll},
      {"Sdr33GonFeetEnzFaceTwo", "sdr33", kSdr33GonFeetEnz, true, kAll},
      {"Rw5Feet", "rw5", kRw5, true, kAll},
      {"NikonRawGonFaceTwo", "nikon-raw", kNikonRaw, false, kAll},
      {"Gts7", "gts7", kGts7, false, kAll},
      {"ListingRawLines", "listing", kRawListing, false, kAll},
      {"ListingRawLinesGon", "listing", kRawListingGon, false, kAll},
      {"ListingTextRecords", "listing", TextListing(English()), false, kAll},
      {"ListingEarlyBlocks", "listing", TextListing(Early()), false, kAll},
      {"ListingBinaryBlocks", "listing", BinaryListing(), false, {"P1", "P2", "P3", "P4"}},
  };
}

// English is the default edition; feet and edition are the only options these tests set.
ReductionResult Reduce(const char* reader, const std::string& bytes, bool feet = false,
                       const EditionProfile& edition = English()) {
  ReductionOptions options;
  options.Edition = &edition;
  options.Feet = feet;
  return ReduceObservations(reader, bytes, options);
}

// Reads N, E and Z back from the job line's text, so the checks see the numbers as written into
// the job.
Coordinates FromJobLine(const JobLine& line) {
  return {LeadingNumber(JobLineN(line)), LeadingNumber(JobLineE(line)),
          LeadingNumber(JobLineZ(line))};
}

class ReaderFiles : public testing::TestWithParam<ReaderFile> {};

// Each job point must be a worked point within 0.001 in N, E and Z. Names are compared sorted, so
// order is free, but a missing or doubled point fails. No record may be skipped, and used plus
// skipped must equal the records counted.
TEST_P(ReaderFiles, ReduceToTheWorkedCoordinatesWithinAMillimetre) {
  const ReaderFile& f = GetParam();
  const ReductionResult r = Reduce(f.reader, f.bytes, f.feet);
  std::vector<std::string> names;
  for (const JobLine& line : r.Points) {
    const std::string name = JobLineName(line);
    names.push_back(name);
    const auto worked = kWorked.find(name);
    ASSERT_NE(worked, kWorked.end()) << name << "\n" << r.Report;
    const Coordinates got = FromJobLine(line);
    EXPECT_NEAR(got.N, worked->second.N, 0.001) << name << " N";
    EXPECT_NEAR(got.E, worked->second.E, 0.001) << name << " E";
    EXPECT_NEAR(got.Z, worked->second.Z, 0.001) << name << " Z";
  }
  std::vector<std::string> expected(f.names.begin(), f.names.end());
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected) << r.Report;
  EXPECT_EQ(r.Summary.Skipped, 0) << r.Report;
  EXPECT_EQ(r.Summary.Used + r.Summary.Skipped, r.Summary.Records);
}

// Detection works on the bytes alone: each sample must be recognised as the reader it is reduced
// with.
TEST_P(ReaderFiles, AreRecognisedByTheirFirstLines) {
  EXPECT_EQ(DetectObservationFormat(GetParam().bytes),
            std::optional<std::string>(GetParam().reader));
}

// Names each instantiated test after its label.
INSTANTIATE_TEST_SUITE_P(Survey, ReaderFiles, testing::ValuesIn(AllReaderFiles()),
                         [](const auto& info) { return std::string(info.param.label); });

// The Chinese listing must give the same job lines as the English one. Its report must carry the
// GBK-encoded Chinese note that the first known point, B1, orients the station.
TEST(SurveyReaders, TextListingOfTheChineseEditionReadsLikeTheEnglish) {
  const ReductionResult chinese = Reduce("listing", TextListing(Chinese()), false, Chinese());
  EXPECT_EQ(chinese.Points, Reduce("listing", TextListing(English())).Points);
  EXPECT_NE(chinese.Report.find(Utf8ToGbk("以第一个已知点 B1 定向")), std::string::npos);
}

TEST(SurveyReaders, OwnListingReducesLikeTheSameSetUpFromAnotherMaker) {
  // No coordinates for B1 in either file: both orient on the azimuth entered at set-up.
  const std::string listing = Lines({
      "STN:  S1,1.500,1000.000,2000.000,50.000",
      "BKB:  B1,1.500,45.0000,0.0000",
      "DIST: P1,1.500,0.0000,90.0000,100.000",
      "DIST: P3,2.000,180.0000,85.0000,50.000",
      "DIST: P4,1.300,270.0000,95.3000,80.000",
  });
  // UN1, read without feet, matches the metre listing; kRw5 uses UN0 for feet.
  const std::string rw5 = Lines({
      "MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU0",
      "OC,OPS1,N 1000.000,E 2000.000,EL50.000",
      "BK,OPS1,BPB1,BS45.0000,BC0.0000",
      "LS,HI1.500,HR1.500",
      "SS,OPS1,FPP1,AR0.0000,ZE90.0000,SD100.000",
      "LS,HR2.000",
      "SS,OPS1,FPP3,AR180.0000,ZE85.0000,SD50.000",
      "LS,HR1.300",
      "SS,OPS1,FPP4,AR270.0000,ZE95.3000,SD80.000",
  });
  const ReductionResult fromListing = Reduce("listing", listing);
  const ReductionResult fromRw5 = Reduce("rw5", rw5);
  ASSERT_EQ(fromListing.Points.size(), 4u) << fromListing.Report;
  EXPECT_EQ(fromListing.Points, fromRw5.Points) << fromListing.Report << fromRw5.Report;
  // Points run station first, then in file order (S1, P1, P3, P4), so index 2 is P3. Its N text
  // 964.779 reads back as exactly the same double as the literal.
  EXPECT_EQ(FromJobLine(fromListing.Points[2]).N, 964.779);
}

struct Malformed {
  const char* label;
  const char* reader;
  std::string bytes;
  std::vector<const char*> skipped;  // report lines, in line order
  std::vector<const char*> names;    // what still made it into the job
};

void PrintTo(const Malformed& m, std::ostream* os) { *os << m.label; }

class MalformedLines : public testing::TestWithParam<Malformed> {};

// Each expected line is searched for from where the previous one was found, so they must appear in
// this order after the "Skipped records:" heading. The skipped count must equal their number, and
// the job names must match in order.
TEST_P(MalformedLines, AreReportedByLineNumberAndTheRestIsRead) {
  const Malformed& m = GetParam();
  const ReductionResult r = Reduce(m.reader, m.bytes);
  std::size_t from = r.Report.find("Skipped records:");
  ASSERT_NE(from, std::string::npos) << r.Report;
  for (const char* text : m.skipped) {
    const std::size_t at = r.Report.find(text, from);
    EXPECT_NE(at, std::string::npos) << text << "\n" << r.Report;
    if (at != std::string::npos) from = at;
  }
  EXPECT_EQ(r.Summary.Skipped, static_cast<int>(m.skipped.size())) << r.Report;
  std::vector<std::string> names;
  for (const JobLine& line : r.Points) names.push_back(JobLineName(line));
  EXPECT_EQ(names, std::vector<std::string>(m.names.begin(), m.names.end())) << r.Report;
}

// Each file mixes good lines with faults: an observation before any station, a letter inside a
// number, an unknown unit, a line of no known record, and a pointing without a distance. A faulty
// station line is skipped whole, so S2 is the SDR33 station kept. In GTS-7 a point needs an SD
// line after it. P1 followed by another point is reported at its own line, and P3 followed by an
// HV line has no distance.
INSTANTIATE_TEST_SUITE_P(
    Survey, MalformedLines,
    testing::Values(
        Malformed{"Gsi",
                  "gsi",
                  Lines({"110001+00000P9 21.104+00000000 22.104+09000000 31..00+00010000 ",
                         "110002+000000S1 84..10+02000000 85..10+01000000 86..10+00050000 ",
                         "110003+000000P1 21.104+0000X000 22.104+09000000 31..00+00010000 ",
                         "110004+000000P2 21.104+00000000 22.104+09000000 31..09+00010000 ",
                         "what is this", "110006+000000P3 21.104+00000000 22.104+09000000 ",
                         "110007+000000P4 21.104+00000000 22.104+09000000 31..00+00010000 "}),
                  {"  line 1: observation of P9 before any station",
                   "  line 3: not a number: 21.104+0000X000", "  line 4: unknown unit: 31..09",
                   "  line 5: not a record of this format",
                   "  line 6: observation of P3 has no distance"},
                  {"S1", "P4"}},
        Malformed{"Sdr33",
                  "sdr33",
                  Lines({SdrHeader("111111"),
                         Sdr("02TP", {"S1", "1000.000", "2000.000", "50.000", "1.5x0", ""}),
                         Sdr("02TP", {"S2", "1000.000", "2000.000", "50.000", "1.500", ""}),
                         Sdr("09F1", {"S2", "P1", "", "90.0000", "0.0000", ""}), "garbage",
                         Sdr("09F1", {"S2", "P2", "10.000", "90.0000", "0.0000", ""})}),
                  {"  line 2: not a number: 1.5x0", "  line 4: observation of P1 has no distance",
                   "  line 5: not a record of this format"},
                  {"S2", "P2"}},
        Malformed{"Rw5",
                  "rw5",
                  Lines({"MO,AD0,UN1,SF1.0,EC0,EO0.0,AU7", "OC,OPS1,N 1000.000,E 2000.000,EL50",
                         "SS,OPS1,FPP1,AR1x.0000,ZE90.0000,SD10.000",
                         "SS,OPS1,FPP2,ZE90.0000,SD10.000", "SS,OPS1,FPP3,AR0.0000,ZE90.0000",
                         "this is no record", "SS,OPS1,FPP4,AR0.0000,ZE90.0000,SD10.000"}),
                  {"  line 1: unknown unit: AU7", "  line 3: not a number: 1x.0000",
                   "  line 4: AR missing", "  line 5: observation of P3 has no distance",
                   "  line 6: not a record of this format"},
                  {"S1", "P4"}},
        Malformed{
            "NikonRaw",
            "nikon-raw",
            Lines({"CO,Angle Units: Furlongs", "SS,P0,1.5,10.000,0.0000,90.0000,10:00:00",
                   "MP,S1,,1000.000,2000.000,50.000,", "ST,S1,,,,1.500,,",
                   "SS,P1,1.5,10.0O0,0.0000,90.0000,10:00:00", "no record",
                   "SS,P2,1.5,10.000,0.0000,90.0000,10:00:00"}),
            {"  line 1: unknown unit: Furlongs", "  line 2: observation of P0 before any station",
             "  line 5: not a number: 10.0O0", "  line 6: not a record of this format"},
            {"S1", "P2"}},
        Malformed{
            "Gts7",
            "gts7",
            Lines({"SD 0.0000,90.0000,10.000", "STN S1,1.500", "XYZ 1000,2000,50", "SS P1,1.5",
                   "SS P2,1.5", "SD 0.0000,9O.0000,10.000", "bogus line", "SS P3,1.5",
                   "HV 0.0000,90.0000", "SS P4,1.5", "SD 0.0000,90.0000,10.000"}),
            {"  line 1: observation without a point", "  line 4: point P1 has no observation",
             "  line 6: not a number: 9O.0000", "  line 7: not a record of this format",
             "  line 8: observation of P3 has no distance"},
            {"S1", "P4"}},
        Malformed{"Listing",
                  "listing",
                  Lines({"DIST: P0,1.500,0.0000,90.0000,10.000",
                         "STN:  S1,1.500,1000.000,2000.000,50.000", "DIST: P1,1.500,0.0000",
                         "DIST: P2,1.500,0.0000,90.0000,1O.000", "UNIT: 7,0,0,0",
                         "------------------------------------------------------------",
                         "Pt.:P3 Tgt.h:1.500m HAR:0.0000 ZA:90.0000 Code:", "not a listing line",
                         "DIST: P4,1.500,0.0000,90.0000,10.000"}),
                  {"  line 1: observation of P0 before any station", "  line 3: record cut short",
                   "  line 4: not a number: 1O.000", "  line 5: unknown unit: 7",
                   "  line 7: observation of P3 has no distance",
                   "  line 8: not a record of this format"},
                  {"S1", "P4"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SurveyReaders, ListingBlockCutShortIsReportedAtItsFirstLine) {
  const std::string text = Utf8ToGbk(
      "------------------------------------------------------------\r\n"
      "  PT#：P1\r\n  ID：\r\n"
      "------------------------------------------------------------\r\n");
  const ReductionResult r = Reduce("listing", text);
  EXPECT_NE(r.Report.find("  line 2: record cut short"), std::string::npos) << r.Report;
  EXPECT_EQ(r.Summary.Skipped, 1);
}

// None may be recognised: empty or blank input, the program's own job lines, CSV, prose, and files
// whose later line belongs to a different format than the first.
TEST(SurveyReaders, UnknownFilesAreNotRecognised) {
  const std::string job = MakeJobLine("P1", "", "100.000", "200.000", "10.000") + "\r\n" +
                          MakeJobLine("P2", "", "110.000", "200.000", "10.000") + "\r\n";
  for (const std::string& bytes :
       {std::string(), std::string("\r\n\r\n"), job, std::string("P1,100.0,200.0,10.0\r\n"),
        std::string("hello world\r\n"),
        // A GSI block, then a line no GSI file holds.
        std::string("110001+000000P1 21.104+00000000 \r\nSTN S1,1.5\r\n"),
        Lines({"STN S1,1.500", "DIST: P1,1.5,0,90,10"})})
    EXPECT_EQ(DetectObservationFormat(bytes), std::nullopt) << bytes;
}

// Each listed name must build a reader. An unknown name yields nullptr from the factory, while
// ReduceObservations throws std::invalid_argument for it even on empty input.
TEST(SurveyReaders, EveryNameHasAReader) {
  for (const std::string& name : ObservationReaderNames())
    EXPECT_NE(MakeObservationReader(name, English()), nullptr) << name;
  EXPECT_EQ(MakeObservationReader("nonesuch", English()), nullptr);
  ReductionOptions options;
  options.Edition = &English();
  EXPECT_THROW((void)ReduceObservations("nonesuch", "", options), std::invalid_argument);
}

}  // namespace

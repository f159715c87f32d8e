// The GIS formats' part that needs neither PROJ nor GDAL (job lines to points, features to job
// lines), their rows in the registry, and what an export that fails leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/exchange_formats.h"
#include "exchange/imported_points.h"
#include "gis/gis_formats.h"
#include "gis/gis_points.h"
#include "support/file_text.h"
#include "support/scratch_dir.h"
#include "text/bytes.h"

namespace {

// Shorthands for the three editions these tests use; the early English edition is the one the
// registry test expects to offer none of the GIS formats.
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }
const EditionProfile& EarlyEnglish() { return EditionProfileFor(EditionId::EarlyEnglish); }

// Builds a feature with a number, a name and a place, and leaves Kind at its default; the tests
// below expect such a feature to become a placed job line, so the default counts as a point.
GisFeature Point(std::size_t number, const std::string& name, double n, double e) {
  GisFeature feature;
  feature.Number = number;
  feature.Name = name;
  feature.N = n;
  feature.E = e;
  return feature;
}

// A feature of another kind at 0, 0. Its name defaults to "P" so that a missing name is not what
// makes the test skip it.
GisFeature Other(std::size_t number, GisFeature::Shape kind, const std::string& name = "P") {
  GisFeature feature = Point(number, name, 0, 0);
  feature.Kind = kind;
  return feature;
}

// JobCoordinateFromValue writes a value the way the job's coordinate columns hold it, or returns
// false. It writes three decimals, keeps a fourth only where the value has one and it fits,
// rounds, and stays within 11 characters. For example, -1000000.0 with three decimals would be
// "-1000000.000", which is 12 characters, so it drops to "-1000000.00".
TEST(GisCoordinate, NumbersAsTheJobsColumnsHoldThem) {
  struct Case {
    double value;
    const char* text;  // nullptr: refused
  } const cases[] = {
      {512345.678, "512345.678"},         // millimetres as they are
      {512345.6780000001, "512345.678"},  // noise of a transform below a tenth of a millimetre
      {100.1234, "100.1234"},             // a fourth decimal where the value has one
      {0.5, "0.500"},
      {-12.5, "-12.500"},
      {3456789.0123, "3456789.012"},   // 11 columns: the fourth decimal does not fit
      {9999999.99949, "9999999.999"},  // rounds inside the range and the columns
      {-0.00001, "0.000"},             // no "-0.000"
      {-1000000.0, "-1000000.00"},     // 12 signs do not fit: a decimal fewer
      {10000000.5, nullptr},           // outside the accepted range
      {std::nan(""), nullptr},
      {HUGE_VAL, nullptr},
  };
  // The text is checked only for values the call accepts; for refused values only the false result
  // is checked.
  for (const Case& c : cases) {
    std::string text;
    const bool read = JobCoordinateFromValue(c.value, &text);
    if (!c.text) {
      EXPECT_FALSE(read) << c.value;
      continue;
    }
    EXPECT_TRUE(read) << c.value;
    EXPECT_EQ(text, c.text) << c.value;
  }
}

// GisPointsOfJob turns job lines into points. Names and codes come back as UTF-8 from the GBK
// bytes the lines hold. A wholly empty row gives no point. A row whose north or east cannot be
// read keeps its name but is not placed, and an unreadable height gives no Z.
TEST(GisPoints, JobLinesBecomePointsWithTheirPlaces) {
  const std::vector<JobLine> lines{
      MakeJobLine(Utf8ToGbk("控制点1"), Utf8ToGbk("导线"), "3456789.012", "512345.678", "45.120"),
      MakeJobLine("", "", "", "", ""),               // an empty row: no point
      MakeJobLine("A2", "", "abc", "2000.000", ""),  // no place, no height
      MakeJobLine("A3", "K", "1000.5", "2000.25", "x1"),
  };
  // Only the empty row is dropped, so three points come back in the lines' order and points[1] is
  // A2.
  const std::vector<GisPlacedPoint> points = GisPointsOfJob(lines);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].Name, "控制点1");
  EXPECT_EQ(points[0].Code, "导线");
  EXPECT_TRUE(points[0].Placed);
  EXPECT_DOUBLE_EQ(points[0].N, 3456789.012);
  EXPECT_DOUBLE_EQ(points[0].E, 512345.678);
  EXPECT_TRUE(points[0].HasZ);
  EXPECT_DOUBLE_EQ(points[0].Z, 45.12);
  EXPECT_EQ(points[1].Name, "A2");
  EXPECT_FALSE(points[1].Placed);
  EXPECT_FALSE(points[1].HasZ);
  // A3's "1000.5" and "2000.25" parse although its height "x1" does not, so it is placed without a
  // Z.
  EXPECT_TRUE(points[2].Placed);
  EXPECT_DOUBLE_EQ(points[2].E, 2000.25);
  EXPECT_FALSE(points[2].HasZ);
}

// JobOfGisFeatures turns read features into job lines for an edition. Features that are not points
// are dropped. Features without a place or without a transform keep a line with the name and empty
// coordinates. Each left-out or incomplete feature is reported by its number in the file.
TEST(GisPoints, FeaturesBecomeJobLinesAndEveryLeftOutOneIsNamed) {
  GisReadResult read;
  // In GBK, "控制点" takes 6 bytes and "12" takes 2, so the name cut to eight bytes is "控制点12". The
  // code "导线导线导线" takes 12 bytes and is cut to "导线导线".
  GisFeature first = Point(1, "控制点12345", 3456789.012, 512345.678);
  first.Code = "导线导线导线";
  first.HasZ = true;
  first.Z = 45.12;
  read.Features.push_back(first);
  read.Features.push_back(Other(2, GisFeature::Shape::NotPoint));
  read.Features.push_back(Point(3, "", 1000, 2000));
  // This feature and the NoPlace one below still give lines, holding only their names, so the job
  // keeps a row for them.
  read.Features.push_back(Other(4, GisFeature::Shape::NotTransformed, "T4"));
  read.Features.push_back(Other(5, GisFeature::Shape::NoPlace, "N5"));
  // The padded name comes out trimmed to "B6".
  read.Features.push_back(Point(6, "  B6 ", 1.0, 2.0));

  const ImportResult result = JobOfGisFeatures(English(), read);
  ASSERT_EQ(result.Status, ImportStatus::Imported);
  // Six features minus the one that is not a point leaves five lines, in the features' order.
  ASSERT_EQ(result.Lines.size(), 5u);  // the line string is no line
  // Cut to eight bytes without splitting a character; a point without height gets 0.
  EXPECT_EQ(result.Lines[0], MakeJobLine(Utf8ToGbk("控制点12"), Utf8ToGbk("导线导线"),
                                         "3456789.012", "512345.678", "45.120"));
  // The unnamed feature 3 still gives a line with an empty name; it is also listed in the first
  // note.
  EXPECT_EQ(result.Lines[1], MakeJobLine("", "", "1000.000", "2000.000", "0"));
  EXPECT_EQ(result.Lines[2], MakeJobLine("T4", "", "", "", ""));
  EXPECT_EQ(result.Lines[3], MakeJobLine("N5", "", "", "", ""));
  EXPECT_EQ(result.Lines[4], MakeJobLine("B6", "", "1.000", "2.000", "0"));
  EXPECT_FALSE(result.Notes.CutAtCapacity);
  // The notes come grouped by reason in this order, not by feature number. N5 and T4 carry their
  // names in parentheses, while the unnamed 3 and the line string 2 are given by number alone.
  EXPECT_EQ(result.Notes.PointsWithoutRecord,
            (std::vector<std::string>{
                "Points without a name (1), their numbers in the file: 3",
                "Points whose coordinates cannot be read (1), their numbers in the file: 5 (N5)",
                "Points that cannot be transformed into the job's coordinate system (1), their "
                "numbers in the file: 4 (T4)",
                "Features that are not points, skipped (1), their numbers in the file: 2"}));
}

// For each edition, a file holding exactly MaxRecords points fills the job. CutAtCapacity then
// only repeats the reader's MorePoints flag. One feature more than the capacity sets the flag by
// itself.
TEST(GisPoints, AFileLongerThanTheJobIsCut) {
  for (const EditionProfile* profile : {&Chinese(), &EarlyEnglish()}) {
    const std::size_t capacity = static_cast<std::size_t>(profile->MaxRecords);
    for (bool moreInFile : {false, true}) {
      GisReadResult read;
      for (std::size_t i = 1; i <= capacity; ++i)
        read.Features.push_back(Point(i, "P" + std::to_string(i), 10.0 + i, 20.0));
      read.MorePoints = moreInFile;
      ImportResult result = JobOfGisFeatures(*profile, read);
      EXPECT_EQ(result.Lines.size(), capacity);
      EXPECT_EQ(result.Notes.CutAtCapacity, moreInFile);
      // One point more than the job takes, among the features handed over.
      read.MorePoints = false;
      read.Features.push_back(Point(capacity + 1, "X", 1, 2));
      result = JobOfGisFeatures(*profile, read);
      EXPECT_EQ(result.Lines.size(), capacity);
      EXPECT_TRUE(result.Notes.CutAtCapacity);
    }
  }
}

// The registry rows for the four GIS formats. gpkg and shp record a system but do not need one,
// while kml and geojson need one. All four are offered both ways in the Chinese and English
// editions and not in the early English one.
TEST(GisFormats, OfferedWhereTheProgramExchangesWithOthers) {
  // Both GisFormats tests call this, so neither depends on which test runs first.
  RegisterGisFormats();
  struct Case {
    const char* name;
    bool needsSystem;
  } const cases[] = {{"gpkg", false}, {"shp", false}, {"kml", true}, {"geojson", true}};
  for (const Case& c : cases) {
    const ExchangeFormatEntry* entry = FindExchangeFormat(c.name);
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_EQ(entry->NeedsCoordinateSystem, c.needsSystem) << c.name;
    EXPECT_TRUE(entry->CarriesCoordinateSystem) << c.name;
    for (ExchangeWay way : {ExchangeWay::Export, ExchangeWay::Import}) {
      EXPECT_TRUE(entry->OfferedBy(Chinese(), way)) << c.name;
      EXPECT_TRUE(entry->OfferedBy(English(), way)) << c.name;
      EXPECT_FALSE(entry->OfferedBy(EarlyEnglish(), way)) << c.name;
    }
  }
  // A catalogue object is expected to be present even though this part uses neither PROJ nor GDAL.
  ASSERT_NE(CoordinateSystems(), nullptr);
}

// Each case makes ExportJobToPath fail for a different reason. The file already at the target must
// keep its bytes, and no file whose name begins with ".vt-" may remain in the folder.
TEST(GisFormats, AFailedExportLeavesTheTargetAsItWas) {
  RegisterGisFormats();
  const std::string dir = ScratchDir();
  const std::vector<JobLine> lines{MakeJobLine("A1", "K", "3456789.012", "512345.678", "1.0")};
  const UserFormat unused;
  struct Case {
    const char* format;
    const char* file;
    const char* system;
  } const cases[] = {
      {"kml", "job.kml", ""},                    // longitude and latitude need the job's system
      {"geojson", "job.geojson", "EPSG:99999"},  // a system nobody knows
      {"gpkg", "job.gpkg", "EPSG:99999"},
      {"shp", "job.shp", "EPSG:99999"},
      {"shp", "job.dat", ""},  // a Shapefile's name ends in .shp
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/" + c.file;
    // Earlier contents are written first, so any replacement of the target would show in the
    // comparison below.
    std::ofstream(path) << "earlier export";
    std::string reason;
    EXPECT_FALSE(ExportJobToPath(Chinese(), lines, ExchangeFormat(c.format), unused, c.system, path,
                                 &reason))
        << c.format;
    EXPECT_FALSE(reason.empty()) << c.format;
    // The reason must be a single line.
    EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
    EXPECT_EQ(FileText(path), "earlier export") << c.format;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      EXPECT_EQ(entry.path().filename().string().rfind(".vt-", 0), std::string::npos)
          << c.format << ": " << entry.path();
  }
}

}  // namespace

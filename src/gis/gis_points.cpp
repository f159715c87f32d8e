// Job lines to GIS points and GIS features to job lines.
#include "gis/gis_points.h"

#include <algorithm>

#include "edition/text_catalogue.h"
#include "exchange/imported_points.h"
#include "text/bytes.h"
#include "text/numbers.h"

namespace {

// The value of a coordinate that is a number as a whole.
bool Number(const std::string& text, double* value) {
  // The whole text must be read, so empty text (consumed 0) and "12.5m" (4 of 5 characters) both
  // fail and leave *value untouched.
  std::size_t consumed = 0;
  const double read = LeadingNumber(text, &consumed);
  if (consumed == 0 || consumed != text.size()) return false;
  *value = read;
  return true;
}

}  // namespace

std::vector<GisPlacedPoint> GisPointsOfJob(const std::vector<JobLine>& lines) {
  std::vector<GisPlacedPoint> points;
  points.reserve(lines.size());
  for (const JobLine& line : lines) {
    // Lines with all five fields empty give no point at all.
    const PointRecord record = SplitJobLine(line);
    if (record.Name.empty() && record.Code.empty() && record.N.empty() && record.E.empty() &&
        record.Z.empty())
      continue;
    GisPlacedPoint point;
    point.Name = FilePointText(record.Name);
    point.Code = FilePointText(record.Code);
    // A point is placed only when both N and E are whole numbers; Z is judged on its own.
    point.Placed = Number(record.N, &point.N) && Number(record.E, &point.E);
    point.HasZ = Number(record.Z, &point.Z);
    points.push_back(std::move(point));
  }
  return points;
}

ImportResult JobOfGisFeatures(const EditionProfile& profile, const GisReadResult& read) {
  ImportResult result;
  // A negative MaxRecords counts as 0, so every point is then cut.
  const std::size_t capacity = static_cast<std::size_t>(std::max(profile.MaxRecords, 0));
  PointNumberList nameless, unplaced, untransformed, skipped;
  std::size_t& replaced = result.Notes.CharactersReplaced;
  for (const GisFeature& feature : read.Features) {
    // Non-points are listed for the report before the capacity check and never take a line.
    if (feature.Kind == GisFeature::Shape::NotPoint) {
      skipped.Add(feature.Number, "");
      continue;
    }
    // Past capacity, points take no line and are left out of the report lists; they only set the
    // cut flag.
    if (result.Lines.size() >= capacity) {
      result.Notes.CutAtCapacity = true;
      continue;
    }
    const std::string name = JobPointText(feature.Name, &replaced);
    const std::string code = JobPointText(feature.Code, &replaced);
    // Z starts at "0", so a placed point without a height gets zero.
    std::string n, e, z = "0";
    bool placed = feature.Kind == GisFeature::Shape::Point &&
                  JobCoordinateFromValue(feature.N, &n) && JobCoordinateFromValue(feature.E, &e) &&
                  (!feature.HasZ || JobCoordinateFromValue(feature.Z, &z));
    if (name.empty()) nameless.Add(feature.Number, "");
    if (!placed) {
      // An unplaced point keeps its name and code but loses all coordinates, the default Z
      // included.
      n = e = z = "";
      if (!name.empty()) {
        // A nameless point is reported only as nameless; named ones go back to UTF-8 for the
        // report.
        PointNumberList& list =
            feature.Kind == GisFeature::Shape::NotTransformed ? untransformed : unplaced;
        list.Add(feature.Number, GbkToUtf8(name));
      }
    }
    result.Lines.push_back(MakeJobLine(name, code, n, e, z));
  }
  // Points the module itself held back past MaxPoints also count as a cut.
  if (read.MorePoints) result.Notes.CutAtCapacity = true;
  std::vector<std::string>& report = result.Notes.PointsWithoutRecord;
  nameless.Report(profile, TextId::ImportPointsWithoutName, &report);
  unplaced.Report(profile, TextId::ImportPointsWithoutCoordinates, &report);
  untransformed.Report(profile, TextId::ImportPointsNotTransformed, &report);
  skipped.Report(profile, TextId::ImportFeaturesNotPoints, &report);
  result.Status = ImportStatus::Imported;
  return result;
}

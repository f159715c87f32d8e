// What the GIS readers make of the features GDAL hands back (JobOfGisFeatures), and the points the
// GIS writers hand to GDAL (GisPointsOfJob), in the Chinese and the early English edition. GDAL
// itself is not fuzzed here: it is not built with the sanitizers, and the fuzz build links no
// outside library; the bytes stand for any features GDAL could give, names and codes of any bytes
// and coordinates of any value (NaN, infinities and all). (The cut at the job size is the unit
// tests' to check: a run long enough to reach it would slow every run down.)
//
// Every feature that is a point becomes a job line in its columns, up to the job size, with a
// name and code of at most eight bytes and three coordinates in range or none; every feature
// left without a record is named in the report; and a job line read back through the writers'
// points has the same place.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "fuzz_support.h"
#include "gis/gis_points.h"
#include "text/numbers.h"

namespace {

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Text() {
    const std::size_t length = Byte() % 24;
    std::string text;
    for (std::size_t i = 0; i < length && at_ < size_; ++i) text += static_cast<char>(data_[at_++]);
    return text;
  }
  double Number() {
    // Half the time a plain value a file would hold, else any 8 bytes as a double.
    if (Byte() % 2) return static_cast<double>(static_cast<std::int32_t>(Word())) / 1000.0;
    std::uint64_t bits = (static_cast<std::uint64_t>(Word()) << 32) | Word();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  std::uint32_t Word() {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word = (word << 8) | Byte();
    return word;
  }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

bool IsCoordinate(const std::string& text) {
  std::size_t consumed = 0;
  const double value = LeadingNumber(text, &consumed);
  return consumed > 0 && consumed == text.size() && text.size() <= 11 && value >= kMinCoordinate &&
         value <= kMaxCoordinate;
}

void Check(const EditionProfile& profile, const GisReadResult& read, const std::string& input) {
  const ImportResult result = JobOfGisFeatures(profile, read);
  FUZZ_CHECK(result.Status == ImportStatus::Imported, input);
  const std::size_t capacity = static_cast<std::size_t>(profile.MaxRecords);
  FUZZ_CHECK(result.Lines.size() <= capacity, input);
  std::size_t points = 0, placed = 0;
  for (const GisFeature& feature : read.Features)
    if (feature.Kind != GisFeature::Shape::NotPoint) ++points;
  FUZZ_CHECK(result.Lines.size() == std::min(points, capacity), input);
  FUZZ_CHECK(result.Notes.CutAtCapacity == (points > capacity || read.MorePoints), input);
  for (const JobLine& line : result.Lines) {
    FUZZ_CHECK(fuzz::KeepsColumns(line), input, "job line", line);
    const PointRecord record = SplitJobLine(line);
    FUZZ_CHECK(fuzz::ColumnFields(line) == fuzz::RecordFields(record), input, "job line", line);
    FUZZ_CHECK(record.Name.size() <= 8 && record.Code.size() <= 8, input, "job line", line);
    const bool none = record.N.empty() && record.E.empty() && record.Z.empty();
    const bool all = IsCoordinate(record.N) && IsCoordinate(record.E) && IsCoordinate(record.Z);
    FUZZ_CHECK(none || all, input, "job line", line);
    if (all && !record.Name.empty()) ++placed;
  }
  // Every line without a record, and every feature skipped, is named somewhere in the report.
  const bool leftOut = placed < result.Lines.size() || points < read.Features.size();
  FUZZ_CHECK(leftOut == !result.Notes.PointsWithoutRecord.empty(), input);

  // The writers' points of the lines read have the places the lines say.
  const std::vector<GisPlacedPoint> written = GisPointsOfJob(result.Lines);
  std::size_t nonEmpty = 0;
  for (const JobLine& line : result.Lines) {
    const PointRecord record = SplitJobLine(line);
    if (record.Name.empty() && record.Code.empty() && record.N.empty()) continue;
    FUZZ_CHECK(nonEmpty < written.size(), input, "job line", line);
    const GisPlacedPoint& point = written[nonEmpty++];
    FUZZ_CHECK(point.Placed == !record.N.empty(), input, "job line", line);
    if (point.Placed)
      FUZZ_CHECK(point.N == LeadingNumber(record.N) && point.E == LeadingNumber(record.E), input,
                 "job line", line);
  }
  FUZZ_CHECK(nonEmpty == written.size(), input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  GisReadResult read;
  read.MorePoints = bytes.Byte() % 2;
  for (std::size_t number = 1; !bytes.Empty() && read.Features.size() < 5000; ++number) {
    GisFeature feature;
    feature.Number = number;
    feature.Kind = static_cast<GisFeature::Shape>(bytes.Byte() % 4);
    feature.Name = bytes.Text();
    feature.Code = bytes.Text();
    feature.N = bytes.Number();
    feature.E = bytes.Number();
    feature.HasZ = bytes.Byte() % 2;
    feature.Z = bytes.Number();
    read.Features.push_back(feature);
  }
  const std::string input(reinterpret_cast<const char*>(data), size);
  Check(EditionProfileFor(EditionId::Chinese), read, input);
  Check(EditionProfileFor(EditionId::EarlyEnglish), read, input);
  return 0;
}

// LandXML import of any bytes (ReadLandXmlBytes), in the Chinese and the early English edition.
//
// The file is read or refused with a reason; what is read is at most a job of points, each a job
// line whose five fields keep their columns, a name and code of at most eight bytes, and either
// no coordinates at all or three numbers in the accepted range that fit their columns. The
// points that have coordinates, written by the export, are read back as the same job lines.
#include <cstdint>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "fuzz_support.h"
#include "geo/landxml.h"
#include "text/numbers.h"

namespace {

bool IsCoordinate(const std::string& text) {
  std::size_t consumed = 0;
  const double value = LeadingNumber(text, &consumed);
  return consumed > 0 && consumed == text.size() && text.size() <= 11 && value >= kMinCoordinate &&
         value <= kMaxCoordinate;
}

void Check(const EditionProfile& profile, const std::string& file) {
  const ImportResult result = ReadLandXmlBytes(profile, file);
  if (result.Status != ImportStatus::Imported) {
    FUZZ_CHECK(result.Status == ImportStatus::Failed && !result.Detail.empty(), file);
    FUZZ_CHECK(result.Lines.empty(), file);
    return;
  }
  FUZZ_CHECK(result.Lines.size() <= static_cast<std::size_t>(profile.MaxRecords), file);
  std::vector<JobLine> located;
  for (const JobLine& line : result.Lines) {
    FUZZ_CHECK(fuzz::KeepsColumns(line), file, "job line", line);
    const PointRecord record = SplitJobLine(line);
    FUZZ_CHECK(fuzz::ColumnFields(line) == fuzz::RecordFields(record), file, "job line", line);
    const bool none = record.N.empty() && record.E.empty() && record.Z.empty();
    const bool all = IsCoordinate(record.N) && IsCoordinate(record.E) && IsCoordinate(record.Z);
    FUZZ_CHECK(none || all, file, "job line", line);
    if (all) located.push_back(line);
  }
  const UserFormat unused;
  const std::string exported = WriteLandXmlFile(located, ExportContext{unused, &profile});
  const ImportResult back = ReadLandXmlBytes(profile, exported);
  FUZZ_CHECK(back.Status == ImportStatus::Imported, file, "export", exported);
  FUZZ_CHECK(back.Lines == located, file, "export", exported);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  Check(EditionProfileFor(EditionId::Chinese), file);
  Check(EditionProfileFor(EditionId::EarlyEnglish), file);
  return 0;
}

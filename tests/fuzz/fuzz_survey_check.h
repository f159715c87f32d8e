// What every survey reader's fuzz target checks, whatever the bytes: the reader and the reduction
// neither crash nor hang, and every record the reader makes is either reduced or reported.
//
// - the engine counts exactly the records the reader handed it, and each of them was either used
//   (a station, an orientation, a point made or checked) or skipped with a reason;
// - every line the reader could not read is among the skipped records;
// - the job holds one line per point, computed or taken from the file, each 54 bytes with its
//   fields in their columns, a name, and coordinates in the job's range with three decimals;
//   no name twice;
// - the skipped records listed are as many as the report may list, each at a line of the file;
// - recognising the file by content names a reader or nothing.
//
// The input is the file; its last byte, when there is one, picks the edition (and feet) and is
// not part of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "fuzz_support.h"
#include "survey/observation_reduction.h"
#include "text/numbers.h"

namespace fuzz {

// Hands the reader's records on to the engine and counts them.
class CountingSink : public SurveyRecordSink {
 public:
  explicit CountingSink(ReductionEngine& engine) : engine_(engine) {}
  void Take(SurveyRecord record) override {
    ++records;
    if (std::holds_alternative<UnreadableLine>(record.Content)) ++unreadable;
    lastLine = std::max(lastLine, record.Line);
    engine_.Take(std::move(record));
  }
  int records = 0;
  int unreadable = 0;
  std::size_t lastLine = 0;

 private:
  ReductionEngine& engine_;
};

inline bool IsThreeDecimals(const std::string& text) {
  const std::size_t point = text.find('.');
  return point != std::string::npos && text.size() - point == 4;
}

inline void CheckSurveyReader(const char* readerName, const std::uint8_t* data, std::size_t size) {
  std::string file(reinterpret_cast<const char*>(data), size);
  const std::uint8_t choice = size > 0 ? data[size - 1] : 0;
  if (!file.empty()) file.pop_back();
  const EditionProfile& edition = *AllEditionProfiles()[choice % 3];

  ReductionOptions options;
  options.Edition = &edition;
  options.Feet = (choice & 4) != 0;
  ReductionEngine engine(options);
  CountingSink sink(engine);
  auto reader = MakeObservationReader(readerName, edition);
  FUZZ_CHECK(reader != nullptr, readerName);
  std::size_t lines = 0;
  ForEachLine(file, [&](std::size_t line, const std::string& text) {
    lines = line;
    reader->ReadLine(line, text, sink);
  });
  reader->Finish(sink);
  const ReductionResult result = engine.Finish();
  const ReductionSummary& s = result.Summary;

  FUZZ_CHECK(s.Records == sink.records, file);
  FUZZ_CHECK(s.Used + s.Skipped == s.Records, file, "report", result.Report);
  FUZZ_CHECK(s.Skipped >= sink.unreadable, file, "report", result.Report);
  FUZZ_CHECK(sink.lastLine <= lines, file);
  FUZZ_CHECK(result.Points.size() == static_cast<std::size_t>(s.Computed + s.TakenAsGiven), file,
             "report", result.Report);

  std::set<std::string> names;
  for (const JobLine& line : result.Points) {
    FUZZ_CHECK(KeepsColumns(line), file, "job line", line);
    const PointRecord record = SplitJobLine(line);
    FUZZ_CHECK(ColumnFields(line) == RecordFields(record), file, "job line", line);
    FUZZ_CHECK(!record.Name.empty() && names.insert(record.Name).second, file, "job line", line);
    for (const std::string* value : {&record.N, &record.E, &record.Z}) {
      double number = 0;
      std::size_t used = 0;
      number = LeadingNumber(*value, &used);
      FUZZ_CHECK(used == value->size() && IsThreeDecimals(*value), file, "job line", line);
      FUZZ_CHECK(number >= kMinCoordinate && number <= kMaxCoordinate, file, "job line", line);
    }
  }

  const std::size_t listed =
      std::min<std::size_t>(static_cast<std::size_t>(s.Skipped), kListedSkippedRecords);
  FUZZ_CHECK(result.Skipped.size() == listed, file, "report", result.Report);
  for (const SkippedRecord& skipped : result.Skipped)
    FUZZ_CHECK(skipped.Line >= 1 && skipped.Line <= lines, file, "report", result.Report);

  if (const std::optional<std::string> detected = DetectObservationFormat(file)) {
    bool known = false;
    for (const std::string& name : ObservationReaderNames()) known = known || name == *detected;
    FUZZ_CHECK(known, file, "detected", *detected);
  }
}

}  // namespace fuzz

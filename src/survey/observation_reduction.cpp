// The table of readers, recognition by content, and the reduction of a file.
#include "survey/observation_reduction.h"

#include <stdexcept>

#include "survey/readers.h"
#include "text/bytes.h"

namespace {

// Each reader's short name, its factory, a test for the first non-blank line of a file and a test
// that every other looked-at line fits the same format.
struct ReaderEntry {
  const char* Name;
  std::unique_ptr<ObservationReader> (*Make)(const EditionProfile&);
  bool (*Opens)(const std::string&);
  bool (*Belongs)(const std::string&);
};

// DetectObservationFormat returns the first entry whose tests pass, so when several formats accept
// the same lines, the earlier entry wins.
const ReaderEntry kReaders[] = {
    {"gsi", MakeGsiReader, GsiOpens, GsiBelongs},
    {"sdr33", MakeSdr33Reader, Sdr33Opens, Sdr33Belongs},
    {"rw5", MakeRw5Reader, Rw5Opens, Rw5Belongs},
    {"nikon-raw", MakeNikonRawReader, NikonRawOpens, NikonRawBelongs},
    {"gts7", MakeGts7Reader, Gts7Opens, Gts7Belongs},
    {"listing", MakeListingReader, ListingOpens, ListingBelongs},
};

// Enough lines to tell the formats apart, few enough to look at before reading a file.
constexpr std::size_t kLinesLookedAt = 12;
constexpr std::size_t kHeadBytes = std::size_t{64} * 1024;

}  // namespace

const std::vector<std::string>& ObservationReaderNames() {
  // Built once on first use, in table order.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const ReaderEntry& entry : kReaders) out.push_back(entry.Name);
    return out;
  }();
  return names;
}

std::unique_ptr<ObservationReader> MakeObservationReader(std::string_view name,
                                                         const EditionProfile& edition) {
  for (const ReaderEntry& entry : kReaders)
    if (name == entry.Name) return entry.Make(edition);
  // The constructor turns this null into std::invalid_argument.
  return nullptr;
}

std::optional<std::string> DetectObservationFormat(std::string_view fileBytes) {
  static const std::string utf8Mark = "\xEF\xBB\xBF";
  // A UTF-8 byte order mark is skipped, so the first line's content starts at offset zero for
  // Opens.
  if (fileBytes.substr(0, 3) == utf8Mark) fileBytes.remove_prefix(3);
  const std::string_view head = fileBytes.substr(0, kHeadBytes);
  std::vector<std::string> lines;
  ForEachLine(head, [&lines](std::size_t, const std::string& text) {
    // At most kLinesLookedAt + 1 non-blank lines are kept; the extra one only shows that more
    // follow. With 20 non-blank lines, 13 are kept, and the pop below leaves 12.
    if (lines.size() <= kLinesLookedAt && !TrimBytes(text).empty()) lines.push_back(text);
  });
  // A line the head's end cuts through is not held against a format.
  if (lines.size() > kLinesLookedAt || head.size() < fileBytes.size()) {
    // When the head is cut short of the file, the last kept line is dropped even if it happened to
    // end whole.
    if (!lines.empty()) lines.pop_back();
  }
  // A blank head, or one holding a single cut line, names no format.
  if (lines.empty()) return std::nullopt;
  for (const ReaderEntry& entry : kReaders) {
    if (!entry.Opens(lines.front())) continue;
    bool all = true;
    for (const std::string& line : lines) all = all && entry.Belongs(line);
    if (all) return std::string(entry.Name);
  }
  return std::nullopt;
}

ObservationReduction::ObservationReduction(std::string_view readerName,
                                           const ReductionOptions& options)
    : engine_(options) {
  reader_ = MakeObservationReader(readerName, *options.Edition);
  if (!reader_)
    throw std::invalid_argument("no observation reader named " + std::string(readerName));
}

void ObservationReduction::FeedLine(const std::string& text) {
  reader_->ReadLine(++line_, text, engine_);
}

ReductionResult ObservationReduction::Finish() {
  // The reader hands on any record still waiting for a line before the engine totals the result.
  reader_->Finish(engine_);
  return engine_.Finish();
}

ReductionResult ReduceObservations(std::string_view readerName, std::string_view fileBytes,
                                   const ReductionOptions& options) {
  ObservationReduction reduction(readerName, options);
  // ForEachLine's own count is ignored; FeedLine numbers the lines again from 1 in the same order.
  ForEachLine(fileBytes,
              [&reduction](std::size_t, const std::string& text) { reduction.FeedLine(text); });
  return reduction.Finish();
}

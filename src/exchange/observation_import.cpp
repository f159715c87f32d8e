// Observation files as import formats: the reduction of survey/ behind the exchange table.
#include "exchange/observation_import.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "survey/observation_reduction.h"
#include "text/bytes.h"

namespace {

using E = EditionId;
using T = TextId;

struct ObservationFormat {
  const char* Name;     // on the command line and of the survey reader
  const char* Pattern;  // of its file dialog entry
  TextId Description;
};

const ObservationFormat kFormats[] = {
    {kDetectObservationFormat, "*", T::FilterObservationsAuto},
    {"gsi", "*.gsi", T::FilterGsi},
    {"sdr33", "*.sdr", T::FilterSdr33},
    {"nikon-raw", "*.raw", T::FilterNikonRaw},
    {"gts7", "*.txt", T::FilterGts7},
    {"rw5", "*.rw5", T::FilterRw5},
    {"listing", "*.TXT", T::FilterObservationListing},
};

const std::string kByteOrderMark = "\xEF\xBB\xBF";

// Detection looks at this many lines that are not blank, and at no more than this many bytes.
constexpr int kLinesForDetection = 13;
constexpr std::size_t kBytesForDetection = std::size_t{64} * 1024;

ImportResult Failure(std::string detail) {
  ImportResult failed;
  failed.Status = ImportStatus::Failed;
  failed.Detail = std::move(detail);
  return failed;
}

// The readers' names, after a blank each but the first, for the refusal of a file none reads.
std::string ReaderNames() {
  std::string names;
  for (const std::string& name : ObservationReaderNames())
    names += (names.empty() ? "" : " ") + name;
  return names;
}

// The file's first lines, enough to tell the formats apart: they end where the detection stops
// looking, so no line is cut.
bool FileHead(const ImportSource& file, std::string* head) {
  int lines = 0;
  return file.EachLine([&](const std::string& line) {
    *head += line;
    *head += "\n";
    if (!TrimBytes(line).empty()) ++lines;
    return lines < kLinesForDetection && head->size() < kBytesForDetection;
  });
}

}  // namespace

std::vector<ExchangeFormatEntry> ObservationImportFormats() {
  std::vector<ExchangeFormatEntry> entries;
  for (const ObservationFormat& format : kFormats) {
    const std::string name = format.Name;
    entries.push_back({.Name = format.Name,
                       .Pattern = format.Pattern,
                       .Description = format.Description,
                       .ImportedIn = {E::Chinese, E::English, E::EarlyEnglish},
                       .Reducer = [name](const EditionProfile& profile, const ImportSource& file,
                                         const ImportOptions& options) {
                         return ImportObservations(profile, file, name, options);
                       }});
  }
  return entries;
}

ImportResult ImportObservations(const EditionProfile& profile, const ImportSource& file,
                                std::string_view readerName, const ImportOptions& options) {
  std::string reader(readerName);
  if (reader == kDetectObservationFormat) {
    std::string head;
    if (!FileHead(file, &head)) return Failure(file.ReadFailure());
    const std::optional<std::string> found = DetectObservationFormat(head);
    if (!found) return Failure(FillText(profile, T::ObservationFormatUnknown, ReaderNames()));
    reader = *found;
  }

  ImportResult result;
  ObservationReduction reduction(reader, {.Edition = &profile, .Feet = options.Feet});
  bool first = true;
  bool anyText = false;
  if (!file.EachLine([&](const std::string& line) {
        // A file written as UTF-8 with its mark: names and codes become GBK, as other imports do.
        if (first && line.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0)
          result.Notes.ReadAsUtf8 = true;
        const std::string text = !result.Notes.ReadAsUtf8
                                     ? line
                                     : Utf8ToGbk(first ? line.substr(kByteOrderMark.size()) : line,
                                                 &result.Notes.CharactersReplaced);
        first = false;
        anyText = anyText || !TrimBytes(text).empty();
        reduction.FeedLine(text);
        return true;
      }))
    return Failure(file.ReadFailure());
  ReductionResult reduced = reduction.Finish();

  if (anyText && reduced.Summary.Used == 0)
    return Failure(FillText(profile, T::ObservationsNoneUsable, reader));
  const std::size_t capacity = static_cast<std::size_t>(std::max(profile.MaxRecords, 0));
  if (reduced.Points.size() > capacity) {
    reduced.Points.resize(capacity);
    result.Notes.CutAtCapacity = true;
  }
  result.Status = ImportStatus::Imported;
  result.Lines = std::move(reduced.Points);
  result.Observations =
      ObservationNotes{std::move(reader), std::move(reduced.Report), reduced.Summary};
  return result;
}

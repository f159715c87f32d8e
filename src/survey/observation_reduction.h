// Instrument files to coordinates: the readers by their short names, the recognition of a file
// from its first lines, and the reduction of a whole file or of lines fed one at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edition/edition_profile.h"
#include "survey/observation_reader.h"
#include "survey/reduction_engine.h"

// The short names of the readers, most common makers first: gsi, sdr33, rw5, nikon-raw, gts7,
// listing (the program's own observation listings).
const std::vector<std::string>& ObservationReaderNames();

// The reader of that name, or nullptr when there is none.
std::unique_ptr<ObservationReader> MakeObservationReader(std::string_view name,
                                                         const EditionProfile& edition);

// The reader for a file, told from its first lines; none for a file no reader recognises, which
// is then never read as something else.
std::optional<std::string> DetectObservationFormat(std::string_view fileBytes);

// A reduction fed line by line, for a caller that streams a file.
class ObservationReduction {
 public:
  // Throws std::invalid_argument for a reader name that does not exist or options without an
  // edition.
  ObservationReduction(std::string_view readerName, const ReductionOptions& options);

  // One line of the file, without its line break.
  void FeedLine(const std::string& text);
  ReductionResult Finish();

 private:
  std::unique_ptr<ObservationReader> reader_;
  ReductionEngine engine_;
  std::size_t line_ = 0;
};

// The whole file at once. Throws std::invalid_argument like ObservationReduction.
ReductionResult ReduceObservations(std::string_view readerName, std::string_view fileBytes,
                                   const ReductionOptions& options);

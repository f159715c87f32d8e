// What an import gives back: the job's new lines, or why there are none, and what it noticed
// about the file besides its records.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "job/job_line.h"
#include "survey/reduction_engine.h"

enum class ImportStatus {
  Imported,    // Lines holds the new job
  NotScs2002,  // the SCS2002 check refused the file
  Failed       // the file could not be read or a line could not be scanned; Detail says why
};

// What an import noticed about the file besides its records, for the user to hear of.
struct ImportNotes {
  bool CutAtCapacity = false;  // the file held more lines (SCS2002: records) than a job takes
  bool FirstLineLooksLikeTitles = false;  // no digit in any of its coordinate fields
  bool ReadAsUtf8 = false;                // it began with the UTF-8 byte-order mark
  std::size_t CharactersReplaced = 0;     // of a UTF-8 file: characters GBK lacks, now "?"
  // Points of the file that became no record, named by their number in the file, a line per
  // reason in the edition's words (UTF-8); empty where a reader has none to name.
  std::vector<std::string> PointsWithoutRecord{};
};

// What the reduction of a file of observations made of it.
struct ObservationNotes {
  std::string Reader;  // the reader that read it ("gsi"), the one found where detection chose
  std::string Report;  // the reduction report, in the program's code page (GBK)
  ReductionSummary Summary;
};

struct [[nodiscard]] ImportResult {
  ImportStatus Status = ImportStatus::Failed;
  std::vector<JobLine> Lines;
  std::string Detail;  // UTF-8, for the error box after the import warning
  ImportNotes Notes;   // Imported only
  std::optional<ObservationNotes> Observations;  // formats of observations only
};

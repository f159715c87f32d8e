// Sort of job lines: the table's rebuild followed by its write-back.
#include "link/job_line_sort.h"

#include "job/String_func.h"

std::vector<std::string> SortJobLines(const EditionProfile& profile, const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  const std::size_t rows = static_cast<std::size_t>(profile.MaxRecords);
  for (std::size_t i = 0; i < lines.size() && i < rows; ++i) {
    PointRecord record = SplitJobLine(lines[i]);
    if (!IsCompleteRecord(record)) continue;
    // Fields read from the columns are never longer than 11, so the write-back's cut to 11
    // characters cannot change them here.
    out.push_back(MakeJobLine(record));
  }
  return out;
}

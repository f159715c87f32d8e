// Import readers: every line of a file becomes one job line; only an SCS2002 file is checked as a
// whole, and only its numbers are rewritten.
#include <algorithm>
#include <stdexcept>

#include "exchange/exchange_formats.h"
#include "exchange/comma_scan.h"
#include "job/file_error_texts.h"
#include "text/bytes.h"
#include "text/failure.h"
#include "text/files.h"
#include "text/numbers.h"

namespace {

constexpr std::size_t kNameAndCodeWidth = 8;

// An SCS2002 coordinate: read as a number, replaced by 0 outside the accepted range, and written
// with three decimals.
std::string Scs2002Coordinate(const std::string& text) {
  double value = LeadingNumber(text);
  if (value > kMaxCoordinate || value < kMinCoordinate) value = 0.0;
  return Format000(value);
}

// Name and code are cut to their column width: a longer one would push N, E and Z out of their
// columns and corrupt the record. A code that fits stays as it stands, blanks and all; a longer
// one loses its outer blanks before it is cut, so that the blanks do not take the place of its
// characters.
std::string Scs2002Code(const std::string& line) {
  if (line.size() <= kNameAndCodeWidth) return line;
  return CutBytesKeepingCharacters(TrimBytes(line), kNameAndCodeWidth);
}

using LineReader = JobLine (*)(const std::string&);

LineReader ReaderFor(ExchangeFormat format) {
  switch (format) {
    case ExchangeFormat::TopconPts: return ParseTopconPtsLine;
    case ExchangeFormat::Cass5: return ParseCassLine;
    case ExchangeFormat::CommaText: return ParseCommaTextLine;
    default: return nullptr;
  }
}

// Reads every line in place; false, with why, at the first line that cannot be read.
bool ReadLinesInPlace(ExchangeFormat format, std::vector<std::string>* lines, std::string* why) {
  if (format == ExchangeFormat::Sv300) {
    for (std::size_t i = 0; i < lines->size(); ++i) {
      JobLine read;
      if (!ParseSv300Line((*lines)[i], &read))
        return FailWith(why,
                        "Line " + std::to_string(i + 1) + " has no comma before its point name");
      (*lines)[i] = std::move(read);
    }
    return true;
  }
  const LineReader reader = ReaderFor(format);
  for (std::string& line : *lines) line = reader(line);
  return true;
}

}  // namespace

bool ReadScs2002File(const std::vector<std::string>& lines, int maxRecords,
                     std::vector<JobLine>* out) {
  const std::size_t count = lines.size();
  if (count < 6 || count % 5 != 2) return false;
  if (TrimBytes(lines.back()) != "E") return false;
  const std::size_t records = (count - 2) / 5;
  if (TrimBytes(lines.front()) != std::to_string(records)) return false;

  const std::size_t kept = std::min(records, static_cast<std::size_t>(std::max(maxRecords, 0)));
  std::vector<JobLine> job;
  job.reserve(kept);
  for (std::size_t r = 0; r < kept; ++r) {
    const std::string* record = &lines[1 + 5 * r];
    const std::string name = CutBytesKeepingCharacters(TrimBytes(record[0]), kNameAndCodeWidth);
    job.push_back(MakeJobLine(name, Scs2002Code(record[1]), Scs2002Coordinate(record[2]),
                              Scs2002Coordinate(record[3]), Scs2002Coordinate(record[4])));
  }
  *out = std::move(job);
  return true;
}

ImportResult ImportJobLines(const EditionProfile& profile, ExchangeFormat format,
                            const std::string& fileBytes) {
  if (!EditionOffersImport(profile, format))
    throw std::invalid_argument("import format not offered by this edition");
  ImportResult result;
  std::vector<std::string> lines = SplitLines(fileBytes);
  if (format == ExchangeFormat::Scs2002) {
    result.Status = ReadScs2002File(lines, profile.MaxRecords, &result.Lines)
                        ? ImportStatus::Imported
                        : ImportStatus::NotScs2002;
    return result;
  }
  if (lines.size() > static_cast<std::size_t>(profile.MaxRecords))
    lines.resize(static_cast<std::size_t>(profile.MaxRecords));
  if (!ReadLinesInPlace(format, &lines, &result.Detail)) {
    result.Status = ImportStatus::Failed;
    return result;
  }
  result.Status = ImportStatus::Imported;
  result.Lines = std::move(lines);
  return result;
}

ImportResult ImportJobFile(const EditionProfile& profile, ExchangeFormat format,
                           const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, &bytes)) {
    ImportResult failed;
    failed.Status = ImportStatus::Failed;
    failed.Detail = CannotOpenFileText(path);
    return failed;
  }
  return ImportJobLines(profile, format, bytes);
}

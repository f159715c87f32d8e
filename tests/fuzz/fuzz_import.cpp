// Import of any file in every format each edition offers (ImportJobLines), and the SCS2002 check.
//
// The file's lines are those of a text loader (CR LF, LF or CR, a last line without an end). A
// line format keeps the edition's first capacity lines and makes one job line of each with the
// format's reader; only an SV300 line without a comma fails the import, naming the first such line.
// An SCS2002 file is taken exactly when its line count, count line and "E" line say so; each
// record becomes a job line of 54 bytes whose N, E and Z are the values (0 outside the range)
// written with three decimals, whose name and code are those of the file cut to their columns.
//
// The last byte of the input is not part of the file: its lowest three bits all set repeat the
// file's lines until they pass every edition's capacity, 6 repeats the records of an SCS2002
// file to 2100; the upper five bits then pick the edition and format that read the grown file.
//
// A file of observations is reduced instead: refused with a reason and no lines, or imported
// with its report and at most the edition's capacity of 54-byte job lines, cut exactly when the
// reduction gave more points than that.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "exchange/comma_scan.h"
#include "exchange/exchange_formats.h"
#include "fuzz_support.h"
#include "text/files.h"
#include "text/numbers.h"

namespace {

// The file's lines as a text loader reads them, split here by its own rule.
std::vector<std::string> TextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string current;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      current += c;
      open = true;
    }
  }
  if (open) lines.push_back(current);
  return lines;
}

// The job line of one file line; only reached for SV300 lines that have their comma.
JobLine ReadLine(ExchangeFormat format, const std::string& line) {
  if (format == ExchangeFormat::TopconPts) return ParseTopconPtsLine(line);
  if (format == ExchangeFormat::Sv300) {
    JobLine job;
    FUZZ_CHECK(ParseSv300Line(line, &job), line);
    return job;
  }
  if (format == ExchangeFormat::Cass5) return ParseCassLine(line);
  return ParseCommaTextLine(line);
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// A coordinate of an SCS2002 file as the job holds it: 0 outside the range, three decimals.
std::string Scs2002Coordinate(const std::string& text) {
  double value = LeadingNumber(text);
  if (value > kMaxCoordinate || value < kMinCoordinate) value = 0.0;
  return fuzz::ReferenceFixed(value, 3);
}

void CheckScs2002(const EditionProfile& profile, const std::vector<std::string>& lines,
                  const ImportResult& result, const std::string& file) {
  const std::size_t count = lines.size();
  const std::size_t records = count >= 2 ? (count - 2) / 5 : 0;
  const bool accepted = count >= 6 && count % 5 == 2 && fuzz::Trim(lines.back()) == "E" &&
                        fuzz::Trim(lines.front()) == std::to_string(records);
  FUZZ_CHECK((result.Status == ImportStatus::Imported) == accepted, profile.DirName, file);
  if (!accepted) {
    FUZZ_CHECK(result.Status == ImportStatus::NotScs2002 && result.Lines.empty(), file);
    std::vector<JobLine> untouched{"keep"};
    FUZZ_CHECK(!ReadScs2002File(lines, profile.MaxRecords, &untouched), file);
    FUZZ_CHECK(untouched.size() == 1 && untouched[0] == "keep", file);
    return;
  }
  const std::size_t kept = std::min(records, static_cast<std::size_t>(profile.MaxRecords));
  FUZZ_CHECK(result.Lines.size() == kept, profile.DirName, file);
  for (std::size_t r = 0; r < kept; ++r) {
    const JobLine& job = result.Lines[r];
    const std::string* source = &lines[1 + 5 * r];
    FUZZ_CHECK(job.size() == 54 && job[8] == ' ' && job[17] == ' ', profile.DirName, file,
               "job line", job);
    // Name and code: what the file holds, cut to their eight columns without splitting a
    // character; the name trimmed first, the code only when it is too long.
    const std::string name = fuzz::CutKeepingCharacters(fuzz::Trim(source[0]), 8);
    const std::string code =
        source[1].size() <= 8 ? source[1] : fuzz::CutKeepingCharacters(fuzz::Trim(source[1]), 8);
    FUZZ_CHECK(fuzz::Trim(job.substr(0, 8)) == fuzz::Trim(name), file, "job line", job);
    FUZZ_CHECK(fuzz::Trim(job.substr(9, 8)) == fuzz::Trim(code), file, "job line", job);
    // Coordinates: exactly the three-decimal form, in its 12 columns (the two range ends take
    // all 12, every other value leaves the separator blank).
    for (int axis = 0; axis < 3; ++axis) {
      const std::string expected = Scs2002Coordinate(source[2 + axis]);
      const std::string column = job.substr(18 + 12 * static_cast<std::size_t>(axis), 12);
      FUZZ_CHECK(column == Padded(expected, 12), file, "job line", job, "expected", expected);
    }
    FUZZ_CHECK(fuzz::ColumnFields(job) == fuzz::RecordFields(SplitJobLine(job)), file, "job line",
               job);
  }
}

// `period`: when non-zero, line i is line i - period again, and so is its job line.
void CheckLineFormat(const EditionProfile& profile, ExchangeFormat format,
                     const std::vector<std::string>& lines, std::size_t period,
                     const ImportResult& result, const std::string& file) {
  const std::size_t kept = std::min(lines.size(), static_cast<std::size_t>(profile.MaxRecords));
  std::size_t firstWithoutComma = kept;
  if (format == ExchangeFormat::Sv300)
    for (std::size_t i = 0; i < kept && firstWithoutComma == kept; ++i)
      if (lines[i].find(',') == std::string::npos) firstWithoutComma = i;
  if (firstWithoutComma < kept) {
    FUZZ_CHECK(result.Status == ImportStatus::Failed, profile.DirName, file);
    FUZZ_CHECK(result.Detail.find(std::to_string(firstWithoutComma + 1)) != std::string::npos, file,
               "detail", result.Detail);
    return;
  }
  FUZZ_CHECK(result.Status == ImportStatus::Imported, profile.DirName, file);
  FUZZ_CHECK(result.Lines.size() == kept, profile.DirName, file);
  for (std::size_t i = 0; i < kept; ++i) {
    const JobLine& job = result.Lines[i];
    if (period > 0 && i >= period) {
      FUZZ_CHECK(job == result.Lines[i - period], profile.DirName, lines[i], "job line", job);
      continue;
    }
    FUZZ_CHECK(job == ReadLine(format, lines[i]), profile.DirName, lines[i], "job line", job);
    FUZZ_CHECK(fuzz::KeepsColumns(job), profile.DirName, lines[i], "job line", job);
    FUZZ_CHECK(fuzz::ColumnFields(job) == fuzz::RecordFields(SplitJobLine(job)), lines[i],
               "job line", job);
  }
}

// The file's lines repeated until they pass every edition's capacity; returns how many lines
// repeat, or 0 when the file stays as it is.
std::size_t RepeatPastCapacity(std::string* file) {
  const std::vector<std::string> lines = TextLines(*file);
  const std::size_t once = lines.size();
  if (once == 0 || once >= 2100 || file->size() * (2100 / once + 1) > 400000) return 0;
  std::string body;
  for (const std::string& line : lines) body += line + "\r\n";
  file->clear();
  for (std::size_t n = 0; n < 2100; n += once) *file += body;
  return once;
}

// An SCS2002 file whose records are repeated to 2100 of them, count line adjusted.
void GrowScs2002(std::string* file) {
  const std::vector<std::string> lines = TextLines(*file);
  if (lines.size() < 7 || lines.size() % 5 != 2 || lines.size() > 200) return;
  const std::size_t records = (lines.size() - 2) / 5;
  std::string grown = std::to_string(2100 / records * records) + "\r\n";
  for (std::size_t n = 0; n + records <= 2100; n += records)
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) grown += lines[i] + "\r\n";
  *file = grown + lines.back();
}

void CheckObservations(const EditionProfile& profile, const ImportResult& result,
                       const std::string& file) {
  if (result.Status != ImportStatus::Imported) {
    FUZZ_CHECK(result.Status == ImportStatus::Failed && result.Lines.empty() &&
                   !result.Detail.empty() && !result.Observations,
               profile.DirName, file);
    return;
  }
  FUZZ_CHECK(result.Observations && !result.Observations->Report.empty(), profile.DirName, file);
  const ReductionSummary& summary = result.Observations->Summary;
  const std::size_t points = static_cast<std::size_t>(summary.Computed + summary.TakenAsGiven);
  const std::size_t capacity = static_cast<std::size_t>(profile.MaxRecords);
  FUZZ_CHECK(result.Lines.size() == std::min(points, capacity), profile.DirName, file);
  FUZZ_CHECK(result.Notes.CutAtCapacity == (points > capacity), profile.DirName, file);
  for (const JobLine& job : result.Lines)
    FUZZ_CHECK(job.size() == 54 && job[8] == ' ' && job[17] == ' ', profile.DirName, file, job);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string file(reinterpret_cast<const char*>(data), size - 1);
  const int mode = data[size - 1] & 7;
  std::size_t period = 0;  // lines that repeat after this many, when the file was repeated
  if (mode == 7) period = RepeatPastCapacity(&file);
  if (mode == 6) GrowScs2002(&file);
  const std::vector<std::string> lines = TextLines(file);
  FUZZ_CHECK(SplitLines(file) == lines, file);
  const bool utf8 = file.compare(0, 3, "\xEF\xBB\xBF") == 0;

  // A grown file is read in one edition and format only (the upper bits choose), to keep runs fast.
  const bool grown = mode >= 6;
  int pair = 0;
  const int chosen = data[size - 1] >> 3;
  for (const EditionProfile* profile : AllEditionProfiles()) {
    for (ExchangeFormat format : EditionFormats(*profile, ExchangeWay::Import)) {
      if (grown && pair++ % 9 != chosen % 9) continue;
      const ImportResult result = ImportJobLines(*profile, format, file);
      if (ExchangeFormatRow(format).Reducer)
        CheckObservations(*profile, result, file);
      else if (format == ExchangeFormat::Scs2002)
        CheckScs2002(*profile, lines, result, file);
      else if (!utf8)  // converted to GBK first: tests/unit/import_notes_test.cpp
        CheckLineFormat(*profile, format, lines, period, result, file);
    }
  }
  return 0;
}

// Import readers: every line of a file becomes one job line; only an SCS2002 file is checked as a
// whole, and only its numbers are rewritten.
#include <algorithm>
#include <stdexcept>

#include "exchange/comma_scan.h"
#include "exchange/exchange_formats.h"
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

const std::string kByteOrderMark = "\xEF\xBB\xBF";

// A line format's file that begins with the UTF-8 byte-order mark was written as UTF-8 (by a
// spreadsheet, say): its lines become GBK, the program's code page, each character GBK lacks a
// "?". Any other file is taken as GBK bytes, as it stands. A file that is the mark and nothing
// else (`onlyTheMark`) has no line, as an empty file has none; the mark followed by a line end
// is an empty line, as the line end alone would be.
void ConvertUtf8File(std::vector<std::string>* lines, bool onlyTheMark, ImportNotes* notes) {
  if (lines->empty() || lines->front().compare(0, 3, kByteOrderMark) != 0) return;
  lines->front().erase(0, 3);
  notes->ReadAsUtf8 = true;
  if (onlyTheMark) lines->clear();
  for (std::string& line : *lines) line = Utf8ToGbk(line, &notes->CharactersReplaced);
}

// A first line of column titles ("Name,Code,N,E,Z") reads as a record like any other; it is
// told by coordinate fields that hold text but not a single digit.
bool LooksLikeTitles(const JobLine& line) {
  bool anyText = false;
  for (const std::string& field : {JobLineN(line), JobLineE(line), JobLineZ(line)}) {
    const std::string text = TrimBytes(field);
    if (std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    anyText = anyText || !text.empty();
  }
  return anyText;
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

// The lines of an SCS2002 file needed to read at most maxRecords records: the count line and five
// a record. The check needs the whole file's line count and last line besides.
std::size_t Scs2002LinesNeeded(int maxRecords) {
  return 1 + 5 * static_cast<std::size_t>(std::max(maxRecords, 0));
}

// The SCS2002 check and reading on the shape of a file: `first` holds its first lines (at least
// Scs2002LinesNeeded of them, or all), `count` its number of lines and `last` its last line.
bool ReadScs2002Shape(const std::vector<std::string>& first, std::size_t count,
                      const std::string& last, int maxRecords, std::vector<JobLine>* out) {
  if (count < 6 || count % 5 != 2) return false;
  if (TrimBytes(last) != "E") return false;
  const std::size_t records = (count - 2) / 5;
  if (TrimBytes(first.front()) != std::to_string(records)) return false;

  const std::size_t kept = std::min(records, static_cast<std::size_t>(std::max(maxRecords, 0)));
  std::vector<JobLine> job;
  job.reserve(kept);
  for (std::size_t r = 0; r < kept; ++r) {
    const std::string* record = &first[1 + 5 * r];
    const std::string name = CutBytesKeepingCharacters(TrimBytes(record[0]), kNameAndCodeWidth);
    job.push_back(MakeJobLine(name, Scs2002Code(record[1]), Scs2002Coordinate(record[2]),
                              Scs2002Coordinate(record[3]), Scs2002Coordinate(record[4])));
  }
  *out = std::move(job);
  return true;
}

// Imports a file from its shape: its first lines (at least as many as the import reads, or all),
// and its line count and last line, which only the SCS2002 check needs.
ImportResult ImportFileShape(const EditionProfile& profile, ExchangeFormat format,
                             FileLineSummary file, bool onlyTheMark) {
  if (!EditionOffersImport(profile, format))
    throw std::invalid_argument("import format not offered by this edition");
  ImportResult result;
  if (format == ExchangeFormat::Scs2002) {
    result.Status = ReadScs2002Shape(file.FirstLines, file.LineCount, file.LastLine,
                                     profile.MaxRecords, &result.Lines)
                        ? ImportStatus::Imported
                        : ImportStatus::NotScs2002;
    result.Notes.CutAtCapacity =
        result.Status == ImportStatus::Imported && (file.LineCount - 2) / 5 > result.Lines.size();
    return result;
  }
  std::vector<std::string>& lines = file.FirstLines;
  if (lines.size() > static_cast<std::size_t>(profile.MaxRecords)) {
    lines.resize(static_cast<std::size_t>(profile.MaxRecords));
    result.Notes.CutAtCapacity = true;
  }
  ConvertUtf8File(&lines, onlyTheMark, &result.Notes);
  if (!ReadLinesInPlace(format, &lines, &result.Detail)) {
    result.Status = ImportStatus::Failed;
    result.Notes = ImportNotes();
    return result;
  }
  result.Notes.FirstLineLooksLikeTitles = !lines.empty() && LooksLikeTitles(lines.front());
  result.Status = ImportStatus::Imported;
  result.Lines = std::move(lines);
  return result;
}

}  // namespace

bool ReadScs2002File(const std::vector<std::string>& lines, int maxRecords,
                     std::vector<JobLine>* out) {
  return ReadScs2002Shape(lines, lines.size(), lines.empty() ? std::string() : lines.back(),
                          maxRecords, out);
}

ImportResult ImportJobLines(const EditionProfile& profile, ExchangeFormat format,
                            const std::string& fileBytes) {
  FileLineSummary file;
  file.FirstLines = SplitLines(fileBytes);
  file.LineCount = file.FirstLines.size();
  if (!file.FirstLines.empty()) file.LastLine = file.FirstLines.back();
  return ImportFileShape(profile, format, std::move(file), fileBytes == kByteOrderMark);
}

// The file is read only as far as the import needs it: a line format up to the edition's
// capacity and one line more, which tells a file cut short; an SCS2002 file to its end for its
// check, keeping no more lines than a job takes.
ImportResult ImportJobFile(const EditionProfile& profile, ExchangeFormat format,
                           const std::string& path) {
  FileLineSummary file;
  const bool read =
      format == ExchangeFormat::Scs2002
          ? ReadFileLineSummary(path, Scs2002LinesNeeded(profile.MaxRecords), &file)
          : ReadFileLines(path, static_cast<std::size_t>(std::max(profile.MaxRecords, 0)) + 1,
                          &file.FirstLines);
  if (!read) {
    ImportResult failed;
    failed.Status = ImportStatus::Failed;
    failed.Detail = CannotOpenFileText(path);
    return failed;
  }
  // Lines alone do not tell the mark from the mark and a line end: the bytes do.
  bool onlyTheMark = false;
  if (file.FirstLines.size() == 1 && file.FirstLines.front() == kByteOrderMark) {
    std::string head;
    onlyTheMark = ReadFileInPieces(path,
                                   [&head](std::string_view piece) {
                                     head.append(piece);
                                     return head.size() <= kByteOrderMark.size();
                                   }) &&
                  head == kByteOrderMark;
  }
  return ImportFileShape(profile, format, std::move(file), onlyTheMark);
}

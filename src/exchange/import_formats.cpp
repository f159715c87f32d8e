// Import readers: every line of a file becomes one job line; only an SCS2002 file is checked as a
// whole, and only its numbers are rewritten.
#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

#include "exchange/comma_scan.h"
#include "exchange/exchange_formats.h"
#include "job/file_error_texts.h"
#include "text/bytes.h"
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

ImportResult Unreadable(const ImportSource& file) {
  ImportResult failed;
  failed.Status = ImportStatus::Failed;
  failed.Detail = file.ReadFailure();
  return failed;
}

using LineParser = std::function<bool(const std::string& line, JobLine* out)>;

// A file of one record a line: read up to the edition's capacity and one line more, which tells
// a file cut short.
ImportResult ReadEachLine(const EditionProfile& profile, const ImportSource& file,
                          const LineParser& parse, const char* why) {
  const std::size_t capacity = static_cast<std::size_t>(std::max(profile.MaxRecords, 0));
  std::vector<std::string> lines;
  if (!file.FirstLines(capacity + 1, &lines)) return Unreadable(file);
  const bool onlyTheMark =
      lines.size() == 1 && lines.front() == kByteOrderMark && file.IsByteOrderMarkAlone();
  ImportResult result;
  if (lines.size() > capacity) {
    lines.resize(capacity);
    result.Notes.CutAtCapacity = true;
  }
  ConvertUtf8File(&lines, onlyTheMark, &result.Notes);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    JobLine read;
    if (!parse(lines[i], &read)) {
      result.Status = ImportStatus::Failed;
      result.Detail = "Line " + std::to_string(i + 1) + " " + why;
      result.Notes = ImportNotes();
      return result;
    }
    lines[i] = std::move(read);
  }
  result.Notes.FirstLineLooksLikeTitles = !lines.empty() && LooksLikeTitles(lines.front());
  result.Status = ImportStatus::Imported;
  result.Lines = std::move(lines);
  return result;
}

// Hands each line of a text that comes in pieces to `each` as soon as it ends, holding only the
// line being read; the lines are those SplitLines makes of the whole text.
class LineStream {
 public:
  explicit LineStream(const std::function<bool(const std::string& line)>& each) : each_(each) {}
  void Take(std::string_view piece) {
    for (const char c : piece) {
      if (!going_) return;
      if (afterCr_) {
        afterCr_ = false;
        if (c == '\n') continue;
      }
      if (c == '\r' || c == '\n') {
        afterCr_ = c == '\r';
        going_ = each_(line_);
        line_.clear();
      } else {
        line_ += c;
      }
    }
  }
  bool Going() const { return going_; }
  // A last line without a line end is a line unless it is empty.
  void Finish() {
    if (going_ && !line_.empty()) going_ = each_(line_);
    line_.clear();
  }

 private:
  const std::function<bool(const std::string& line)>& each_;
  std::string line_;
  bool afterCr_ = false;
  bool going_ = true;
};

// A file given as its bytes: every line is at hand.
class BytesSource : public ImportSource {
 public:
  explicit BytesSource(const std::string& bytes) : bytes_(bytes) {}
  bool FirstLines(std::size_t count, std::vector<std::string>* lines) const override {
    *lines = SplitLines(bytes_);
    if (lines->size() > count) lines->resize(count);
    return true;
  }
  bool Shape(std::size_t keep, FileLineSummary* shape) const override {
    shape->FirstLines = SplitLines(bytes_);
    shape->LineCount = shape->FirstLines.size();
    shape->LastLine = shape->FirstLines.empty() ? std::string() : shape->FirstLines.back();
    if (shape->FirstLines.size() > keep) shape->FirstLines.resize(keep);
    return true;
  }
  bool IsByteOrderMarkAlone() const override { return bytes_ == kByteOrderMark; }
  std::string ReadFailure() const override { return std::string(); }
  bool EachLine(const std::function<bool(const std::string& line)>& each) const override {
    LineStream lines(each);
    lines.Take(bytes_);
    lines.Finish();
    return true;
  }

 private:
  const std::string& bytes_;
};

// A file on disk, read no further than asked.
class FileSource : public ImportSource {
 public:
  explicit FileSource(const std::string& path) : path_(path) {}
  bool FirstLines(std::size_t count, std::vector<std::string>* lines) const override {
    return ReadFileLines(path_, count, lines);
  }
  bool Shape(std::size_t keep, FileLineSummary* shape) const override {
    return ReadFileLineSummary(path_, keep, shape);
  }
  bool IsByteOrderMarkAlone() const override {
    std::string head;
    return ReadFileInPieces(path_,
                            [&head](std::string_view piece) {
                              head.append(piece);
                              return head.size() <= kByteOrderMark.size();
                            }) &&
           head == kByteOrderMark;
  }
  std::string ReadFailure() const override { return CannotOpenFileText(path_); }
  bool EachLine(const std::function<bool(const std::string& line)>& each) const override {
    LineStream lines(each);
    const bool read = ReadFileInPieces(path_, [&lines](std::string_view piece) {
      lines.Take(piece);
      return lines.Going();
    });
    if (read) lines.Finish();
    return read;
  }

 private:
  const std::string& path_;
};

ImportResult ImportFrom(const EditionProfile& profile, ExchangeFormat format,
                        const ImportSource& file, const ImportOptions& options) {
  if (!EditionOffersImport(profile, format))
    throw std::invalid_argument("import format not offered by this edition");
  const ExchangeFormatEntry& row = ExchangeFormatRow(format);
  if (row.Reducer) return row.Reducer(profile, file, options);
  if (row.Reader) return row.Reader(profile, file);
  ImportResult result;
  result.Detail = std::string("The format '") + format.Name() + "' is read from a file only";
  return result;
}

}  // namespace

bool ImportSource::EachLine(const std::function<bool(const std::string& line)>& each) const {
  std::vector<std::string> lines;
  if (!FirstLines(std::numeric_limits<std::size_t>::max(), &lines)) return false;
  for (const std::string& line : lines)
    if (!each(line)) break;
  return true;
}

ImportReader RecordPerLineReader(JobLine (*parse)(const std::string& line)) {
  return [parse](const EditionProfile& profile, const ImportSource& file) {
    return ReadEachLine(
        profile, file,
        [parse](const std::string& line, JobLine* out) {
          *out = parse(line);
          return true;
        },
        "");
  };
}

ImportReader RecordPerLineReader(bool (*parse)(const std::string& line, JobLine* out),
                                 const char* why) {
  return [parse, why](const EditionProfile& profile, const ImportSource& file) {
    return ReadEachLine(profile, file, parse, why);
  };
}

ImportResult ReadScs2002Job(const EditionProfile& profile, const ImportSource& file) {
  FileLineSummary shape;
  if (!file.Shape(Scs2002LinesNeeded(profile.MaxRecords), &shape)) return Unreadable(file);
  ImportResult result;
  result.Status = ReadScs2002Shape(shape.FirstLines, shape.LineCount, shape.LastLine,
                                   profile.MaxRecords, &result.Lines)
                      ? ImportStatus::Imported
                      : ImportStatus::NotScs2002;
  result.Notes.CutAtCapacity =
      result.Status == ImportStatus::Imported && (shape.LineCount - 2) / 5 > result.Lines.size();
  return result;
}

bool ReadScs2002File(const std::vector<std::string>& lines, int maxRecords,
                     std::vector<JobLine>* out) {
  return ReadScs2002Shape(lines, lines.size(), lines.empty() ? std::string() : lines.back(),
                          maxRecords, out);
}

ImportResult ImportJobLines(const EditionProfile& profile, ExchangeFormat format,
                            const std::string& fileBytes, const ImportOptions& options) {
  return ImportFrom(profile, format, BytesSource(fileBytes), options);
}

ImportResult ImportJobFile(const EditionProfile& profile, ExchangeFormat format,
                           const std::string& path, const ImportOptions& options) {
  if (!EditionOffersImport(profile, format))
    throw std::invalid_argument("import format not offered by this edition");
  const ExchangeFormatEntry& row = ExchangeFormatRow(format);
  if (row.FileReader) return row.FileReader(profile, path, options);
  return ImportFrom(profile, format, FileSource(path), options);
}

// The road of a job file through the program, in one of the three editions: the bytes as Open
// reads them (ReadOpenedFile), the table (LinesToTable), Sort, the write-back (TableToLines) and
// every export the edition offers, and the import of each export back.
//
// Open keeps the first capacity lines of a .BDT file (a listing is never cut) and the table shows
// each line's column fields. Sort keeps the complete records in order, each as a 54-byte job line
// with its fields in their columns; its stored lines are exactly the write-back of the sorted
// table, which holds them in rows 1, 2, ... without gaps. No table holds or writes back more
// records than the edition's capacity. Each export is the layout of its format for exactly these
// records, and an import of the export gives the same job wherever the format can carry the
// fields unchanged.
//
// The input is the file; its last bytes also choose the edition, the user-defined layout and
// whether the file is repeated past the capacity (they stay part of the file).
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>  // mkdtemp
#include <unistd.h>  // rmdir

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "exchange/exchange_formats.h"
#include "exchange/user_format.h"
#include "fuzz_support.h"
#include "job/job_document.h"
#include "job/point_table.h"
#include "text/files.h"
#include "text/numbers.h"

namespace {

using Fields = std::vector<std::string>;  // name, code, N, E, Z

const std::string kCrLf = "\r\n";

std::string TempDirectory() {
  static std::string dir;
  if (dir.empty()) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/veltran-fuzz-open.XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    std::atexit([] { rmdir(dir.c_str()); });
  }
  return dir;
}

std::vector<std::string> ReadAsOpenDoes(const EditionProfile& profile, const std::string& bytes,
                                        const std::string& name, DocumentKind* kind) {
  const std::string path = TempDirectory() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
    std::abort();
  OpenedFile opened;
  std::string error;
  FUZZ_CHECK(ReadOpenedFile(path, profile, &opened, &error), profile.DirName, bytes);
  std::remove(path.c_str());
  *kind = opened.Kind;
  return opened.Lines;
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
  return out;
}

// The file each export writes for these records, by the layouts of the formats.
std::string ExpectedExport(ExchangeFormat format, const std::vector<Fields>& records,
                           const UserFormat& user) {
  std::string out;
  const std::size_t n = records.size();
  if (format == ExchangeFormat::AutocadDxf) out += "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
  if (format == ExchangeFormat::Scs2002 && n > 0) out += std::to_string(n) + kCrLf;
  for (std::size_t i = 0; i < n; ++i) {
    const Fields& f = records[i];
    const std::string &name = f[0], &code = f[1], &N = f[2], &E = f[3], &Z = f[4];
    if (format == ExchangeFormat::TopconPts) {
      out += Join({name, E, N, Z, code}, ",") + kCrLf;
    } else if (format == ExchangeFormat::Sv300) {
      out += std::to_string(i + 1) + "," + Join({name, code, N, E, Z}, ",") + kCrLf;
    } else if (format == ExchangeFormat::Cass5) {
      out += Join({name, code, E, N, Z}, ",") + kCrLf;
    } else if (format == ExchangeFormat::CommaText) {
      out += Join({name, code, N, E, Z}, ",") + kCrLf;
    } else if (format == ExchangeFormat::Scs2002) {
      out += Join({name, code, N, E, Z}, kCrLf) + kCrLf;
    } else if (format == ExchangeFormat::AutocadDxf) {
      out += Join({"0", "POINT", "8",  "point", "10", E, "20", N, "30", Z,     "0", "TEXT",
                   "8", "PT#",   "10", E,       "20", N, "30", Z, "40", "0.2", "1", name},
                  kCrLf) +
             kCrLf;
    } else if (format == ExchangeFormat::UserDefined) {
      const std::string slot[5] = {name, N, E, Z, code};
      std::string text;
      for (int p = 0; p < 4; ++p) text += (p ? "," : "") + slot[user.FieldOrder[std::size_t(p)]];
      if (!slot[user.FieldOrder[4]].empty()) text += "," + slot[user.FieldOrder[4]];
      if (user.AddSequenceNumber == 1) text = std::to_string(i + 1) + "," + text;
      out += text + kCrLf;
    }
  }
  if (format == ExchangeFormat::Scs2002 && n > 0) out = out.substr(0, out.size() - 2) + "\r\nE";
  if (format == ExchangeFormat::AutocadDxf) out += "0\r\nENDSEC\r\n0\r\nEOF";
  return out;
}

// The DXF for CAD: its header names the edition's code page, and the whole file is pairs of an
// integer group code and a value, one POINT per record, whatever bytes the names hold.
void CheckCadDxf(const EditionProfile& profile, std::size_t records, const std::string& written,
                 const std::string& file) {
  const std::string codePage = profile.Id == EditionId::Chinese ? "ANSI_936" : "ANSI_1252";
  const std::string head =
      "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1009\r\n9\r\n"
      "$DWGCODEPAGE\r\n3\r\n" +
      codePage + "\r\n";
  FUZZ_CHECK(written.compare(0, head.size(), head) == 0, file, "written", written);
  const std::string tail = "0\r\nENDSEC\r\n0\r\nEOF\r\n";
  FUZZ_CHECK(written.size() > tail.size() &&
                 written.compare(written.size() - tail.size(), tail.size(), tail) == 0,
             file, "written", written);
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < written.size()) {
    const std::size_t end = written.find("\r\n", at);
    FUZZ_CHECK(end != std::string::npos, file, "written", written);
    lines.push_back(written.substr(at, end - at));
    at = end + 2;
  }
  FUZZ_CHECK(lines.size() % 2 == 0, file, "written", written);
  std::size_t points = 0;
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    const std::string& code = lines[i];
    FUZZ_CHECK(!code.empty() && code.find_first_not_of("0123456789") == std::string::npos, file,
               "group code", code);
    for (char c : lines[i + 1])
      FUZZ_CHECK(c == '\t' || static_cast<unsigned char>(c) >= 0x20, file, "value", lines[i + 1]);
    if (code == "0" && lines[i + 1] == "POINT") ++points;
  }
  FUZZ_CHECK(points == records, file, "written", written);
}

bool InRange(const std::string& text, bool lastField) {
  const double value = LeadingNumber(text);
  return lastField ? value > kMinCoordinate && value < kMaxCoordinate
                   : value >= kMinCoordinate && value <= kMaxCoordinate;
}

// Whether the import of the format gives the records back unchanged: no comma in a field, no
// blank in a field that a comma follows, coordinates inside the range the reader checks there;
// SCS2002 rewrites coordinates, so they must already be in its three-decimal form.
bool ImportGivesBack(ExchangeFormat format, const std::vector<Fields>& records) {
  for (const Fields& f : records) {
    if (format == ExchangeFormat::Scs2002) {
      for (int axis = 2; axis < 5; ++axis) {
        double value = LeadingNumber(f[std::size_t(axis)]);
        if (value > kMaxCoordinate || value < kMinCoordinate) value = 0.0;
        if (fuzz::ReferenceFixed(value, 3) != f[std::size_t(axis)]) return false;
      }
      continue;
    }
    for (const std::string& field : f)
      if (field.find(',') != std::string::npos) return false;
    // Fields in the order the format writes them; the last one keeps inner blanks.
    const bool pts = format == ExchangeFormat::TopconPts;
    const std::vector<std::size_t> order =
        pts ? std::vector<std::size_t>{0, 3, 2, 4, 1} : std::vector<std::size_t>{0, 1, 2, 3, 4};
    for (std::size_t p = 0; p < 5; ++p) {
      const std::string& field = f[order[p]];
      const bool last = p == 4;
      if (!last && field.find(' ') != std::string::npos) return false;
      if (order[p] >= 2 && !InRange(field, last && !pts)) return false;
    }
  }
  return true;
}

void CheckTableRows(const PointTable& table, const std::vector<std::string>& lines,
                    const EditionProfile& profile, const std::string& file) {
  const std::size_t shown = std::min(lines.size(), static_cast<std::size_t>(profile.MaxRecords));
  for (int row = 1; row < table.RowCount(); ++row) {
    const std::size_t index = static_cast<std::size_t>(row) - 1;
    if (index >= shown) {
      for (int col = 0; col < 5; ++col)
        FUZZ_CHECK(table.Cell(col, row).empty(), profile.DirName, file,
                   "row " + std::to_string(row), table.Cell(col, row));
      continue;
    }
    const Fields expected = fuzz::ColumnFields(lines[index]);
    for (int col = 0; col < 5; ++col)
      FUZZ_CHECK(table.Cell(col, row) == expected[std::size_t(col)], profile.DirName, file,
                 "row " + std::to_string(row), table.Cell(col, row));
  }
}

// The window's table of each edition lives as long as the program; Open empties it first.
PointTable& WindowTable(const EditionProfile& profile, int extraRows) {
  static std::deque<std::pair<const EditionProfile*, PointTable>> tables;  // references stay valid
  for (auto& [owner, table] : tables)
    if (owner == &profile && table.RowCount() == profile.TableRows + extraRows) return table;
  tables.emplace_back(&profile, PointTable(profile.TableRows + extraRows));
  return tables.back().second;
}

void CheckEdition(const EditionProfile& profile, const std::string& file, const UserFormat& user) {
  const std::size_t capacity = static_cast<std::size_t>(profile.MaxRecords);
  const std::vector<std::string> fileLines = SplitLines(file);

  // Open: a .BDT file is cut to the capacity, any other file is a listing and is not.
  DocumentKind kind;
  std::vector<std::string> lines = ReadAsOpenDoes(profile, file, "job.BDT", &kind);
  FUZZ_CHECK(kind == DocumentKind::CoordinateJob, profile.DirName, file);
  std::vector<std::string> cut = fileLines;
  if (cut.size() > capacity) cut.resize(capacity);
  FUZZ_CHECK(lines == cut, profile.DirName, file);
  FUZZ_CHECK(ReadAsOpenDoes(profile, file, "job.Bdt", &kind) == fileLines, profile.DirName, file);
  FUZZ_CHECK(kind == DocumentKind::ObservationListing, profile.DirName, file);

  // The table after Open.
  PointTable& table = WindowTable(profile, 0);
  ClearTable(table);
  FUZZ_CHECK(table.RowCount() == profile.TableRows && profile.TableRows == profile.MaxRecords + 1,
             profile.DirName);
  LinesToTable(lines, table, profile);
  CheckTableRows(table, lines, profile, file);
  for (int row = 1; row < table.RowCount(); ++row) {
    FUZZ_CHECK(table.Cell(0, row).size() <= 8 && table.Cell(1, row).size() <= 8, profile.DirName,
               file);
    for (int col = 2; col < 5; ++col)
      FUZZ_CHECK(table.Cell(col, row).size() <= 11, profile.DirName, file);
  }

  // Sort: the complete records, in order, as job lines that keep their columns.
  std::vector<std::string> expected;
  for (const std::string& line : lines) {
    const Fields f = fuzz::ColumnFields(line);
    if (!f[0].empty() && !f[2].empty() && !f[3].empty() && !f[4].empty())
      expected.push_back(MakeJobLine(f[0], f[1], f[2], f[3], f[4]));
  }
  std::vector<std::string> stored = lines;
  const int count = SortTable(table, stored, profile);
  FUZZ_CHECK(count >= 0 && static_cast<std::size_t>(count) == stored.size(), profile.DirName, file);
  FUZZ_CHECK(stored.size() <= capacity, profile.DirName, file);
  FUZZ_CHECK(stored == expected, profile.DirName, file);
  FUZZ_CHECK(stored == TableToLines(table, profile), profile.DirName, file);
  FUZZ_CHECK(stored == LinesThroughTable(profile, lines), profile.DirName, file);
  FUZZ_CHECK(CountCompleteRows(table, profile) == count, profile.DirName, file);
  for (const std::string& line : stored)
    FUZZ_CHECK(fuzz::KeepsColumns(line), profile.DirName, file, "stored line", line);
  CheckTableRows(table, stored, profile, file);

  // A grid larger than the edition's: nothing is put past the capacity, and a record typed
  // there is never written back.
  PointTable& wide = WindowTable(profile, 7);
  ClearTable(wide);
  LinesToTable(fileLines, wide, profile);
  for (int row = profile.TableRows; row < wide.RowCount(); ++row)
    for (int col = 0; col < 5; ++col)
      FUZZ_CHECK(wide.Cell(col, row).empty(), profile.DirName, file);
  for (int col = 0; col < 5; ++col) wide.SetCell(col, profile.TableRows, "9");
  FUZZ_CHECK(TableToLines(wide, profile) == stored, profile.DirName, file);

  // Every export of the sorted job, and the import of it back.
  std::vector<Fields> records;
  for (const std::string& line : stored) records.push_back(fuzz::ColumnFields(line));
  for (ExchangeFormat format : EditionFormats(profile, ExchangeWay::Export)) {
    const std::string label = std::string(profile.DirName) + " format " + format.Name();
    const std::string written = ExportJobBytes(profile, stored, format, user);
    if (format == ExchangeFormat::CadDxf) {
      CheckCadDxf(profile, records.size(), written, file);
      continue;
    }
    const std::string wanted = ExpectedExport(format, records, user);
    FUZZ_CHECK(written == wanted, label, file, "written", written, "expected", wanted);
    if (!EditionOffersImport(profile, format)) continue;
    if (format == ExchangeFormat::Scs2002 && records.empty()) continue;
    const ImportResult back = ImportJobLines(profile, format, written);
    FUZZ_CHECK(back.Status == ImportStatus::Imported, label, written);
    FUZZ_CHECK(back.Lines.size() == stored.size(), label, written);
    // A written file that happens to begin with the UTF-8 mark (a first name whose bytes are
    // EF BB BF) is read back as UTF-8, as any file that begins so: not a round trip.
    const bool readAsUtf8 = written.compare(0, 3, "\xEF\xBB\xBF") == 0;
    FUZZ_CHECK(back.Notes.ReadAsUtf8 == readAsUtf8, label, written);
    if (!readAsUtf8 && ImportGivesBack(format, records))
      FUZZ_CHECK(back.Lines == stored, label, file, "written", written);
  }
}

// The file's lines again and again, until they pass every edition's capacity.
std::string RepeatPastCapacity(const std::string& file) {
  const std::vector<std::string> lines = SplitLines(file);
  if (lines.empty() || lines.size() >= 2100 || file.size() * (2100 / lines.size() + 1) > 400000)
    return file;
  std::string body;
  for (const std::string& line : lines) body += line + kCrLf;
  std::string out;
  for (std::size_t n = 0; n < 2100; n += lines.size()) out += body;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string file(reinterpret_cast<const char*>(data), size);
  FuzzedDataProvider provider(data, size);
  UserFormat user;
  for (int& field : user.FieldOrder) field = provider.ConsumeIntegralInRange(0, 4);
  user.AddSequenceNumber = provider.ConsumeIntegralInRange(0, 1);
  const bool repeat = provider.ConsumeIntegralInRange(0, 7) == 7;
  if (repeat) file = RepeatPastCapacity(file);

  // One edition a run (a table pass costs as much as the capacity): the input chooses which.
  const auto& profiles = AllEditionProfiles();
  const std::size_t edition = provider.ConsumeIntegralInRange<std::size_t>(0, profiles.size() - 1);
  CheckEdition(*profiles[edition], file, user);
  return 0;
}

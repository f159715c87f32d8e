// The comma field scanner and its four line readers (pts, SV300, CASS, comma text) on any line.
//
// For each reader: the five fields are what the scanning rule gives (a model of the rule kept
// here, independent of the reader table in the core), each within its width, trimmed and free of
// commas; a SV300 line without a comma is the one refusal. The job line is 54 bytes with every
// field inside its columns, and re-reading its columns gives the record's fields. The export
// writer of the same format writes the fields in the reader's order, and the reader takes its own
// export back to the same job line whenever the fields hold nothing the reader would change.
#include <array>
#include <cstdint>
#include <string>

#include "exchange/comma_scan.h"
#include "exchange/exchange_formats.h"
#include "fuzz_support.h"
#include "text/numbers.h"

namespace {

using Fields = std::array<std::string, 5>;

// One reader as the exchange layouts describe it; fields in line order.
struct Reader {
  const char* Name;
  bool SkipsFirstField;
  std::array<int, 5> Slot;  // line field -> 0 name, 1 code, 2 N, 3 E, 4 Z
  std::array<std::size_t, 5> Width;
  std::array<bool, 5> Coordinate;
  bool RangeTestOnLastField;
  const CommaReaderVariant* Variant;
  bool (*Parse)(const std::string&, JobLine*);  // false: the line is refused
  std::string (*Write)(const JobLine&);
  const char* ExportPrefix;  // what the export puts before the writer's text (first record)
};

const Reader kReaders[] = {
    {"pts",
     false,
     {0, 3, 2, 4, 1},
     {8, 11, 11, 11, 8},
     {false, true, true, true, false},
     false,
     &kTopconPtsReader,
     [](const std::string& line, JobLine* job) {
       *job = ParseTopconPtsLine(line);
       return true;
     },
     FormatTopconPtsLine,
     ""},
    {"sv300",
     true,
     {0, 1, 2, 3, 4},
     {8, 8, 11, 11, 11},
     {false, false, true, true, true},
     true,
     &kSv300Reader,
     ParseSv300Line,
     FormatSv300Line,
     "1,"},
    {"cass",
     false,
     {0, 1, 3, 2, 4},
     {8, 8, 11, 11, 11},
     {false, false, true, true, true},
     true,
     &kCassReader,
     [](const std::string& line, JobLine* job) {
       *job = ParseCassLine(line);
       return true;
     },
     FormatCassLine,
     ""},
    {"csv",
     false,
     {0, 1, 2, 3, 4},
     {8, 8, 11, 11, 11},
     {false, false, true, true, true},
     true,
     &kCommaTextReader,
     [](const std::string& line, JobLine* job) {
       *job = ParseCommaTextLine(line);
       return true;
     },
     FormatCommaTextLine,
     ""},
};

// What the scanner is given: an SV300 line without its running number and the comma after it.
std::string Body(const Reader& r, const std::string& line) {
  return r.SkipsFirstField ? line.substr(line.find(',') + 1) : line;
}

// The scanning rule, step by step. False when the line cannot be scanned.
bool ModelScan(const std::string& line, const Reader& r, Fields* out) {
  Fields f;
  std::array<bool, 5> present{};
  std::size_t pos = 0;
  if (r.SkipsFirstField) {
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) return false;
    pos = comma + 1;
  }
  std::size_t p = 0;
  for (; p < 5; ++p) {
    const std::size_t comma = line.find(',', pos);
    if (comma == std::string::npos) break;
    std::string text;
    for (std::size_t i = pos; i < comma; ++i)
      if (line[i] != ' ') text += line[i];
    text = fuzz::CutKeepingCharacters(text, r.Width[p]);
    if (r.Coordinate[p]) {
      const double value = LeadingNumber(text);
      if (value > kMaxCoordinate || value < kMinCoordinate) text = "0";
    }
    f[p] = text;
    present[p] = true;
    pos = comma + 1;
  }
  if (p < 5) {
    std::string rest = line.substr(pos);
    if (rest.size() <= r.Width[p]) {
      if (r.RangeTestOnLastField && r.Coordinate[p]) {
        const double value = LeadingNumber(rest);
        if (value >= kMaxCoordinate || value <= kMinCoordinate) rest = "0";
      }
      f[p] = rest;
      present[p] = true;
    }
  }
  for (std::size_t i = 0; i < 5; ++i) {
    if (!present[i]) f[i] = r.Coordinate[i] ? "0" : "";
    f[i] = fuzz::Trim(f[i]);
  }
  *out = f;
  return true;
}

// Whether the reader takes the fields back unchanged from its own export: no blank inside a
// field that a comma follows, every coordinate inside the range its position allows.
bool SurvivesRoundTrip(const Fields& f, const Reader& r) {
  for (std::size_t p = 0; p < 5; ++p) {
    const bool last = p == 4;
    if (!last && f[p].find(' ') != std::string::npos) return false;
    if (!r.Coordinate[p]) continue;
    const double value = LeadingNumber(f[p]);
    if (last && r.RangeTestOnLastField) {
      if (value >= kMaxCoordinate || value <= kMinCoordinate) return false;
    } else if (value > kMaxCoordinate || value < kMinCoordinate) {
      return false;
    }
  }
  return true;
}

// Scans one line with one reader and checks everything above; returns the job line (or empty
// when the reader refused the line).
JobLine CheckLine(const std::string& line, const Reader& r) {
  Fields expected;
  const bool scannable = ModelScan(line, r, &expected);
  JobLine job;
  const bool parsed = r.Parse(line, &job);
  FUZZ_CHECK(parsed == scannable, r.Name, line);
  if (!parsed) return JobLine();
  const std::string body = Body(r, line);
  const Fields fields = ScanCommaFields(body, *r.Variant);
  for (std::size_t p = 0; p < 5; ++p) {
    FUZZ_CHECK(fields[p] == expected[p], r.Name, line, "field " + std::to_string(p), fields[p],
               "expected", expected[p]);
    FUZZ_CHECK(fields[p].size() <= r.Width[p], r.Name, line, "field", fields[p]);
    FUZZ_CHECK(fuzz::IsTrimmed(fields[p]), r.Name, line, "field", fields[p]);
    FUZZ_CHECK(fields[p].find(',') == std::string::npos, r.Name, line, "field", fields[p]);
  }

  const PointRecord record = ScanCommaRecord(body, *r.Variant);
  const std::vector<std::string> slots = fuzz::RecordFields(record);
  for (std::size_t p = 0; p < 5; ++p)
    FUZZ_CHECK(slots[static_cast<std::size_t>(r.Slot[p])] == fields[p], r.Name, line);

  FUZZ_CHECK(job == MakeJobLine(record), r.Name, line, "job line", job);
  FUZZ_CHECK(fuzz::KeepsColumns(job), r.Name, line, "job line", job);
  FUZZ_CHECK(fuzz::ColumnFields(job) == slots, r.Name, line, "job line", job);
  FUZZ_CHECK(SplitJobLine(job).Name == record.Name && SplitJobLine(job).Z == record.Z, r.Name,
             line);

  // The export of the same format: the fields in line order, joined by commas.
  const std::string written = r.ExportPrefix + r.Write(job);
  std::string joined = r.ExportPrefix;
  for (std::size_t p = 0; p < 5; ++p) joined += (p ? "," : "") + fields[p];
  FUZZ_CHECK(written == joined, r.Name, line, "written", written);
  Fields reread;
  FUZZ_CHECK(ModelScan(written, r, &reread), r.Name, line, "written", written);
  FUZZ_CHECK(ScanCommaFields(Body(r, written), *r.Variant) == reread, r.Name, written);
  JobLine back;
  FUZZ_CHECK(r.Parse(written, &back), r.Name, written);
  if (SurvivesRoundTrip(fields, r))
    FUZZ_CHECK(back == job, r.Name, line, "written", written, "read back", back);
  return job;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  for (const Reader& r : kReaders) CheckLine(line, r);
  return 0;
}

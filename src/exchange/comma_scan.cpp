// Comma field scanner: never rejects a line for its content; fills defaults and replaces
// out-of-range coordinates with "0".
#include "exchange/comma_scan.h"

#include "text/bytes.h"
#include "text/numbers.h"

// Field order maps line field p to the record slot (0 name, 1 code, 2 N, 3 E, 4 Z).
const CommaReaderVariant kTopconPtsReader{
    {0, 3, 2, 4, 1}, {8, 11, 11, 11, 8}, {false, true, true, true, false}, false};
// Name and code are cut to 8 bytes and coordinates to 11. This reader also range-tests the field
// after the last comma.
const CommaReaderVariant kSv300Reader{
    {0, 1, 2, 3, 4}, {8, 8, 11, 11, 11}, {false, false, true, true, true}, true};
// Line fields 2 and 3 land in slots 3 and 2, so a CASS line gives the easting before the northing.
const CommaReaderVariant kCassReader{
    {0, 1, 3, 2, 4}, {8, 8, 11, 11, 11}, {false, false, true, true, true}, true};
const CommaReaderVariant kCommaTextReader{
    {0, 1, 2, 3, 4}, {8, 8, 11, 11, 11}, {false, false, true, true, true}, true};

std::array<std::string, 5> ScanCommaFields(const std::string& line, const CommaReaderVariant& v) {
  std::array<std::string, 5> fields;
  std::array<bool, 5> present{};
  std::size_t pos = 0;
  std::size_t p = 0;
  // At most five comma-ended fields are read, and anything after a fifth comma is ignored.
  for (std::size_t comma; p < 5 && (comma = line.find(',', pos)) != std::string::npos; ++p) {
    std::string text;
    for (std::size_t i = pos; i < comma; ++i)
      if (line[i] != ' ') text.push_back(line[i]);
    // An over-long field is cut, never rejected; a character the width would split goes whole.
    text = CutBytesKeepingCharacters(text, v.FieldWidths[p]);
    if (v.IsCoordinate[p]) {
      double value = LeadingNumber(text);
      if (value > kMaxCoordinate || value < kMinCoordinate) text = "0";
    }
    fields[p] = text;
    present[p] = true;
    pos = comma + 1;
  }
  if (p < 5) {
    std::string rest = line.substr(pos);
    // The field after the last comma keeps its blanks until the trim below. It is dropped whole,
    // not cut, when longer than its width: a 12-byte Z in a comma-text line becomes "0".
    if (rest.size() <= v.FieldWidths[p]) {
      if (v.RangeTestOnLastField && v.IsCoordinate[p]) {
        double value = LeadingNumber(rest);
        if (value >= kMaxCoordinate || value <= kMinCoordinate) rest = "0";
      }
      fields[p] = rest;
      present[p] = true;
    }
  }
  for (std::size_t i = 0; i < 5; ++i) {
    // A field the line lacks becomes "0" for a coordinate and "" for a name or code.
    if (!present[i]) fields[i] = v.IsCoordinate[i] ? "0" : "";
    fields[i] = TrimBytes(fields[i]);
  }
  return fields;
}

PointRecord ScanCommaRecord(const std::string& line, const CommaReaderVariant& v) {
  std::array<std::string, 5> fields = ScanCommaFields(line, v);
  std::array<std::string, 5> slots;
  // For the pts line "P1,100,200,5,TREE", field 1 ("100") goes to slot 3, E, and field 4 ("TREE")
  // goes to slot 1, code.
  for (std::size_t p = 0; p < 5; ++p) slots[static_cast<std::size_t>(v.FieldOrder[p])] = fields[p];
  return {slots[0], slots[1], slots[2], slots[3], slots[4]};
}

JobLine ParseTopconPtsLine(const std::string& line) {
  return MakeJobLine(ScanCommaRecord(line, kTopconPtsReader));
}
bool ParseSv300Line(const std::string& line, JobLine* jobLine) {
  // The running number before the first comma is skipped, and the rest is scanned as an ordinary
  // line.
  const std::size_t comma = line.find(',');
  if (comma == std::string::npos) return false;
  *jobLine = MakeJobLine(ScanCommaRecord(line.substr(comma + 1), kSv300Reader));
  return true;
}
JobLine ParseCassLine(const std::string& line) {
  return MakeJobLine(ScanCommaRecord(line, kCassReader));
}
JobLine ParseCommaTextLine(const std::string& line) {
  return MakeJobLine(ScanCommaRecord(line, kCommaTextReader));
}

// The comma field scanner shared by the pts, SV300, CASS and comma-text line readers.
#pragma once

#include <array>
#include <string>

#include "job/job_line.h"

// One row of the reader table.
struct CommaReaderVariant {
  std::array<int, 5> FieldOrder;  // for each line field 0-4: 0 name, 1 code, 2 N, 3 E, 4 Z
  std::array<std::size_t, 5> FieldWidths;
  std::array<bool, 5> IsCoordinate;
  bool RangeTestOnLastField;
};

extern const CommaReaderVariant kTopconPtsReader;
extern const CommaReaderVariant kSv300Reader;  // what follows the line's running number
extern const CommaReaderVariant kCassReader;
extern const CommaReaderVariant kCommaTextReader;

// The five field texts in line order (not yet mapped to name, code, N, E, Z).
std::array<std::string, 5> ScanCommaFields(const std::string& line,
                                           const CommaReaderVariant& variant);

// The scanned fields put into name, code, N, E, Z order.
PointRecord ScanCommaRecord(const std::string& line, const CommaReaderVariant& variant);

// The line readers of the import. Every line is read, whatever it holds; only an SV300 line must
// have its running number and the comma after it: false, and *jobLine untouched, without one.
JobLine ParseTopconPtsLine(const std::string& line);
[[nodiscard]] bool ParseSv300Line(const std::string& line, JobLine* jobLine);
JobLine ParseCassLine(const std::string& line);
JobLine ParseCommaTextLine(const std::string& line);

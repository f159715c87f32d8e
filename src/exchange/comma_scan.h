// The comma field scanner shared by the pts, SV300, CASS and comma-text line readers.
#pragma once

#include <array>
#include <stdexcept>
#include <string>

#include "job/job_line.h"

// One row of the reader table.
struct CommaReaderVariant {
  bool SkipsFirstField;
  std::array<int, 5> FieldOrder;      // for each line field 0-4: 0 name, 1 code, 2 N, 3 E, 4 Z
  std::array<std::size_t, 5> FieldWidths;
  std::array<bool, 5> IsCoordinate;
  bool RangeTestOnLastField;
};

extern const CommaReaderVariant kTopconPtsReader;
extern const CommaReaderVariant kSv300Reader;
extern const CommaReaderVariant kCassReader;
extern const CommaReaderVariant kCommaTextReader;

// Raised when a reader that skips the first field meets a line with no comma.
class CommaScanError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The five field texts in line order (not yet mapped to name, code, N, E, Z).
std::array<std::string, 5> ScanCommaFields(const std::string& line, const CommaReaderVariant& variant);

// The scanned fields put into name, code, N, E, Z order.
PointRecord ScanCommaRecord(const std::string& line, const CommaReaderVariant& variant);

JobLine ParseTopconPtsLine(const std::string& line);
JobLine ParseSv300Line(const std::string& line);  // throws CommaScanError on a line without a comma
JobLine ParseCassLine(const std::string& line);
JobLine ParseCommaTextLine(const std::string& line);

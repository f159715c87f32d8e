// Helpers shared by the fuzz targets: the check that stops a run when an invariant breaks, the
// job line's column rule, and reference forms of the number patterns that the core writes.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/job_line.h"
#include "link/record_types.h"

// Stops the run when an invariant does not hold: libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(cond, ...)                                                             \
  do {                                                                                    \
    if (!(cond)) {                                                                        \
      std::fprintf(stderr, "invariant failed at %s:%d: %s\n", __FILE__, __LINE__, #cond); \
      fuzz::Report(__VA_ARGS__);                                                          \
      std::abort();                                                                       \
    }                                                                                     \
  } while (0)

namespace fuzz {

// The record types as the instrument sends them: header byte and length of the payload, written
// down here apart from the program's own table, so that the targets check it rather than copy it.
// The early English edition knows the first seven.
struct KnownHeader {
  std::uint8_t Header;
  RecordType Type;
  std::size_t Length;
};

const KnownHeader kHeaders[] = {
    {0xAA, RecordType::BinaryCoordinate, 32},    {0xAF, RecordType::BinaryObservation, 51},
    {0x06, RecordType::TextCoordinate, 53},      {0xA0, RecordType::CoordinateObservation, 56},
    {0xA1, RecordType::DistanceObservation, 47}, {0xA2, RecordType::AngleObservation, 39},
    {0xA3, RecordType::StationObservation, 56},  {0xA8, RecordType::RawObservation, 42},
};

inline std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// A byte string shown readably: printable ASCII as it is, every other byte as \xHH.
inline std::string Escaped(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
  }
  return out;
}

// The context of a failed check: labels and values in pairs, after one value alone when their
// number is odd.
inline void Report() {}

inline void ReportValue(const std::string& value) {
  std::fprintf(stderr, "  \"%s\"\n", Escaped(value).c_str());
}

inline void ReportPairs() {}

template <typename... Rest>
void ReportPairs(const std::string& label, const std::string& value, const Rest&... rest) {
  std::fprintf(stderr, "  %s: \"%s\"\n", label.c_str(), Escaped(value).c_str());
  ReportPairs(rest...);
}

template <typename First, typename... Rest>
void Report(const First& first, const Rest&... rest) {
  if constexpr (sizeof...(Rest) % 2 == 0) {
    ReportValue(first);
    ReportPairs(rest...);
  } else {
    ReportPairs(first, rest...);
  }
}

// Bytes 0x00-0x20 are blanks and control characters wherever the core trims.
inline bool IsTrimmedByte(char c) { return static_cast<unsigned char>(c) <= 0x20; }

inline std::string Trim(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsTrimmedByte(text[b])) ++b;
  while (e > b && IsTrimmedByte(text[e - 1])) --e;
  return text.substr(b, e - b);
}

// A GBK character starts at `at`: lead byte 0x81-0xFE, trail byte 0x40-0xFE but not 0x7F.
inline bool OpensPair(const std::string& text, std::size_t at) {
  if (at + 1 >= text.size()) return false;
  const auto lead = static_cast<unsigned char>(text[at]);
  const auto trail = static_cast<unsigned char>(text[at + 1]);
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// The first `width` bytes, less a GBK character whose second byte would lie beyond them: a
// character is kept or left out whole.
inline std::string CutKeepingCharacters(const std::string& text, std::size_t width) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t size = OpensPair(text, i) ? 2 : 1;
    if (i + size > width) break;
    i += size;
  }
  return text.substr(0, i);
}

inline bool IsTrimmed(const std::string& text) { return Trim(text) == text; }

// A job line whose five fields fit their widths: 54 bytes, blanks in the separator columns 9, 18,
// 30, 42 and in column 54, each field left-justified in its columns.
inline bool KeepsColumns(const JobLine& line) {
  if (line.size() != 54) return false;
  for (std::size_t column : {9u, 18u, 30u, 42u, 54u})
    if (line[column - 1] != ' ') return false;
  return true;
}

// The job line's fields by the column rule: name 1-8, code 10-17, N 19-29, E 31-41, Z 43-53; a
// two-byte character that runs past its field's last column belongs to no field.
inline std::vector<std::string> ColumnFields(const JobLine& line) {
  auto field = [&line](std::size_t column, std::size_t width) {
    return column - 1 < line.size() ? Trim(CutKeepingCharacters(line.substr(column - 1), width))
                                    : std::string();
  };
  return {field(1, 8), field(10, 8), field(19, 11), field(31, 11), field(43, 11)};
}

inline std::vector<std::string> RecordFields(const PointRecord& r) {
  return {r.Name, r.Code, r.N, r.E, r.Z};
}

// The "0.000"-style pattern by its rule: the value's 15 significant digits (as printf gives them),
// rounded half away from zero to `decimals` places; no minus sign when every digit is zero.
// A value that is no number is shown as the general form shows it (INF, -INF, NAN).
inline std::string ReferenceFixed(double value, int decimals) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  std::string digits = "0";
  int pointAfter = 1;  // number of digits before the point
  if (value != 0.0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    digits = std::string(1, buf[0]) + std::string(buf + 2, 14);
    pointAfter = std::atoi(std::strchr(buf, 'e') + 1) + 1;
  }
  if (pointAfter <= 0) {
    digits.insert(0, static_cast<std::size_t>(1 - pointAfter), '0');
    pointAfter = 1;
  }
  if (static_cast<int>(digits.size()) < pointAfter + decimals + 1)
    digits.append(static_cast<std::size_t>(pointAfter + decimals + 1) - digits.size(), '0');
  const bool roundUp = digits[static_cast<std::size_t>(pointAfter + decimals)] >= '5';
  std::string kept = digits.substr(0, static_cast<std::size_t>(pointAfter + decimals));
  if (roundUp) {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept.insert(kept.begin(), '1');
      ++pointAfter;
    } else {
      ++kept[i - 1];
    }
  }
  std::string whole = kept.substr(0, static_cast<std::size_t>(pointAfter));
  const std::size_t firstNonZero = whole.find_first_not_of('0');
  whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
  std::string out = whole;
  if (decimals > 0) out += "." + kept.substr(static_cast<std::size_t>(pointAfter));
  if (value < 0 && out.find_first_not_of("0.") != std::string::npos) out.insert(0, "-");
  return out;
}

}  // namespace fuzz

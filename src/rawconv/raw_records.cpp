// Raw observation records. Numbers are big-endian; C-style number formats are written with
// std::to_chars so that the user's locale never changes a decimal point.
#include "rawconv/raw_records.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "text/bytes.h"
#include "text/files.h"
#include "text/numbers.h"

namespace {

constexpr double kMetresToFeet = 3.2808398950131;

// Four bytes big-endian from `at`: 00 00 01 02 gives 258.
std::uint32_t U32(const RawRecord& r, std::size_t at) {
  return (std::uint32_t{r.Bytes[at]} << 24) | (std::uint32_t{r.Bytes[at + 1]} << 16) |
         (std::uint32_t{r.Bytes[at + 2]} << 8) | std::uint32_t{r.Bytes[at + 3]};
}

// Two bytes big-endian read as signed: FF FE gives -2.
std::int16_t I16(const RawRecord& r, std::size_t at) {
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>((r.Bytes[at] << 8) | r.Bytes[at + 1]));
}

// The four bytes are the bit pattern of a float, not an integer to convert.
float F32(const RawRecord& r, std::size_t at) {
  const std::uint32_t bits = U32(r, at);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A text field: bytes up to the first NUL within its width. Control bytes become blanks so that
// a line break inside a name cannot split a listing line.
std::string Text(const RawRecord& r, std::size_t at, std::size_t width) {
  std::string out;
  for (std::size_t i = at; i < at + width && i < kRawRecordSize && r.Bytes[i] != 0; ++i)
    out += r.Bytes[i] < 0x20 ? ' ' : static_cast<char>(r.Bytes[i]);
  return out;
}

// A coordinate spans six bytes, a signed 32-bit whole part at `at` and signed thousandths at at+4,
// so a station's three coordinates sit at 23, 29 and 35.
std::string Coordinate(const RawRecord& r, std::size_t at, const RawUnitState& units) {
  return FormatRawCoordinate(static_cast<std::int32_t>(U32(r, at)), I16(r, at + 4), units);
}

// C's "%.Nf" in the C locale. The largest double has 309 integer digits, so the buffer holds
// every value with the few decimals asked for here.
std::string FixedC(double value, int decimals) {
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return std::string(buf, res.ptr);
}

// Pads to three digits and never cuts: 7 gives 007, 1234 stays 1234.
std::string Zero3(int value) {
  std::string digits = std::to_string(value);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits;
}

// Two digits for minutes and seconds: 5 gives 05.
std::string Two(unsigned value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

// The tail of a line with a code: a comma and the code, nothing when its first byte is NUL.
std::string CodeTail(const RawRecord& r) { return r.Bytes[10] != 0 ? "," + Text(r, 10, 9) : ""; }

// CRD and STN lines share one layout: name from byte 1, height float at 19, three coordinates,
// then the code. A height that is no finite number returns false and leaves *line untouched.
[[nodiscard]] bool StationLike(const char* keyword, const RawRecord& r, const RawUnitState& units,
                               std::string* line) {
  std::string height;
  if (!FormatRawHeight(F32(r, 19), units, &height)) return false;
  *line = keyword + Text(r, 1, 9) + "," + height + "," + Coordinate(r, 23, units) + "," +
          Coordinate(r, 29, units) + "," + Coordinate(r, 35, units) + CodeTail(r);
  return true;
}

}  // namespace

RawRecord RawRecord::FromPayload(const std::string& payload) {
  RawRecord r;
  // A shorter payload fills only the front of the record; bytes past the record's size are
  // ignored.
  for (std::size_t i = 0; i < payload.size() && i < kRawRecordSize; ++i)
    r.Bytes[i] = static_cast<std::uint8_t>(payload[i]);
  return r;
}

// NaN or infinity returns false, and the caller then drops the whole record rather than print a
// non-number.
bool FormatRawHeight(float metres, const RawUnitState& units, std::string* text) {
  if (!std::isfinite(metres)) return false;
  if (units.Distance == RawDistanceUnit::Metres) {
    *text = Format000(metres);
    return true;
  }
  const float feet = static_cast<float>(metres * kMetresToFeet);
  if (!std::isfinite(feet)) return false;
  *text = Format00(feet);
  return true;
}

std::string FormatRawCoordinate(std::int32_t whole, std::int16_t thousandths,
                                const RawUnitState& units) {
  // Feet: the parts are joined, converted and rounded to two decimals, so 12 and 345 give 12.345
  // m, printed as 40.50.
  if (units.Distance == RawDistanceUnit::Feet)
    return FixedC((whole + thousandths * 0.001) * kMetresToFeet, 2);
  // Metres keep the parts as they are, with the sign taken from the whole part: 12 and 345 give
  // 12.345, and -12 with -345 gives -12.345.
  if (whole != 0 || thousandths >= 0)
    return std::to_string(whole) + "." + Zero3(std::abs(static_cast<int>(thousandths)));
  // A whole part of 0 carries no sign, so a negative value under one metre takes it from the
  // thousandths: 0 and -5 give -0.005.
  return "-0." + Zero3(-static_cast<int>(thousandths));
}

std::string FormatRawAngle(const EditionProfile& profile, std::uint32_t seconds,
                           const RawUnitState& units) {
  switch (units.Angle) {
    // A gon is 3240 arc seconds: 324000 gives 100.0000.
    case RawAngleUnit::Gon: return FixedC(seconds / 3240.0, 4);
    case RawAngleUnit::Mil: return FixedC(seconds / profile.MilDivisor, 3);
    case RawAngleUnit::DegreesMinutesSeconds: break;
  }
  // Degrees, then minutes and seconds as two digits each after the point: 3723 seconds gives
  // 1.0203.
  const std::uint16_t degrees = static_cast<std::uint16_t>(seconds / 3600);
  return std::to_string(degrees) + "." + Two(seconds / 60 % 60) + Two(seconds % 60);
}

// Unit 1 keeps the value; any other converts with (F-32)*5/9 and rounds half away from zero by
// hand, since the cast truncates: 68 gives 20, -4 gives -20, 33 gives 1.
std::string FormatRawTemperature(int fahrenheit, int unit) {
  if (unit == 1) return std::to_string(fahrenheit);
  float celsius = static_cast<float>((fahrenheit - 32) * 0.5555556);
  if (celsius < 0)
    celsius = static_cast<float>(celsius - 0.5);
  else if (celsius > 0)
    celsius = static_cast<float>(celsius + 0.5);
  return std::to_string(static_cast<int>(celsius));
}

// Units 0 and 1 scale and round to a whole number, and any other prints hundredths with two
// decimals: 2992 gives 1013, 760 and 29.92.
std::string FormatRawPressure(int hundredthsInHg, int unit) {
  if (unit == 0) return std::to_string(static_cast<int>(hundredthsInHg * 0.3386531 + 0.5));
  if (unit == 1) return std::to_string(static_cast<int>(hundredthsInHg * 0.254 + 0.5));
  return FixedC(hundredthsInHg * 0.01, 2);
}

bool FormatCrdRecord(const EditionProfile&, const RawRecord& r, const RawUnitState& units,
                     std::string* line) {
  return StationLike("CRD:  ", r, units, line);
}

bool FormatStnRecord(const EditionProfile&, const RawRecord& r, const RawUnitState& units,
                     std::string* line) {
  return StationLike("STN:  ", r, units, line);
}

// DIST and ANG print the angle at byte 31 before the one at 27; BKB prints them the other way
// round.
bool FormatDistRecord(const EditionProfile& profile, const RawRecord& r, const RawUnitState& units,
                      std::string* line) {
  std::string height, distance;
  if (!FormatRawHeight(F32(r, 19), units, &height) ||
      !FormatRawHeight(F32(r, 23), units, &distance)) {
    return false;
  }
  *line = "DIST: " + Text(r, 1, 9) + "," + height + "," +
          FormatRawAngle(profile, U32(r, 31), units) + "," +
          FormatRawAngle(profile, U32(r, 27), units) + "," + distance + CodeTail(r);
  return true;
}

bool FormatAngRecord(const EditionProfile& profile, const RawRecord& r, const RawUnitState& units,
                     std::string* line) {
  std::string height;
  if (!FormatRawHeight(F32(r, 19), units, &height)) return false;
  *line = "ANG:  " + Text(r, 1, 9) + "," + height + "," +
          FormatRawAngle(profile, U32(r, 31), units) + "," +
          FormatRawAngle(profile, U32(r, 27), units) + CodeTail(r);
  return true;
}

bool FormatBkbRecord(const EditionProfile& profile, const RawRecord& r, const RawUnitState& units,
                     std::string* line) {
  std::string height;
  if (!FormatRawHeight(F32(r, 19), units, &height)) return false;
  *line = "BKB:  " + Text(r, 1, 9) + "," + height + "," +
          FormatRawAngle(profile, U32(r, 27), units) + "," +
          FormatRawAngle(profile, U32(r, 31), units) + CodeTail(r);
  return true;
}

// PT has no height field, so its coordinates start at byte 19 and no value can make it fail.
std::string FormatPtRecord(const EditionProfile&, const RawRecord& r, const RawUnitState& units) {
  return "PT:   " + Text(r, 1, 9) + "," + Coordinate(r, 19, units) + "," +
         Coordinate(r, 25, units) + "," + Coordinate(r, 31, units);
}

// INST fields are trimmed, unlike station names, and joined with the markers V and No.
std::string FormatInstRecord(const RawRecord& r) {
  return "INST: " + TrimBytes(Text(r, 1, 10)) + ",V" + TrimBytes(Text(r, 11, 4)) + ",No" +
         TrimBytes(Text(r, 15, 8));
}

std::string FormatJobRecord(const RawRecord& r) { return "JOB:  " + TrimBytes(Text(r, 1, 8)); }

std::string FormatUnitRecord(const RawRecord& r, RawUnitState& units) {
  // An out-of-range unit byte leaves the previous unit in place; the units persist across records,
  // so later heights, coordinates and angles follow the last valid UNIT record.
  if (r.Bytes[1] <= 1) units.Distance = static_cast<RawDistanceUnit>(r.Bytes[1]);
  if (r.Bytes[2] <= 2) units.Angle = static_cast<RawAngleUnit>(r.Bytes[2]);
  // Temperature and pressure units are clamped instead: a temperature byte of 5 counts as 1, a
  // pressure byte of 7 as 2.
  const int temperatureUnit = r.Bytes[3] <= 1 ? r.Bytes[3] : 1;
  const int pressureUnit = r.Bytes[4] <= 2 ? r.Bytes[4] : 2;
  // A signed byte; offsets outside -99..99 print as 0.
  const int edmOffset = static_cast<std::int8_t>(r.Bytes[11]);
  const int edmSelector = r.Bytes[12] <= 2 ? r.Bytes[12] : 0;
  // A scale outside 0.98..1.02 prints as 1.0, and so does NaN, which fails both comparisons.
  const float scale = F32(r, 13);
  // Two lines, UNIT and EDM, returned as one text with CR LF between them; AppendRawRecord passes
  // it through SplitLines.
  return "UNIT: " + std::to_string(static_cast<int>(units.Distance)) + "," +
         std::to_string(static_cast<int>(units.Angle)) + "," + std::to_string(temperatureUnit) +
         "," + std::to_string(pressureUnit) +
         "\r\nEDM:  " + FormatRawTemperature(I16(r, 5), temperatureUnit) + "," +
         FormatRawPressure(I16(r, 7), pressureUnit) + "," + std::to_string(I16(r, 9)) + "," +
         std::to_string(edmSelector) + "," +
         std::to_string(edmOffset >= -99 && edmOffset <= 99 ? edmOffset : 0) + "," +
         FormatFixed(scale >= 0.98 && scale <= 1.02 ? scale : 1.0, 6);
}

std::vector<std::string> AppendRawRecord(const EditionProfile& profile, const std::string& payload,
                                         RawUnitState& units) {
  // A profile without raw records adds nothing, and so does an unknown subtype.
  if (!profile.RawRecords) return {};
  const RawRecord r = RawRecord::FromPayload(payload);
  std::string text;
  bool numbers = true;  // false: a field holds no number, and the record adds nothing
  switch (r.SubType()) {
    case 0x00: numbers = FormatCrdRecord(profile, r, units, &text); break;
    case 0x01: numbers = FormatDistRecord(profile, r, units, &text); break;
    case 0x02: numbers = FormatAngRecord(profile, r, units, &text); break;
    case 0x03: numbers = FormatStnRecord(profile, r, units, &text); break;
    case 0x04: text = FormatPtRecord(profile, r, units); break;
    case 0x05: numbers = FormatBkbRecord(profile, r, units, &text); break;
    case 0x81: text = FormatInstRecord(r); break;
    case 0x82: text = FormatJobRecord(r); break;
    case 0x83: text = FormatUnitRecord(r, units); break;
    default: return {};
  }
  if (!numbers) return {};
  return SplitLines(text);
}

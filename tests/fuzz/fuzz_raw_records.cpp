// Raw observation records in sequence (AppendRawRecord), with the display units carried from one
// record to the next as a download carries them.
//
// Each record gives the line of its sub-type by the layouts and number forms of the raw records
// (keyword, name, numbers in the current units, the code when its first byte is not NUL), two
// lines for a unit record, none for an unknown sub-type, for a height or distance that holds no
// number, or in an edition without raw records. No line carries a line break. Only a unit
// record's valid codes change the units, and its UNIT line shows the units in force after it.
//
// The input is a run of 42-byte records (the last may be short); its last byte picks the edition.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "fuzz_support.h"
#include "rawconv/raw_records.h"

namespace {

constexpr double kToFeet = 3.2808398950131;

struct Units {
  int Distance = 0;  // 0 metres, 1 feet
  int Angle = 0;     // 0 degrees-minutes-seconds, 1 gon, 2 mil
};

// The record as the decoder sees it: bytes past the payload are NUL.
struct Bytes {
  std::uint8_t b[43] = {};
  explicit Bytes(const std::string& payload) {
    for (std::size_t i = 0; i < payload.size() && i < 42; ++i)
      b[i] = static_cast<std::uint8_t>(payload[i]);
  }
  std::uint32_t U32(std::size_t at) const {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
  }
  std::int16_t I16(std::size_t at) const {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]));
  }
  float F32(std::size_t at) const {
    const std::uint32_t bits = U32(at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  // A text field up to its first NUL; control bytes shown as blanks so that a line stays whole.
  std::string Text(std::size_t at, std::size_t width) const {
    std::string out;
    for (std::size_t i = at; i < at + width && i < 42 && b[i] != 0; ++i)
      out += b[i] < 0x20 ? ' ' : static_cast<char>(b[i]);
    return out;
  }
};

std::string Printf(const char* format, double value) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// A height or distance; false when it holds no number (the record then adds no line).
bool Height(float metres, const Units& u, std::string* out) {
  if (!std::isfinite(metres)) return false;
  if (u.Distance == 0) {
    *out = fuzz::ReferenceFixed(metres, 3);
    return true;
  }
  const float feet = static_cast<float>(metres * kToFeet);
  if (!std::isfinite(feet)) return false;
  *out = fuzz::ReferenceFixed(feet, 2);
  return true;
}

std::string Coordinate(const Bytes& r, std::size_t at, const Units& u) {
  const std::int32_t whole = static_cast<std::int32_t>(r.U32(at));
  const std::int16_t thousandths = r.I16(at + 4);
  if (u.Distance == 1) return Printf("%0.2f", (whole + thousandths * 0.001) * kToFeet);
  char buf[64];
  if (whole != 0 || thousandths >= 0)
    std::snprintf(buf, sizeof buf, "%ld.%03d", static_cast<long>(whole),
                  std::abs(int{thousandths}));
  else
    std::snprintf(buf, sizeof buf, "-0.%03d", -int{thousandths});
  return buf;
}

// Degrees are kept to 16 bits; whether they then print signed is left open, so both are taken.
bool AngleMatches(const EditionProfile& profile, std::uint32_t seconds, const Units& u,
                  const std::string& text) {
  if (u.Angle == 1) return text == Printf("%-0.4f", seconds / 3240.0);
  if (u.Angle == 2)
    return text == Printf("%-0.3f", seconds / (profile.Id == EditionId::Chinese ? 216.0 : 202.5));
  char tail[16];
  std::snprintf(tail, sizeof tail, ".%02u%02u", seconds / 60 % 60, seconds % 60);
  const std::uint16_t degrees = static_cast<std::uint16_t>(seconds / 3600);
  return text == std::to_string(degrees) + tail ||
         text == std::to_string(static_cast<std::int16_t>(degrees)) + tail;
}

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == ',')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Checks the numbers of a line that starts with keyword + name + "," and ends with the code tail.
// `kinds`: 'h' height, 'c' coordinate at the offset, 'a' angle at the offset.
void CheckFields(const EditionProfile& profile, const Bytes& r, const Units& u,
                 const std::string& line, const std::string& head, const std::string& tail,
                 const std::vector<std::pair<char, std::size_t>>& kinds,
                 const std::string& payload) {
  FUZZ_CHECK(line.size() >= head.size() + tail.size(), payload, "line", line);
  FUZZ_CHECK(line.compare(0, head.size(), head) == 0, payload, "line", line, "head", head);
  FUZZ_CHECK(line.compare(line.size() - tail.size(), tail.size(), tail) == 0, payload, "line",
             line);
  const std::vector<std::string> numbers =
      SplitCommas(line.substr(head.size(), line.size() - head.size() - tail.size()));
  FUZZ_CHECK(numbers.size() == kinds.size(), payload, "line", line);
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const auto [kind, at] = kinds[k];
    const std::string& text = numbers[k];
    if (kind == 'h') {
      std::string expected;
      FUZZ_CHECK(Height(r.F32(at), u, &expected) && text == expected, payload, "line", line,
                 "expected", expected);
    } else if (kind == 'c') {
      FUZZ_CHECK(text == Coordinate(r, at, u), payload, "line", line, "expected",
                 Coordinate(r, at, u));
    } else {
      FUZZ_CHECK(AngleMatches(profile, r.U32(at), u, text), payload, "line", line, "angle", text);
    }
  }
}

void CheckUnitRecord(const Bytes& r, const Units& u, const std::vector<std::string>& lines,
                     const std::string& payload) {
  const int temperatureUnit = r.b[3] <= 1 ? r.b[3] : 1;
  const int pressureUnit = r.b[4] <= 2 ? r.b[4] : 2;
  FUZZ_CHECK(lines.size() == 2, payload);
  FUZZ_CHECK(lines[0] == "UNIT: " + std::to_string(u.Distance) + "," + std::to_string(u.Angle) +
                             "," + std::to_string(temperatureUnit) + "," +
                             std::to_string(pressureUnit),
             payload, "line", lines[0]);
  FUZZ_CHECK(lines[1].compare(0, 6, "EDM:  ") == 0, payload, "line", lines[1]);
  const std::vector<std::string> f = SplitCommas(lines[1].substr(6));
  FUZZ_CHECK(f.size() == 6, payload, "line", lines[1]);

  // Temperature and pressure by their formulas: single-precision Celsius rounded half away
  // from zero; hPa and mmHg as value times factor plus 0.5, truncated; inHg with two decimals.
  const int fahrenheit = r.I16(5);
  if (temperatureUnit == 1) {
    FUZZ_CHECK(f[0] == std::to_string(fahrenheit), payload, "line", lines[1]);
  } else {
    const float celsius = static_cast<float>((fahrenheit - 32) * 0.5555556);
    const double rounded = celsius < 0 ? celsius - 0.5 : celsius > 0 ? celsius + 0.5 : 0.0;
    FUZZ_CHECK(f[0] == std::to_string(static_cast<int>(rounded)), payload, "line", lines[1]);
  }
  const int pressure = r.I16(7);
  if (pressureUnit == 2) {
    FUZZ_CHECK(f[1] == Printf("%-0.2f", pressure * 0.01), payload, "line", lines[1]);
  } else {
    const double factor = pressureUnit == 0 ? 0.3386531 : 0.254;
    FUZZ_CHECK(f[1] == std::to_string(static_cast<int>(pressure * factor + 0.5)), payload, "line",
               lines[1]);
  }
  FUZZ_CHECK(f[2] == std::to_string(r.I16(9)), payload, "line", lines[1]);
  FUZZ_CHECK(f[3] == std::to_string(r.b[12] <= 2 ? r.b[12] : 0), payload, "line", lines[1]);
  const int offset = static_cast<std::int8_t>(r.b[11]);
  FUZZ_CHECK(f[4] == std::to_string(offset >= -99 && offset <= 99 ? offset : 0), payload, "line",
             lines[1]);
  const float scale = r.F32(13);
  FUZZ_CHECK(f[5] == fuzz::ReferenceFixed(scale >= 0.98 && scale <= 1.02 ? scale : 1.0, 6), payload,
             "line", lines[1]);
}

void CheckRecord(const EditionProfile& profile, const std::string& payload, RawUnitState& state,
                 Units& model) {
  const Units before = model;
  const std::vector<std::string> lines = AppendRawRecord(profile, payload, state);
  for (const std::string& line : lines)
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, payload, "line", line);

  const Bytes r(payload);
  const std::uint8_t sub = r.b[0];
  if (!profile.RawRecords) {
    FUZZ_CHECK(lines.empty(), profile.DirName, payload);
  } else if (sub == 0x83) {
    if (r.b[1] <= 1) model.Distance = r.b[1];
    if (r.b[2] <= 2) model.Angle = r.b[2];
    CheckUnitRecord(r, model, lines, payload);
  } else if (sub == 0x81) {
    FUZZ_CHECK(lines.size() == 1, payload);
    FUZZ_CHECK(lines[0] == "INST: " + fuzz::Trim(r.Text(1, 10)) + ",V" + fuzz::Trim(r.Text(11, 4)) +
                               ",No" + fuzz::Trim(r.Text(15, 8)),
               payload, "line", lines[0]);
  } else if (sub == 0x82) {
    FUZZ_CHECK(lines.size() == 1 && lines[0] == "JOB:  " + fuzz::Trim(r.Text(1, 8)), payload);
  } else if (sub <= 0x05) {
    const char* keywords[] = {"CRD:  ", "DIST: ", "ANG:  ", "STN:  ", "PT:   ", "BKB:  "};
    const std::string head = keywords[sub] + r.Text(1, 9) + ",";
    const std::string tail = sub != 0x04 && r.b[10] != 0 ? "," + r.Text(10, 9) : "";
    std::vector<std::pair<char, std::size_t>> kinds;
    switch (sub) {
      case 0x00:
      case 0x03: kinds = {{'h', 19}, {'c', 23}, {'c', 29}, {'c', 35}}; break;
      case 0x01: kinds = {{'h', 19}, {'a', 31}, {'a', 27}, {'h', 23}}; break;
      case 0x02: kinds = {{'h', 19}, {'a', 31}, {'a', 27}}; break;
      case 0x04: kinds = {{'c', 19}, {'c', 25}, {'c', 31}}; break;
      default: kinds = {{'h', 19}, {'a', 27}, {'a', 31}}; break;
    }
    bool numbers = true;
    std::string unused;
    for (const auto& [kind, at] : kinds)
      if (kind == 'h' && !Height(r.F32(at), model, &unused)) numbers = false;
    if (!numbers) {
      FUZZ_CHECK(lines.empty(), payload);
    } else {
      FUZZ_CHECK(lines.size() == 1, payload);
      CheckFields(profile, r, model, lines[0], head, tail, kinds, payload);
    }
  } else {
    FUZZ_CHECK(lines.empty(), payload);
  }
  if (sub != 0x83 || !profile.RawRecords) {
    FUZZ_CHECK(model.Distance == before.Distance && model.Angle == before.Angle, payload);
  }
  FUZZ_CHECK(static_cast<int>(state.Distance) == model.Distance &&
                 static_cast<int>(state.Angle) == model.Angle,
             profile.DirName, payload);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& profiles = AllEditionProfiles();
  const EditionProfile& profile = *profiles[data[size - 1] % profiles.size()];
  const std::string records(reinterpret_cast<const char*>(data), size - 1);
  RawUnitState state;
  Units model;
  for (std::size_t at = 0; at < records.size(); at += 42)
    CheckRecord(profile, records.substr(at, 42), state, model);
  return 0;
}

// The coordinate record codecs of the link on any bytes and any job line, in each edition.
//
// Decoding: a name field reads the instrument's character set of the edition ("#" for any other
// code, trailing blanks gone); a packed decimal of valid digits reads as its number with three
// decimals; a binary coordinate record with valid digits becomes a job line that keeps its
// columns, in metres or in feet ("0.00" of the value times 3.2808398950131); a text coordinate
// record is its text up to the first NUL (control bytes as blanks) read by the comma-text reader.
// Encoding for an upload: a binary record decodes back to the line's name and code as the
// instrument set shows them and to each coordinate rounded to three decimals (metres from feet
// first), and is refused exactly when such a value cannot be packed; a text record is the line's
// fields in their fixed columns and is refused exactly when a value is longer than 11 bytes.
// Both are refused when a coordinate of the line is not a number as a whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/comma_scan.h"
#include "fuzz_support.h"
#include "link/document_records.h"
#include "link/record_codecs.h"
#include "link/record_conversion.h"
#include "text/numbers.h"

namespace {

constexpr double kToFeet = 3.2808398950131;
constexpr double kToMetres = 0.3048;

// The instrument's character code of a character, in the edition's set; -1 outside it.
int CharCode(const EditionProfile& profile, char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c == '.') return 0x0A;
  if (c >= 'A' && c <= 'Z') return 0x0B + (c - 'A');
  if (c >= 'a' && c <= 'z') return 0x25 + (c - 'a');
  if (c == '-') return 0x3F;
  if (c == '#') return 0x4A;
  if (c == ' ') return 0xFF;
  if (profile.Id == EditionId::EarlyEnglish) return -1;
  const std::string more = "+*$&@!_/%";
  const int codes[] = {0x43, 0x46, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67};
  const std::size_t at = more.find(c);
  return at == std::string::npos ? -1 : codes[at];
}

std::string DecodedName(const EditionProfile& profile, const std::string& field) {
  std::string out;
  for (std::size_t k = 0; k < field.size() && k < 8; ++k) {
    char shown = '#';
    for (int c = 0; c < 256; ++c) {
      if (CharCode(profile, static_cast<char>(c)) == static_cast<std::uint8_t>(field[k])) {
        shown = static_cast<char>(c);
        break;
      }
    }
    out += shown;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// What the instrument shows of a text sent as a name field: the set's characters, "#" else.
std::string AsInstrumentShowsIt(const EditionProfile& profile, const std::string& text) {
  const std::string kept = fuzz::CutKeepingCharacters(text, 8);
  std::string out;
  for (std::size_t k = 0; k < kept.size(); ++k) {
    if (fuzz::OpensPair(kept, k)) {  // a two-byte character: both bytes are outside the set
      out += "##";
      ++k;
      continue;
    }
    out += CharCode(profile, kept[k]) >= 0 ? kept[k] : '#';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// ASCII letters in capitals; a byte from 0x80 up starts a GBK pair, and neither of its two bytes
// is changed (a trail byte may look like a letter).
std::string Upper(std::string text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80)
      ++i;
    else if (c >= 'a' && c <= 'z')
      text[i] = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The number a packed field of valid digits holds, as "-123.456"; false for any other field.
bool ValidPacked(const std::string& field, std::string* text) {
  std::string chars;
  for (unsigned char b : field) {
    if ((b >> 4) <= 9 && (b & 15) <= 9) {
      chars += static_cast<char>('0' + (b >> 4));
      chars += static_cast<char>('0' + (b & 15));
    } else if (b == 0x0F) {
      chars += "0-";
    } else if ((b >> 4) == 0xF && (b & 15) <= 9) {
      chars += '-';
      chars += static_cast<char>('0' + (b & 15));
    } else {
      return false;
    }
  }
  const std::size_t minus = chars.find('-');
  bool negative = false;
  if (minus != std::string::npos) {
    // One minus, only zeros before it, and right before the first significant digit (the units
    // digit counts as one: -0.500).
    if (chars.find('-', minus + 1) != std::string::npos) return false;
    if (chars.find_first_not_of('0') != minus || minus + 5 > chars.size()) return false;
    if (chars[minus + 1] == '0' && minus + 5 != chars.size()) return false;
    chars.erase(minus, 1);
    negative = true;
  }
  if (chars.size() < 4) return false;
  std::string whole = chars.substr(0, chars.size() - 3);
  const std::size_t first = whole.find_first_not_of('0');
  whole = first == std::string::npos ? "0" : whole.substr(first);
  *text = (negative ? "-" : "") + whole + "." + chars.substr(chars.size() - 3);
  return true;
}

std::string FeetText(const std::string& metres) {
  return fuzz::ReferenceFixed(LeadingNumber(metres) * kToFeet, 2);
}

void CheckBinaryDecode(const EditionProfile& profile, const std::string& payload, bool feet) {
  const JobLine line = DecodeBinaryCoordinate(profile, payload, feet);
  FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, profile.DirName, payload);
  const std::string name = DecodedName(profile, payload.substr(0, 8));
  const std::string code = DecodedName(profile, payload.size() > 8 ? payload.substr(8, 8) : "");
  FUZZ_CHECK(line.substr(0, 9) == Padded(name, 9), profile.DirName, payload, "line", line);
  FUZZ_CHECK(line.substr(9, 9) == Padded(code, 9), profile.DirName, payload, "line", line);
  std::string values[3];
  for (int axis = 0; axis < 3; ++axis) {
    const std::size_t at = 16 + 5 * static_cast<std::size_t>(axis);
    if (!ValidPacked(payload.size() > at ? payload.substr(at, 5) : "", &values[axis])) return;
    if (feet) values[axis] = FeetText(values[axis]);
  }
  FUZZ_CHECK(line == MakeJobLine(name, code, values[0], values[1], values[2]), profile.DirName,
             payload, "line", line);
  FUZZ_CHECK(fuzz::KeepsColumns(line), profile.DirName, payload, "line", line);
}

void CheckPackedDecimal(const std::string& field) {
  const std::string text = DecodePackedDecimal(field);
  FUZZ_CHECK(std::count(text.begin(), text.end(), '.') == 1, field, "text", text);
  std::string expected;
  if (ValidPacked(field, &expected))
    FUZZ_CHECK(text == expected, field, "text", text, "expected", expected);
}

void CheckTextDecode(const std::string& payload, bool feet) {
  const JobLine line = DecodeTextCoordinate(payload, feet);
  std::string text = payload.substr(0, payload.find('\0'));
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  const JobLine metres = ParseCommaTextLine(text);
  if (!feet) {
    FUZZ_CHECK(line == metres, payload, "line", line);
  } else {
    const std::vector<std::string> f = fuzz::ColumnFields(metres);
    FUZZ_CHECK(line == MakeJobLine(f[0], f[1], FeetText(f[2]), FeetText(f[3]), FeetText(f[4])),
               payload, "line", line);
  }
  FUZZ_CHECK(fuzz::KeepsColumns(line), payload, "line", line);
  for (unsigned char c : line) FUZZ_CHECK(c >= 0x20, payload, "line", line);
}

// A coordinate as it goes on the link: metres, from feet where the edition converts.
std::string Outgoing(const std::string& field, bool feet) {
  return feet ? fuzz::ReferenceFixed(LeadingNumber(field) * kToMetres, 3) : field;
}

// The value with three decimals and whether it fits 7 places before the point, sign included.
bool Packable(const std::string& text, std::string* rounded) {
  const double value = LeadingNumber(text);
  if (!std::isfinite(value)) return false;
  *rounded = fuzz::ReferenceFixed(value, 3);
  return rounded->find('.') <= 7;
}

// A coordinate the upload sends: the whole trimmed text is a number, with at least one digit.
bool IsNumberAsAWhole(const std::string& field) {
  const std::string t = fuzz::Trim(field);
  std::size_t used = 0;
  LeadingNumber(t, &used);
  return used > 0 && used == t.size();
}

void CheckUpload(const EditionProfile& profile, const JobLine& line, CoordUnit unit) {
  const bool feet =
      unit == CoordUnit::Feet && profile.CoordUnitChoice == CoordUnitChoiceKind::Selectable;
  const std::string label =
      std::string(profile.DirName) + (unit == CoordUnit::Feet ? " feet" : " metres");
  const std::vector<std::string> f = fuzz::ColumnFields(line);
  std::string outgoing[3], rounded[3];
  bool packable = true, fitsText = true;
  for (int axis = 0; axis < 3; ++axis) {
    if (!IsNumberAsAWhole(f[2 + std::size_t(axis)])) packable = fitsText = false;
    outgoing[axis] = Outgoing(f[2 + std::size_t(axis)], feet);
    packable = Packable(outgoing[axis], &rounded[axis]) && packable;
    fitsText = fitsText && outgoing[axis].size() <= 11;
  }

  std::string bytes, error;
  const bool binary = EncodeUploadRecord(profile, line, false, unit, &bytes, &error);
  FUZZ_CHECK(binary == packable, label, line);
  if (binary) {
    FUZZ_CHECK(bytes.size() == 32, label, line, "record", bytes);
    const JobLine back = DecodeBinaryCoordinate(profile, bytes, false);
    const std::vector<std::string> g = fuzz::ColumnFields(back);
    // The binary form goes out in capitals: the whole line, then its columns.
    const std::vector<std::string> upper = fuzz::ColumnFields(Upper(line));
    FUZZ_CHECK(g[0] == fuzz::Trim(AsInstrumentShowsIt(profile, upper[0])), label, line, "back",
               back);
    FUZZ_CHECK(g[1] == fuzz::Trim(AsInstrumentShowsIt(profile, upper[1])), label, line, "back",
               back);
    for (int axis = 0; axis < 3; ++axis)
      FUZZ_CHECK(g[2 + std::size_t(axis)] == rounded[axis], label, line, "back", back, "expected",
                 rounded[axis]);
    FUZZ_CHECK(fuzz::KeepsColumns(back), label, line, "back", back);
  } else {
    FUZZ_CHECK(!error.empty(), label, line);
  }

  bytes.clear();
  error.clear();
  const bool text = EncodeUploadRecord(profile, line, true, unit, &bytes, &error);
  FUZZ_CHECK(text == fitsText, label, line);
  if (text) {
    const std::string expected = Padded(f[0], 8) + Padded(f[1], 8) + Padded(outgoing[0], 11) +
                                 Padded(outgoing[1], 11) + Padded(outgoing[2], 11);
    FUZZ_CHECK(bytes == expected, label, line, "record", bytes, "expected", expected);
  } else {
    FUZZ_CHECK(!error.empty(), label, line);
  }
  std::string checkError;
  FUZZ_CHECK(CheckUploadLines(profile, {line}, unit, &checkError) == (binary && text), label, line);
}

// A coordinate text for an upload: a number in one of the forms a job holds, or any bytes.
std::string CoordinateText(FuzzedDataProvider& provider) {
  const double value = provider.ConsumeFloatingPoint<double>();
  switch (provider.ConsumeIntegralInRange(0, 4)) {
    case 0: return FloatToStr(value);
    case 1: return fuzz::ReferenceFixed(std::fmod(value, 1e8), 3);
    case 2: return fuzz::ReferenceFixed(std::fmod(value, 1e8), 2);
    case 3: return FloatToStr(std::fmod(value, 2e7));
    default: return provider.ConsumeRandomLengthString(13);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const auto& profiles = AllEditionProfiles();
  const EditionProfile& profile =
      *profiles[provider.ConsumeIntegralInRange<std::size_t>(0, profiles.size() - 1)];
  const bool feet = provider.ConsumeBool();

  const std::string binaryPayload = provider.ConsumeBytesAsString(32);
  CheckBinaryDecode(profile, binaryPayload, feet);
  for (std::size_t at = 0; at < binaryPayload.size(); at += 5)
    CheckPackedDecimal(binaryPayload.substr(at, 5));

  const std::string textPayload = provider.ConsumeBytesAsString(53);
  CheckTextDecode(textPayload, feet);

  // A job line to upload, from fields of any form, also too long for their columns.
  const std::string name = provider.ConsumeRandomLengthString(10);
  const std::string code = provider.ConsumeRandomLengthString(10);
  const std::string n = CoordinateText(provider);
  const std::string e = CoordinateText(provider);
  const std::string z = CoordinateText(provider);
  const JobLine line = MakeJobLine(name, code, n, e, z);
  CheckUpload(profile, line, CoordUnit::Metre);
  CheckUpload(profile, line, CoordUnit::Feet);

  // The name codec alone, on whatever is left.
  const std::string rest = provider.ConsumeRemainingBytesAsString();
  const std::string encoded = EncodeNameField(profile, rest);
  FUZZ_CHECK(encoded.size() == 8, profile.DirName, rest);
  FUZZ_CHECK(DecodeNameField(profile, encoded) == AsInstrumentShowsIt(profile, rest),
             profile.DirName, rest, "encoded", encoded);
  std::string packed;
  std::string rounded;
  const bool fits = Packable(rest, &rounded);
  FUZZ_CHECK(EncodePackedCoordinate(rest, &packed) == fits, rest);
  if (fits) FUZZ_CHECK(DecodePackedDecimal(packed) == rounded, rest, "packed", packed);
  return 0;
}

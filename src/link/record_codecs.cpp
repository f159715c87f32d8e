// Record codecs of the link.
#include "link/record_codecs.h"

#include <cmath>
#include <vector>

#include "edition/text_catalogue.h"
#include "exchange/comma_scan.h"
#include "job/point_table.h"
#include "text/bytes.h"
#include "text/failure.h"
#include "text/numbers.h"

namespace {

// One row of the instrument character set: a job character and the byte the instrument uses for
// it. Lookups in both directions search the rows linearly.
struct CharCode {
  char Char;
  std::uint8_t Code;
};

// The characters every edition knows come first; the early English set is the first 66 rows.
const CharCode kCharset[] = {
    {'0', 0x00}, {'1', 0x01}, {'2', 0x02}, {'3', 0x03}, {'4', 0x04}, {'5', 0x05}, {'6', 0x06},
    {'7', 0x07}, {'8', 0x08}, {'9', 0x09}, {'.', 0x0A}, {'A', 0x0B}, {'B', 0x0C}, {'C', 0x0D},
    {'D', 0x0E}, {'E', 0x0F}, {'F', 0x10}, {'G', 0x11}, {'H', 0x12}, {'I', 0x13}, {'J', 0x14},
    {'K', 0x15}, {'L', 0x16}, {'M', 0x17}, {'N', 0x18}, {'O', 0x19}, {'P', 0x1A}, {'Q', 0x1B},
    {'R', 0x1C}, {'S', 0x1D}, {'T', 0x1E}, {'U', 0x1F}, {'V', 0x20}, {'W', 0x21}, {'X', 0x22},
    {'Y', 0x23}, {'Z', 0x24}, {'a', 0x25}, {'b', 0x26}, {'c', 0x27}, {'d', 0x28}, {'e', 0x29},
    {'f', 0x2A}, {'g', 0x2B}, {'h', 0x2C}, {'i', 0x2D}, {'j', 0x2E}, {'k', 0x2F}, {'l', 0x30},
    {'m', 0x31}, {'n', 0x32}, {'o', 0x33}, {'p', 0x34}, {'q', 0x35}, {'r', 0x36}, {'s', 0x37},
    {'t', 0x38}, {'u', 0x39}, {'v', 0x3A}, {'w', 0x3B}, {'x', 0x3C}, {'y', 0x3D}, {'z', 0x3E},
    {'-', 0x3F}, {'#', 0x4A}, {' ', 0xFF}, {'+', 0x43}, {'*', 0x46}, {'$', 0x61}, {'&', 0x62},
    {'@', 0x63}, {'!', 0x64}, {'_', 0x65}, {'/', 0x66}, {'%', 0x67},
};
// CharsetSize caps the edition's size at this count, so no search reads past the table.
constexpr std::size_t kCharsetRows = sizeof kCharset / sizeof kCharset[0];
constexpr std::uint8_t kHashCode = 0x4A;
constexpr std::uint8_t kBlankCode = 0xFF;
// Width of each coordinate column in a text coordinate record; a longer outgoing coordinate is
// refused in EncodeTextCoordinate.
constexpr std::size_t kCoordinateColumn = 11;

// Only the first n rows belong to the edition. In a smaller set, characters from later rows encode
// as the '#' code and their codes decode as '#'.
std::size_t CharsetSize(const EditionProfile& profile) {
  std::size_t n = static_cast<std::size_t>(profile.InstrumentCharsetSize);
  return n < kCharsetRows ? n : kCharsetRows;
}

// Two characters per packed byte; a few invalid bytes give three.
std::string PackedDigits(const std::string& field) {
  // Each byte holds two decimal nibbles. 0x00 to 0x09 give "0" and the digit; 0x0F gives "0-". A
  // high nibble F gives "-" and the low nibble's value, so 0xF5 gives "-5". Any other byte is read
  // as BCD: 0x45 is 69, and 69 - 6*4 = 45.
  std::string out;
  for (char ch : field) {
    const unsigned b = static_cast<unsigned char>(ch);
    if (b <= 0x09) {
      out += '0';
      out += static_cast<char>('0' + b);
    } else if (b == 0x0F) {
      out += "0-";
    } else if ((b >> 4) == 0xF) {
      out += '-';
      out += std::to_string(b & 0x0F);
    } else {
      out += std::to_string(b - 6 * (b >> 4));
    }
  }
  return out;
}

// With fewer digits than fromEnd the point goes to the front, so "12" with 3 gives position 0 and
// ".12".
std::size_t InsertPosition(const std::string& digits, std::size_t fromEnd) {
  return digits.size() > fromEnd ? digits.size() - fromEnd : 0;
}

// This also strips up to a point, so callers put back a single "0" before a leading point.
std::string StripLeadingZeros(std::string text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == '0') ++i;
  return text.substr(i);
}

// Pads on the right only; a longer text is never cut.
std::string PadTo(const std::string& text, std::size_t width) {
  std::string out = text;
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

// Reverses PackedDigits for one pair: "-7" gives 0xF7, "0-" gives 0x0F, "45" gives 0x45.
std::uint8_t PackPair(char high, char low) {
  if (high == '-') return static_cast<std::uint8_t>(0xF0 + (low - '0'));
  if (low == '-') return 0x0F;
  return static_cast<std::uint8_t>(((high - '0') << 4) | (low - '0'));
}

// What an upload cannot send, naming the point and the coordinate as the job shows them.
std::string UploadError(const EditionProfile& profile, TextId why, const std::string& name,
                        const char* axis, const std::string& value) {
  // Job texts are GBK and the catalogue fills UTF-8, so the name and value are converted first.
  return FillText(profile, why, GbkToUtf8(name), axis, GbkToUtf8(value));
}

// The coordinates of a line as they go out: the job's own texts, or metres from feet. The
// conversion works field by field so that a long converted text cannot shift the columns.
struct OutgoingCoordinates {
  std::string Text[3];
};

// In feet each coordinate becomes a metre text before it is encoded; otherwise the job's texts
// pass as written.
OutgoingCoordinates Outgoing(const PointRecord& record, bool feet) {
  OutgoingCoordinates out{{record.N, record.E, record.Z}};
  if (feet)
    for (std::string& t : out.Text) t = FeetToMetresText(t);
  return out;
}

// Axis names for messages, in the N, E, Z order of the payload.
const char* const kAxes[3] = {"N", "E", "Z"};

// The characters of a packed field as the instrument writes them: decimal digits and '-' for a
// sign. False for a nibble no digit and no sign can give.
[[nodiscard]] bool PackedCharacters(const std::string& field, std::string* chars) {
  // Appends to `chars` without clearing it. Unlike PackedDigits it refuses nibbles above 9, so
  // each byte gives exactly two characters.
  for (char ch : field) {
    const unsigned b = static_cast<unsigned char>(ch);
    const unsigned high = b >> 4, low = b & 0x0F;
    if (b == 0x0F) {
      *chars += "0-";
    } else if (high == 0x0F) {
      if (low > 9) return false;
      *chars += '-';
      *chars += static_cast<char>('0' + low);
    } else {
      if (high > 9 || low > 9) return false;
      *chars += static_cast<char>('0' + high);
      *chars += static_cast<char>('0' + low);
    }
  }
  return true;
}

// Why a packed coordinate field cannot be what an instrument writes; empty when it can be.
std::string PackedCoordinateFault(const std::string& field) {
  // A wrong length gets the same answer as a bad nibble.
  std::string chars;
  if (field.size() != kPackedCoordinateSize || !PackedCharacters(field, &chars))
    return "a nibble no digit and no sign gives";
  const std::size_t sign = chars.find('-');
  if (sign == std::string::npos) return {};
  if (chars.find('-', sign + 1) != std::string::npos) return "two signs";
  for (std::size_t i = 0; i < sign; ++i)
    if (chars[i] != '0') return "a digit before its sign";
  // The units digit is the last before the three decimals; a sign stands before it, and before
  // any other zero only when that zero is the units digit (-0.500).
  const std::size_t units = chars.size() - 4;
  if (sign >= units || (sign + 1 != units && chars[sign + 1] == '0'))
    return "its sign out of place";
  return {};
}

// Why 8 bytes of instrument code cannot be a name or code the instrument sends; empty when they
// can be. Blanks (0xFF) may stand anywhere; `name` must not be blank.
std::string NameFieldFault(const EditionProfile& profile, const std::string& field, bool name) {
  // Every byte must be one of the edition's codes. The field counts as blank only when all bytes
  // are the blank code, and only a blank name is a fault.
  const std::size_t n = CharsetSize(profile);
  bool blank = true;
  for (char ch : field) {
    const std::uint8_t b = static_cast<std::uint8_t>(ch);
    std::size_t i = 0;
    while (i < n && kCharset[i].Code != b) ++i;
    if (i == n) return "a byte that is no instrument character";
    blank = blank && b == kBlankCode;
  }
  return name && blank ? "it is blank" : std::string();
}

// A plain decimal number: optional sign, digits with at most one point, at least one digit.
bool IsPlainNumber(const std::string& text) {
  // "+", "." and "" fail for want of a digit, "1.2.3" fails at its second point, and "-.5" passes.
  std::size_t i = 0, digits = 0;
  bool point = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits > 0;
}

}  // namespace

// The sum of the bytes modulo 256: 0xFF plus 0x02 gives 0x01.
std::uint8_t LinkChecksum(const std::uint8_t* bytes, std::size_t count) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<std::uint8_t>(sum & 0xFF);
}

std::uint8_t LinkChecksum(const std::string& bytes) {
  return LinkChecksum(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// `code` may be null for a bare membership test, as TextCoordinateFault uses it.
bool InstrumentCharCode(const EditionProfile& profile, char c, std::uint8_t* code) {
  const std::size_t n = CharsetSize(profile);
  for (std::size_t i = 0; i < n; ++i) {
    if (kCharset[i].Char == c) {
      if (code) *code = kCharset[i].Code;
      return true;
    }
  }
  return false;
}

// Bytes past kNameFieldSize are ignored and unknown codes show as '#'. The blank code decodes to '
// ', and only trailing blanks are trimmed.
std::string DecodeNameField(const EditionProfile& profile, const std::string& field) {
  const std::size_t n = CharsetSize(profile);
  std::string out;
  for (std::size_t k = 0; k < field.size() && k < kNameFieldSize; ++k) {
    const std::uint8_t b = static_cast<std::uint8_t>(field[k]);
    char c = '#';
    for (std::size_t i = 0; i < n; ++i) {
      if (kCharset[i].Code == b) {
        c = kCharset[i].Char;
        break;
      }
    }
    out += c;
  }
  std::size_t end = out.size();
  while (end > 0 && out[end - 1] == ' ') --end;
  return out.substr(0, end);
}

std::string EncodeNameField(const EditionProfile& profile, const std::string& text) {
  // Each kept byte gives one output byte, so the field is padded with blank codes to
  // kNameFieldSize as long as the cut leaves no more than that.
  const std::string kept = CutBytesKeepingCharacters(text, kNameFieldSize);
  std::string out;
  for (std::size_t k = 0; k < kept.size(); ++k) {
    // Both bytes of a two-byte character are outside the set, the second too when it happens
    // to be an ASCII letter.
    if (OpensGbkPair(kept, k)) {
      // A two-byte character becomes two '#' codes, and ++k skips its second byte.
      out.append(2, static_cast<char>(kHashCode));
      ++k;
      continue;
    }
    std::uint8_t code = 0;
    if (!InstrumentCharCode(profile, kept[k], &code)) code = kHashCode;  // outside the set
    out += static_cast<char>(code);
  }
  out.append(kNameFieldSize - out.size(), static_cast<char>(kBlankCode));
  return out;
}

std::string DecodePackedDecimal(const std::string& field) {
  std::string text = PackedDigits(field);
  // Three decimals. Bytes 00 00 01 23 45 give "0000012345", then "0000012.345", then "12.345".
  // Bytes 00 00 00 05 00 strip to ".500", and the next line makes that "0.500".
  text.insert(InsertPosition(text, 3), ".");
  text = StripLeadingZeros(text);
  if (!text.empty() && text[0] == '.') text.insert(0, "0");
  return text;
}

std::string DecodePackedAngle(const EditionProfile& profile, const std::string& field) {
  std::string text = PackedDigits(field);
  // Other editions put the point four digits from the end: bytes 01 23 45 30 give "0123.4530" and
  // then "123.4530".
  if (profile.ObservationAngleForm != AngleForm::DegreesMinutesSeconds) {
    text.insert(InsertPosition(text, 4), ".");
    text = StripLeadingZeros(text);
    if (!text.empty() && text[0] == '.') text.insert(0, "0");
    return text;
  }
  static const std::string degree = Utf8ToGbk("°");
  static const std::string minute = Utf8ToGbk("′");
  static const std::string second = Utf8ToGbk("″");
  // Both positions are taken on the bare digits. The minute sign goes in first, further right, so
  // the degree position stays valid: "01234530" becomes "123°45′30″" after stripping.
  const std::size_t degreeAt = InsertPosition(text, 4);
  const std::size_t minuteAt = InsertPosition(text, 2);
  text.insert(minuteAt, minute);
  text.insert(degreeAt, degree);
  text += second;
  text = StripLeadingZeros(text);
  // Degrees of all zeros are stripped up to the degree sign, so a "0" is put back in front.
  if (text.compare(0, degree.size(), degree) == 0) text.insert(0, "0");
  return text;
}

bool EncodePackedCoordinate(const std::string& text, std::string* bytes) {
  const double value = LeadingNumber(text);
  if (!std::isfinite(value)) return false;
  const std::string rounded = Format000(value);  // halves away from zero, as the instrument expects
  const std::size_t point = rounded.find('.');
  // Format000 must give three decimals with at most seven characters before the point, sign
  // included, so that ten characters fill five bytes. 1234.5 gives "0001234500", packed as 00 01
  // 23 45 00; 10000000 is refused.
  if (point == std::string::npos || point > 7 || rounded.size() != point + 4) return false;
  std::string digits(7 - point, '0');
  digits += rounded.substr(0, point);
  digits += rounded.substr(point + 1);
  std::string out;
  // A sign packs with its digit: -12.345 gives "0000-12345", packed as 00 00 F1 23 45.
  for (std::size_t i = 0; i < 10; i += 2)
    out += static_cast<char>(PackPair(digits[i], digits[i + 1]));
  if (bytes) *bytes = out;
  return true;
}

JobLine DecodeBinaryCoordinate(const EditionProfile& profile, const std::string& payload,
                               bool feet) {
  // A short payload gives short or empty slices instead of throwing.
  auto slice = [&payload](std::size_t offset, std::size_t size) {
    return offset < payload.size() ? payload.substr(offset, size) : std::string();
  };
  // Name at 0, code at 8, then N, E and Z in five bytes each from 16.
  std::string n = DecodePackedDecimal(slice(16, 5));
  std::string e = DecodePackedDecimal(slice(21, 5));
  std::string z = DecodePackedDecimal(slice(26, 5));
  // Decoded values are metres; in feet each is converted after decoding.
  if (feet) {
    n = MetresToFeetText(n);
    e = MetresToFeetText(e);
    z = MetresToFeetText(z);
  }
  return MakeJobLine(DecodeNameField(profile, slice(0, 8)), DecodeNameField(profile, slice(8, 8)),
                     n, e, z);
}

JobLine DecodeTextCoordinate(const std::string& payload, bool feet) {
  JobLine line = ParseCommaTextLine(ReceivedText(payload));
  return feet ? JobLineToFeet(line) : line;
}

// The digit test refuses a text that IsWholeNumber accepts without any digit.
bool IsSendableCoordinate(const std::string& text) {
  const std::string trimmed = TrimBytes(text);
  return IsWholeNumber(trimmed) && trimmed.find_first_of("0123456789") != std::string::npos;
}

// Checks N, E, Z in order and stops at the first failure; the message shows the job's own text.
bool CheckUploadNumbers(const EditionProfile& profile, const JobLine& line, std::string* error) {
  const PointRecord record = SplitJobLine(line);
  const std::string* values[3] = {&record.N, &record.E, &record.Z};
  for (int i = 0; i < 3; ++i)
    if (!IsSendableCoordinate(*values[i]))
      return FailWith(
          error, UploadError(profile, TextId::UploadNotANumber, record.Name, kAxes[i], *values[i]));
  return true;
}

bool EncodeBinaryCoordinate(const EditionProfile& profile, const JobLine& line, bool feet,
                            std::string* bytes, std::string* error) {
  // Numbers are checked before encoding, so a text that is no number is reported as such, not as
  // out of range.
  if (!CheckUploadNumbers(profile, line, error)) return false;
  const PointRecord record = SplitJobLine(line);
  const OutgoingCoordinates coords = Outgoing(record, feet);
  const std::string* shown[3] = {&record.N, &record.E, &record.Z};
  std::string out = EncodeNameField(profile, record.Name) + EncodeNameField(profile, record.Code);
  for (int i = 0; i < 3; ++i) {
    std::string packed;
    // The message quotes the job's text (`shown`), not the converted metres.
    if (!EncodePackedCoordinate(coords.Text[i], &packed)) {
      return FailWith(
          error, UploadError(profile, TextId::UploadOutOfRange, record.Name, kAxes[i], *shown[i]));
    }
    out += packed;
  }
  // 8 + 8 + 3 × 5 bytes of fields end at index 30, so this fills index 31.
  out += static_cast<char>(0xFF);  // byte 31 carries no field
  if (bytes) *bytes = out;
  return true;
}

bool EncodeTextCoordinate(const EditionProfile& profile, const JobLine& line, bool feet,
                          std::string* bytes, std::string* error) {
  if (!CheckUploadNumbers(profile, line, error)) return false;
  const PointRecord record = SplitJobLine(line);
  const OutgoingCoordinates coords = Outgoing(record, feet);
  const std::string* shown[3] = {&record.N, &record.E, &record.Z};
  // Name and code are padded to 8 but not cut.
  std::string out = PadTo(record.Name, 8) + PadTo(record.Code, 8);
  for (int i = 0; i < 3; ++i) {
    // The width test is on the outgoing text, so in feet it is the metre text that must fit 11
    // columns.
    if (coords.Text[i].size() > kCoordinateColumn) {
      return FailWith(
          error, UploadError(profile, TextId::UploadTooLong, record.Name, kAxes[i], *shown[i]));
    }
    out += PadTo(coords.Text[i], kCoordinateColumn);
  }
  if (bytes) *bytes = out;
  return true;
}

std::string MetresToFeetText(const std::string& metres) {
  return Format00(LeadingNumber(metres) * kMetresToFeet);
}

std::string FeetToMetresText(const std::string& feet) {
  return Format000(LeadingNumber(feet) * kFeetToMetres);
}

// Name and code pass unchanged; each coordinate is converted from its leading number.
JobLine JobLineToFeet(const JobLine& line) {
  const PointRecord r = SplitJobLine(line);
  return MakeJobLine(r.Name, r.Code, MetresToFeetText(r.N), MetresToFeetText(r.E),
                     MetresToFeetText(r.Z));
}

JobLine JobLineToMetres(const JobLine& line) {
  const PointRecord r = SplitJobLine(line);
  return MakeJobLine(r.Name, r.Code, FeetToMetresText(r.N), FeetToMetresText(r.E),
                     FeetToMetresText(r.Z));
}

std::string BinaryCoordinateFault(const EditionProfile& profile, const std::string& payload) {
  // The length is checked first so the slices below come from a payload at least that long.
  if (payload.size() < kBinaryCoordinateSize) return "shorter than a binary coordinate record";
  // The name is tested first, then the code; only the name may not be blank.
  for (const bool name : {true, false}) {
    const std::string why =
        NameFieldFault(profile, payload.substr(name ? 0 : kNameFieldSize, kNameFieldSize), name);
    if (!why.empty()) return std::string(name ? "its name: " : "its code: ") + why;
  }
  for (int i = 0; i < 3; ++i) {
    const std::size_t offset = 2 * kNameFieldSize + std::size_t(i) * kPackedCoordinateSize;
    const std::string why = PackedCoordinateFault(payload.substr(offset, kPackedCoordinateSize));
    if (!why.empty()) return std::string("its ") + kAxes[i] + ": " + why;
  }
  return {};
}

std::string TextCoordinateFault(const EditionProfile& profile, const std::string& payload) {
  // The text ends at the first NUL byte, as ReceivedText reads it.
  const std::string text = payload.substr(0, payload.find('\0'));
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) return "a control byte in its text";
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  // Five fields need four commas; "P1,C,1,2" gives 4 fields and is refused.
  if (fields.size() != 5) return std::to_string(fields.size()) + " fields in place of 5";
  static const char* const kFieldNames[5] = {"name", "code", "N", "E", "Z"};
  const CommaReaderVariant& reader = kCommaTextReader;
  for (std::size_t p = 0; p < 5; ++p) {
    const std::string field = std::string("its ") + kFieldNames[p] + ": ";
    // The reader drops the blanks of a field that a comma ends and takes the last field whole.
    const bool last = p == 4;
    std::string taken;
    for (char c : fields[p])
      if (last || c != ' ') taken += c;
    if (taken.size() > reader.FieldWidths[p])
      return field + "longer than " + std::to_string(reader.FieldWidths[p]) + " characters";
    taken = TrimBytes(taken);
    // Name and code need only characters of the edition's set; only the name may be empty.
    if (!reader.IsCoordinate[p]) {
      if (p == 0 && taken.empty()) return field + "it is blank";
      for (char c : taken)
        if (!InstrumentCharCode(profile, c, nullptr))
          return field + "a byte that is no instrument character";
      continue;
    }
    if (taken.empty()) return field + "it is blank";
    if (!IsPlainNumber(taken)) return field + "not a number";
    // Where the reader would put "0" in its place.
    const double value = LeadingNumber(taken);
    // The reader variant may test the last field with strict bounds, so a Z exactly at a limit is
    // refused only then.
    const bool kept = last && reader.RangeTestOnLastField
                          ? value < kMaxCoordinate && value > kMinCoordinate
                          : value <= kMaxCoordinate && value >= kMinCoordinate;
    if (!kept) return field + "out of range";
  }
  return {};
}

// The text ends at the first NUL, and each control byte becomes a blank, so the fixed columns keep
// their offsets.
std::string ReceivedText(const std::string& payload) {
  std::string text = payload.substr(0, payload.find('\0'));
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return text;
}

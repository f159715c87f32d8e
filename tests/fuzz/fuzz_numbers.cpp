// The number reader and writers of text/numbers.h on any bytes.
//
// LeadingNumber: never reads past the text, reads what C's strtod reads (in the C locale) for
// every text that is not hexadecimal, "inf" or "nan", and the prefix it took reads the same.
// FloatToStr: at most 15 significant digits, no trailing zeros, reads back to the value and
// formats again to the same text. FormatFixed: exactly the pattern's form, the rounding of the
// value's 15-digit form half away from zero, never longer than the value needs.
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "text/numbers.h"

namespace {

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Texts that strtod reads in a form LeadingNumber leaves out on purpose.
bool StrtodReadsMore(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  auto startsWith = [&](const char* word) {
    for (std::size_t k = 0; word[k]; ++k)
      if (i + k >= text.size() || std::tolower(static_cast<unsigned char>(text[i + k])) != word[k])
        return false;
    return true;
  };
  return startsWith("0x") || startsWith("inf") || startsWith("nan");
}

void CheckLeadingNumber(const std::string& text) {
  std::size_t consumed = 12345;
  const double value = LeadingNumber(text, &consumed);
  FUZZ_CHECK(consumed <= text.size(), "text", text);
  const double again = LeadingNumber(text);
  FUZZ_CHECK(std::memcmp(&value, &again, sizeof value) == 0, "text", text);
  if (consumed == 0) {
    FUZZ_CHECK(value == 0.0, "text", text);
  } else {
    // The number ends where the reader stopped: the prefix alone reads the same.
    std::size_t prefixConsumed = 0;
    const double prefix = LeadingNumber(text.substr(0, consumed), &prefixConsumed);
    FUZZ_CHECK(prefixConsumed == consumed, "text", text);
    FUZZ_CHECK(std::memcmp(&value, &prefix, sizeof value) == 0, "text", text);
    FUZZ_CHECK(IsDigit(text[consumed - 1]) || text[consumed - 1] == '.', "text", text);
  }
  if (StrtodReadsMore(text)) return;
  const std::string copy = text;  // strtod needs the terminating NUL that c_str gives
  char* end = nullptr;
  const double expected = std::strtod(copy.c_str(), &end);
  const std::size_t expectedConsumed = static_cast<std::size_t>(end - copy.c_str());
  FUZZ_CHECK(consumed == expectedConsumed, "text", text);
  FUZZ_CHECK(value == expected || (std::isnan(value) && std::isnan(expected)), "text", text);
}

// Digits of a number text without sign, point, exponent and leading zeros.
std::string SignificantDigitsOf(const std::string& text) {
  std::string digits;
  for (char c : text) {
    if (c == 'E') break;
    if (IsDigit(c)) digits += c;
  }
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? std::string() : digits.substr(first);
}

void CheckFloatToStr(double value) {
  const std::string text = FloatToStr(value);
  const std::string shown = "value " + std::to_string(value);
  if (std::isnan(value)) {
    FUZZ_CHECK(text == "NAN", shown, text);
    return;
  }
  if (std::isinf(value)) {
    FUZZ_CHECK(text == (value < 0 ? "-INF" : "INF"), shown, text);
    return;
  }
  if (value == 0.0) {
    FUZZ_CHECK(text == "0", shown, text);
    return;
  }
  // -?digits[.digits][E[-]digits], no trailing zero after the point, at most 15 significant.
  std::size_t i = text[0] == '-' ? 1 : 0;
  FUZZ_CHECK((text[0] == '-') == (value < 0), shown, text);
  const std::size_t mantissaStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  FUZZ_CHECK(i > mantissaStart, shown, text);
  if (i < text.size() && text[i] == '.') {
    const std::size_t fraction = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    FUZZ_CHECK(i > fraction && text[i - 1] != '0', shown, text);
  }
  if (i < text.size() && text[i] == 'E') {
    ++i;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t exponent = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    FUZZ_CHECK(i > exponent, shown, text);
  }
  FUZZ_CHECK(i == text.size(), shown, text);
  FUZZ_CHECK(SignificantDigitsOf(text).size() <= 15, shown, text);

  // It reads back to the value within 15 digits, and that reading is shown the same way. Only
  // the few values that round up past the largest double (1.79769313486232E308) read back as
  // infinity.
  std::size_t consumed = 0;
  const double back = LeadingNumber(text, &consumed);
  FUZZ_CHECK(consumed == text.size(), shown, text);
  if (std::isinf(back) && std::fabs(value) > 1.79769313486231e308) return;
  FUZZ_CHECK(std::fabs(back - value) <= std::fabs(value) * 1e-14, shown, text);
  FUZZ_CHECK(FloatToStr(back) == text, shown, text);
}

void CheckFormatFixed(double value, int decimals) {
  const std::string text = FormatFixed(value, decimals);
  const std::string shown =
      "value " + std::to_string(value) + " decimals " + std::to_string(decimals);
  if (!std::isfinite(value)) {
    FUZZ_CHECK(text == FloatToStr(value), shown, text);
    return;
  }
  // -?digits, and a point with exactly `decimals` digits when decimals > 0.
  std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
  const std::size_t whole = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  FUZZ_CHECK(i > whole, shown, text);
  FUZZ_CHECK(i - whole == 1 || text[whole] != '0', shown, text);  // no leading zero
  if (decimals > 0) {
    FUZZ_CHECK(i < text.size() && text[i] == '.', shown, text);
    FUZZ_CHECK(text.size() - i - 1 == static_cast<std::size_t>(decimals), shown, text);
    for (std::size_t k = i + 1; k < text.size(); ++k) FUZZ_CHECK(IsDigit(text[k]), shown, text);
  } else {
    FUZZ_CHECK(i == text.size(), shown, text);
  }
  const std::string expected = fuzz::ReferenceFixed(value, decimals);
  FUZZ_CHECK(text == expected, shown, text, "expected", expected);

  // Never longer than printf's form of the value, give or take the one digit a carry adds.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  FUZZ_CHECK(text.size() <= std::strlen(buf) + 1, shown, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckLeadingNumber(text);
  // Every suffix that starts a token is a text of its own in the readers.
  for (std::size_t at = 0; at < text.size() && at < 64; ++at)
    if (at == 0 || text[at - 1] == ',') CheckLeadingNumber(text.substr(at));

  const double read = LeadingNumber(text);
  CheckFloatToStr(read);
  for (int decimals : {0, 2, 3, 6}) CheckFormatFixed(read, decimals);

  // The bytes as doubles too: every bit pattern, tiny, huge, subnormal and not a number.
  for (std::size_t at = 0; at + sizeof(double) <= size && at < 32; at += sizeof(double)) {
    double value;
    std::memcpy(&value, data + at, sizeof value);
    CheckFloatToStr(value);
    for (int decimals : {0, 1, 2, 3, 4, 6}) CheckFormatFixed(value, decimals);
    if (std::isfinite(value) && std::fabs(value) <= FLT_MAX) {
      const float single = static_cast<float>(value);  // the raw records' heights
      CheckFloatToStr(single);
      CheckFormatFixed(single, 3);
    }
  }
  return 0;
}

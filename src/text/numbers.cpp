// Number reading and writing, free of locale: std::from_chars / std::to_chars underneath.
#include "text/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Digits of |value| to 15 significant places: sets `digits` (15 chars) and the decimal exponent
// of the first digit (value = 0.d1d2... * 10^(exp10+1), i.e. d1 stands at 10^exp10).
void SignificantDigits(double value, std::string* digits, int* exp10) {
  char buf[64];
  auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  std::string s(buf, res.ptr);
  // s = d.dddddddddddddde[+-]XX
  std::size_t e = s.find('e');
  digits->clear();
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits->push_back(s[i]);
  *exp10 = std::atoi(s.c_str() + e + 1);
}

// The decimal magnitude of a number: m with value = 0.d1d2... * 10^m, so 3 for "123.4" and
// "1.5e2", -2 for "0.0012", 0 for zero. `number` is sign-free digits with at most one point and
// an optional exponent of any length; the counts saturate far beyond any double instead of
// overflowing, so only the sign of a huge magnitude is meaningful.
long long DecimalMagnitude(const std::string& number) {
  constexpr long long kFar = 1000000000000LL;
  const std::size_t e = number.find_first_of("eE");
  const std::size_t mantissaEnd = e == std::string::npos ? number.size() : e;
  const std::size_t intEnd = std::min(number.find('.'), mantissaEnd);
  const std::size_t first = number.find_first_not_of("0.");
  if (first == std::string::npos || first >= mantissaEnd) return 0;
  const auto saturated = [](std::size_t count) {
    return static_cast<long long>(std::min<std::size_t>(count, kFar));
  };
  long long magnitude = first < intEnd ? saturated(intEnd - first) : -saturated(first - intEnd - 1);
  if (e == std::string::npos) return magnitude;
  std::size_t j = e + 1;
  const bool negativeExponent = j < number.size() && number[j] == '-';
  if (j < number.size() && (number[j] == '+' || number[j] == '-')) ++j;
  long long exponent = 0;
  for (; j < number.size() && exponent < kFar; ++j) exponent = exponent * 10 + (number[j] - '0');
  return negativeExponent ? magnitude - exponent : magnitude + exponent;
}

}  // namespace

double LeadingNumber(const std::string& text, std::size_t* consumed) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsCSpace(text[i])) ++i;
  std::size_t start = i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::size_t mantissaStart = i;
  std::size_t intDigits = 0, fracDigits = 0;
  while (i < n && IsDigit(text[i])) {
    ++i;
    ++intDigits;
  }
  if (i < n && text[i] == '.') {
    std::size_t j = i + 1;
    while (j < n && IsDigit(text[j])) {
      ++j;
      ++fracDigits;
    }
    if (intDigits + fracDigits > 0) i = j;
  }
  if (intDigits + fracDigits == 0) {
    if (consumed) *consumed = 0;
    return 0.0;
  }
  std::size_t end = i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t expStart = j;
    while (j < n && IsDigit(text[j])) ++j;
    if (j > expStart) end = j;
  }
  // from_chars takes no '+' and no leading '.', so hand it a tidy copy.
  std::string number;
  if (text[mantissaStart] == '.') number = "0";
  number.append(text, mantissaStart, end - mantissaStart);
  if (!number.empty() && number.back() == '.') number.pop_back();
  double value = 0.0;
  auto res = std::from_chars(number.data(), number.data() + number.size(), value,
                             std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range)
    // Overflow reads as infinity, underflow as zero, as strtod does.
    value = DecimalMagnitude(number) > 0 ? HUGE_VAL : 0.0;
  if (consumed) *consumed = end;
  (void)start;
  return negative ? -value : value;
}

double LeadingNumber(const std::string& text) { return LeadingNumber(text, nullptr); }

std::string FloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0) return "0";
  std::string digits;
  int exp10 = 0;
  SignificantDigits(value, &digits, &exp10);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = value < 0 ? "-" : "";
  if (exp10 >= 15 || exp10 < -5) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E";
    if (exp10 < 0) out += "-";
    out += std::to_string(std::abs(exp10));
    return out;
  }
  if (exp10 < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exp10 - 1), '0');
    out += digits;
    return out;
  }
  std::size_t intLen = static_cast<std::size_t>(exp10) + 1;
  if (digits.size() <= intLen) {
    out += digits;
    out.append(intLen - digits.size(), '0');
  } else {
    out += digits.substr(0, intLen) + "." + digits.substr(intLen);
  }
  return out;
}

std::string FormatFixed(double value, int decimals) {
  if (std::isnan(value) || std::isinf(value)) return FloatToStr(value);
  const bool negative = value < 0;
  std::string digits;
  int exp10 = 0;
  if (value == 0.0) {
    digits = "0";
    exp10 = 0;
  } else {
    SignificantDigits(value, &digits, &exp10);
  }
  // Lay the digits out as an integer count of 10^-decimals, rounding half away from zero.
  // Position of the last kept digit relative to the first significant digit:
  const int keep = exp10 + 1 + decimals;  // number of significant digits kept
  std::string kept;
  if (keep <= 0) {
    kept = "";
    bool roundUp = keep == 0 && digits[0] >= '5';
    kept = roundUp ? "1" : "0";
  } else {
    if (static_cast<std::size_t>(keep) < digits.size()) {
      bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
      kept = digits.substr(0, static_cast<std::size_t>(keep));
      if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
          kept[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0)
          ++kept[static_cast<std::size_t>(i)];
        else
          kept.insert(kept.begin(), '1');
      }
    } else {
      kept = digits;
      kept.append(static_cast<std::size_t>(keep) - digits.size(), '0');
    }
  }
  // kept is the value * 10^decimals as digits; put the point back.
  if (kept.size() <= static_cast<std::size_t>(decimals))
    kept.insert(0, static_cast<std::size_t>(decimals) + 1 - kept.size(), '0');
  std::string out;
  std::size_t intLen = kept.size() - static_cast<std::size_t>(decimals);
  out = kept.substr(0, intLen);
  if (decimals > 0) out += "." + kept.substr(intLen);
  bool allZero = out.find_first_not_of("0.") == std::string::npos;
  if (negative && !allZero) out.insert(0, "-");
  return out;
}

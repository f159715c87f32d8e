// Number reading and writing shared by every unit: locale-independent, byte exact.
#pragma once

#include <string>

// The leading decimal number of a text, as C's strtod reads it: leading white space skipped, then
// the longest prefix made of sign, digits, one decimal point and an exponent. 0 when there is none.
// Never depends on the user's locale. Hexadecimal, "inf" and "nan" are not numbers here.
double LeadingNumber(const std::string& text);

// Same, and tells how many bytes the number took (0 when there was no number).
double LeadingNumber(const std::string& text, std::size_t* consumed);

// General float-to-text: at most 15 significant digits, trailing zeros and an unneeded decimal
// point removed (12.5, 7, -0.25); scientific form ("1E-6", "1.5E20") for very small or large
// values.
std::string FloatToStr(double value);

// Fixed pattern with the given number of decimals ("0.000" is decimals = 3): at least one integer
// digit, exactly `decimals` after the point, halves rounded away from zero on the value's shortest
// 15-digit decimal form (so 1.9995 gives 2.000).
std::string FormatFixed(double value, int decimals);

inline std::string Format000(double value) { return FormatFixed(value, 3); }
inline std::string Format00(double value) { return FormatFixed(value, 2); }

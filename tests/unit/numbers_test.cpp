// The shared number rules: leading-number reading, FloatToStr, the fixed patterns.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>

#include "text/bytes.h"
#include "text/numbers.h"

namespace {

// consumed counts every byte read, leading whitespace included.
struct ReadCase {
  const char* text;
  double value;
  std::size_t consumed;
};

// Only a prefix that strtod would take is read: 1e stops before the e, 0x10 reads just the 0, and
// "  -3.5abc" uses 6 bytes; out-of-range values give infinity or zero however long the exponent
// is.
TEST(LeadingNumber, ReadsLikeStrtod) {
  const ReadCase cases[] = {
      {"12.50", 12.5, 5},
      {"007", 7, 3},
      {"1.2.3", 1.2, 3},
      {"-", 0, 0},
      {".", 0, 0},
      {"", 0, 0},
      {"X", 0, 0},
      {"  -3.5abc", -3.5, 6},
      {"+.5", 0.5, 3},
      {"5.", 5, 2},
      {"1e3", 1000, 3},
      {"1e", 1, 1},
      {"2E-2x", 0.02, 4},
      {"0x10", 0, 1},
      {"\t10", 10, 3},
      {"-.25", -0.25, 4},
      // Beyond the range of double: infinity above, zero below, whatever the exponent's length.
      {"1e400", HUGE_VAL, 5},
      {"1e-400", 0, 6},
      {"-1e400", -HUGE_VAL, 6},
      {"1e3000000000", HUGE_VAL, 12},
      {"1e-3000000000", 0, 13},
      {"-1e3000000000x", -HUGE_VAL, 13},
      {"123456e-4294967296", 0, 18},
      {"0.001e99999999999999999999", HUGE_VAL, 26},
      {"0e99999999999", 0, 13},
      // The mantissa's digits count as well: 0.00001e309 is 1e304, within range.
      {"0.00001e309", 1e304, 11},
  };
  for (const ReadCase& c : cases) {
    // Preset to 99 so that a call which never writes consumed fails the check.
    std::size_t consumed = 99;
    EXPECT_DOUBLE_EQ(LeadingNumber(c.text, &consumed), c.value) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
  }
}

// Makes a German locale available even on a machine that has none installed: compiled into a
// temporary folder that glibc is pointed at.
bool UseGermanNumbers() {
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) return true;
  // localedef builds de_DE.UTF-8 in the test temp folder when the system has none.
  const std::string dir = ::testing::TempDir() + "veltran-locale";
  const std::string cmd = "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir +
                          "/de_DE.UTF-8' >/dev/null 2>&1";
  // Only a failure to run the command stops here; whether localedef succeeded shows in the
  // setlocale that follows.
  if (std::system(cmd.c_str()) == -1) return false;
  // LOCPATH is set only around the setlocale call that loads the locale, then removed.
  setenv("LOCPATH", dir.c_str(), 1);
  bool ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  unsetenv("LOCPATH");
  return ok;
}

TEST(LeadingNumber, IgnoresTheUserLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because a later setlocale call may overwrite the string it returned.
  std::string saved = old ? old : "C";
  if (!UseGermanNumbers()) GTEST_SKIP() << "no German locale";
  ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
  EXPECT_DOUBLE_EQ(LeadingNumber("1.5"), 1.5);
  EXPECT_EQ(FloatToStr(1.5), "1.5");
  EXPECT_EQ(Format000(1.5), "1.500");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FloatToStr, GeneralFormFifteenDigits) {
  const std::pair<double, const char*> cases[] = {
      {12.5, "12.5"},
      {7, "7"},
      {1.2, "1.2"},
      {0, "0"},
      {-0.25, "-0.25"},
      {1000000, "1000000"},
      {-999999.999, "-999999.999"},
      {9999999.999, "9999999.999"},
      {0.1 + 0.2, "0.3"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {0.00001, "0.00001"},
      {0.000001, "1E-6"},
      {12.34, "12.34"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.first), c.second) << c.second;
}

// Halves round away from zero in both signs, 0.125 to two places gives 0.13, and a negative value
// that rounds to zero prints without a minus sign.
TEST(FormatFixed, HalvesAwayFromZero) {
  const std::tuple<double, int, const char*> cases[] = {
      {1.9995, 3, "2.000"},       {-1.9995, 3, "-2.000"},
      {99.9996, 3, "100.000"},    {0.0005, 3, "0.001"},
      {0.0004, 3, "0.000"},       {-0.0004, 3, "0.000"},
      {1000, 3, "1000.000"},      {0, 3, "0.000"},
      {12.345, 2, "12.35"},       {-12.345, 2, "-12.35"},
      {328.0839895, 2, "328.08"}, {0.5, 0, "1"},
      {123.456, 3, "123.456"},    {0.125, 2, "0.13"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFixed(std::get<0>(c), std::get<1>(c)), std::get<2>(c)) << std::get<2>(c);
}

// NUL, tab, blank, CR and LF are stripped at both ends, while inner blanks and high bytes such as
// the A1 A1 pair stay.
TEST(Bytes, TrimRemovesControlBytesOnly) {
  EXPECT_EQ(TrimBytes(std::string("\0 \t A B \r\n", 10)), "A B");
  EXPECT_EQ(TrimBytes("\xA1\xA1x\xA1\xA1"), "\xA1\xA1x\xA1\xA1");
  EXPECT_EQ(TrimBytes("   "), "");
}

TEST(Bytes, GbkConversions) {
  EXPECT_EQ(Utf8ToGbk("点号总数:0"), "\xB5\xE3\xBA\xC5\xD7\xDC\xCA\xFD:0");
  EXPECT_EQ(Utf8ToGbk("°′″"), "\xA1\xE3\xA1\xE4\xA1\xE5");
  EXPECT_EQ(GbkToUtf8("\xB5\xE3\xBA\xC5"), "点号");
  EXPECT_EQ(Utf8ToGbk("plain"), "plain");
  // Only a to z are raised; the GBK bytes pass through unchanged.
  EXPECT_EQ(UpperAscii("ab\xB5\xE3z"), "AB\xB5\xE3Z");
}

}  // namespace

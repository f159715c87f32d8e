// Observation listing lines per edition: binary observations and the four text observation records.
#include <gtest/gtest.h>

#include "link/observation_listing.h"
#include "support/hex_bytes.h"
#include "text/bytes.h"

namespace {

// Shorthands for the three editions whose listings are compared here. Each returns the profile by
// reference from EditionProfileFor, so no test builds its own profile.
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }
const EditionProfile& Early() { return EditionProfileFor(EditionId::EarlyEnglish); }

// Sixty ASCII dashes open every record's output in each edition. Being ASCII, the line reads the
// same in GBK and needs no conversion when placed in an expected listing.
const std::string kSeparator(60, '-');

// Expected lines are written in UTF-8 here and compared as the GBK the document holds.
ListingLines Gbk(std::initializer_list<const char*> utf8) {
  ListingLines out;
  // Each expected line is converted on its own, so the expected vector has one entry per listing
  // line and a mismatch shows which line differs.
  for (const char* line : utf8) out.push_back(Utf8ToGbk(line));
  return out;
}

// P1, code ST, HA 01 23 45 30, VA 00 00 30 15, SD 123.450, station 123.456 / -12.500 / -0.500,
// instrument height 1.520, prism height 1.700.
std::string BinaryObservation() {
  // Built anew on each call, so every test gets its own copy of the same record.
  return Hex(
      "1A 01 FF FF FF FF FF FF  1D 1E FF FF FF FF FF FF  01 23 45 30  00 00 30 15  00 12 34 50"
      "00 00 12 34 56  00 00 F1 25 00  00 00 0F 05 00  00 15 20  00 17 00  00 00");
}

// The Chinese edition gives Chinese labels and prints the angles with a point after the degrees,
// 123.4530 and 0.3015. Spacing and the mix of full-width and ASCII colons are part of the expected
// bytes.
TEST(BinaryObservationLines, ChineseLabels) {
  EXPECT_EQ(AppendBinaryObservation(Chinese(), BinaryObservation()),
            Gbk({"------------------------------------------------------------", "  点号名： P1",
                 "  标识符： ST", "  水平角： 123.4530 垂直角： 0.3015 斜距： 123.450m",
                 "  测站坐标： N: 123.456m   E：-12.500m   Z：-0.500m", "  仪器高： 1.520m",
                 "  棱镜高： 1.700m"}));
}

// English output keeps the decimal-point angles. The early edition is checked here only at index
// 3, the angle line, where degree, minute and second signs appear instead.
TEST(BinaryObservationLines, EnglishLabelsAndEarlyDegrees) {
  EXPECT_EQ(
      AppendBinaryObservation(English(), BinaryObservation()),
      Gbk({"------------------------------------------------------------", "  PT#：P1", "  ID：ST",
           "  HA：123.4530  VA： 0.3015  SD： 123.450m",
           "  Stn：N: 123.456m   E：-12.500m   Z：-0.500m", "  Ins Ht：1.520m", "  R Ht：1.700m"}));
  EXPECT_EQ(AppendBinaryObservation(Early(), BinaryObservation())[3],
            Utf8ToGbk("  HA：123°45′30″  VA： 0°30′15″  SD： 123.450m"));
}

// Apart from the angle line, the early edition's output is byte for byte the English one, so only
// the angle format sets the two apart.
TEST(BinaryObservationLines, EarlyEnglishKeepsTheEnglishLabels) {
  EXPECT_EQ(
      AppendBinaryObservation(Early(), BinaryObservation()),
      Gbk({"------------------------------------------------------------", "  PT#：P1", "  ID：ST",
           "  HA：123°45′30″  VA： 0°30′15″  SD： 123.450m",
           "  Stn：N: 123.456m   E：-12.500m   Z：-0.500m", "  Ins Ht：1.520m", "  R Ht：1.700m"}));
}

// Pads the record text with NUL bytes up to the record's length, or cuts it if longer. For
// example, the 37-byte angle text gains 2 NULs to reach 39, and the 33-byte text of the last case
// gains 23 to reach 56.
std::string Payload(const std::string& text, std::size_t length) {
  std::string out = text;
  out.resize(length, '\0');
  return out;
}

// One text-record case: the function under test, the record bytes, the single line the Chinese and
// English editions print, and the labelled block the early edition prints.
struct TextCase {
  const char* label;
  // Points at one of the four Append…Observation functions, so one parameterised test covers every
  // record kind.
  ListingLines (*append)(const EditionProfile&, const std::string&);
  std::string payload;
  // Plain ASCII in every case, so it is compared without GBK conversion.
  const char* oneLine;
  std::vector<const char*> block;  // early English, UTF-8, after the separator
};

// Lets gtest name a failing case by its label instead of printing the struct's bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.label; }

class TextObservationLines : public ::testing::TestWithParam<TextCase> {};

// Chinese and English give the separator and one compact line. The early edition gives the
// separator followed by a labelled block with degree signs.
TEST_P(TextObservationLines, OneLineOrLabelledBlock) {
  const TextCase& c = GetParam();
  for (const EditionProfile* p : {&Chinese(), &English()})
    EXPECT_EQ(c.append(*p, c.payload), (ListingLines{kSeparator, c.oneLine})) << p->DirName;
  ListingLines block{kSeparator};
  for (const char* line : c.block) block.push_back(Utf8ToGbk(line));
  EXPECT_EQ(c.append(Early(), c.payload), block);
}

// Each case fixes the record length with Payload. CR, LF and tab bytes print as blanks, and %
// signs pass through untouched. A NUL ends the text, so every field after it prints empty while
// its label and unit stay.
INSTANTIATE_TEST_SUITE_P(
    Records, TextObservationLines,
    ::testing::Values(
        TextCase{"coordinate",
                 AppendCoordinateObservation,
                 Payload("  P1    CODE    1000.000   2000.000   50.000     1.500  ", 56),
                 "Pt.:P1 Tgt.h:1.500m N:1000.000m E:2000.000m Z:50.000m Code:CODE",
                 {"  Pt.： P1  (Coord. data)", "  Code： CODE",
                  "  N： 1000.000m  E： 2000.000m  Z： 50.000m", "  Tgt.h： 1.500m"}},
        TextCase{"distance ending before its target height",
                 AppendDistanceObservation,
                 Payload("P4      C4      123.450 90.0000 45.3015", 47),
                 "Pt.:P4 Tgt.h:m HAR:45.3015 ZA:90.0000 Sdist:123.450m Code:C4",
                 {"  Pt.： P4  (Dist. data)", "  Code： C4",
                  "  Sdist： 123.450m  ZA： 90°00′00″ HAR： 45°30′15″", "  Tgt.h： m"}},
        TextCase{"angle",
                 AppendAngleObservation,
                 Payload("P5      C5      90.0000 0.0015  1.600", 39),
                 "Pt.:P5 Tgt.h:1.600m HAR:0.0015 ZA:90.0000 Code:C5",
                 {"  Pt.： P5  (Ang. data)", "  Code： C5", "  ZA： 90°00′00″ HAR： 0°00′15″",
                  "  Tgt.h： 1.600m"}},
        TextCase{"station",
                 AppendStationObservation,
                 Payload("STN1    S       100.000    200.000    10.000     1.450", 56),
                 "Pt.:STN1 Ins.h:1.450m N0:100.000m E0:200.000m Z0:10.000m Code:S",
                 {"  *Pt.： STN1  (Stn. data)", "  Code： S",
                  "  N0： 100.000m  E0： 200.000m  Z0： 10.000m", "  Instr.h： 1.450m"}},
        TextCase{"control bytes become blanks",
                 AppendAngleObservation,
                 Payload("P\r\n6    \tC      90.0000 0.0015  1\r\n", 39),
                 "Pt.:P  6 Tgt.h:1m HAR:0.0015 ZA:90.0000 Code:C",
                 {"  Pt.： P  6  (Ang. data)", "  Code： C", "  ZA： 90°00′00″ HAR： 0°00′15″",
                  "  Tgt.h： 1m"}},
        TextCase{"fields holding placeholder signs stay as they are",
                 AppendCoordinateObservation,
                 Payload("P%2     C%1     1.000      2.000      3.000      1.500  ", 56),
                 "Pt.:P%2 Tgt.h:1.500m N:1.000m E:2.000m Z:3.000m Code:C%1",
                 {"  Pt.： P%2  (Coord. data)", "  Code： C%1",
                  "  N： 1.000m  E： 2.000m  Z： 3.000m", "  Tgt.h： 1.500m"}},
        TextCase{"text stops at the first NUL",
                 AppendCoordinateObservation,
                 Payload(std::string("P7      K       1.000\0      2.000", 33), 56),
                 "Pt.:P7 Tgt.h:m N:1.000m E:m Z:m Code:K",
                 {"  Pt.： P7  (Coord. data)", "  Code： K", "  N： 1.000m  E： m  Z： m",
                  "  Tgt.h： m"}}));

// Digits after the point are read in pairs as minutes and seconds, so 123.4530 gives 123°45′30″.
// Text without a point, or empty text, comes back unchanged.
TEST(FormatDmsText, InsertsTheSignsAroundTheMinutes) {
  EXPECT_EQ(FormatDmsText("123.4530"), Utf8ToGbk("123°45′30″"));
  EXPECT_EQ(FormatDmsText("0.0015"), Utf8ToGbk("0°00′15″"));
  EXPECT_EQ(FormatDmsText("90"), "90");
  EXPECT_EQ(FormatDmsText(""), "");
}

}  // namespace

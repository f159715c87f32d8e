// Raw observation records: keyword lines, display units that last, and the UNIT validation.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "rawconv/raw_records.h"

namespace {

// Short names for the three edition profiles; the early one is the edition whose raw records yield
// no lines at all.
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }
const EditionProfile& Early() { return EditionProfileFor(EditionId::EarlyEnglish); }

// Builds a 42-byte raw payload field by field, big-endian.
class Raw {
 public:
  // Starts from kRawRecordSize zero bytes with the sub-type in byte 0. Any field a test leaves
  // unset therefore reads as zero: a blank name, height 0.0 and coordinates 0.000, as the
  // control-byte test relies on.
  explicit Raw(std::uint8_t subType) : bytes_(kRawRecordSize, '\0') {
    bytes_[0] = static_cast<char>(subType);
  }
  // Overwrites text.size() bytes from offset at. The bytes after the text keep their zeros, so a
  // short name is followed by zero bytes, not blanks.
  Raw& Text(std::size_t at, const std::string& text) {
    bytes_.replace(at, text.size(), text);
    return *this;
  }
  Raw& U8(std::size_t at, std::uint8_t v) {
    bytes_[at] = static_cast<char>(v);
    return *this;
  }
  // Big-endian: the high byte goes to the lower offset, so 0x1234 at 5 puts 0x12 in byte 5 and
  // 0x34 in byte 6. U32 splits into two U16 writes the same way.
  Raw& U16(std::size_t at, std::uint16_t v) { return U8(at, v >> 8).U8(at + 1, v & 0xFF); }
  Raw& U32(std::size_t at, std::uint32_t v) { return U16(at, v >> 16).U16(at + 2, v & 0xFFFF); }
  // Writes the float's IEEE-754 bit pattern. A test can then also put any raw pattern, such as a
  // NaN, at the same offset through U32.
  Raw& F32(std::size_t at, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return U32(at, bits);
  }
  // A coordinate takes six bytes: a signed whole part in four, then signed thousandths in two.
  // Both parts carry the sign, so -12.340 is -12 and -340, and -0.005 is 0 and -5.
  Raw& Coord(std::size_t at, std::int32_t whole, std::int16_t thousandths) {
    return U32(at, static_cast<std::uint32_t>(whole))
        .U16(at + 4, static_cast<std::uint16_t>(thousandths));
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

std::vector<std::string> Lines(const Raw& raw, RawUnitState& units,
                               const EditionProfile& p = Chinese()) {
  return AppendRawRecord(p, raw.Bytes(), units);
}

// Returns the only line, or a marker such as "<2 lines>", so a wrong line count shows in the
// failure message instead of being indexed past.
std::string One(const Raw& raw, RawUnitState& units, const EditionProfile& p = Chinese()) {
  std::vector<std::string> lines = Lines(raw, units, p);
  return lines.size() == 1 ? lines[0] : "<" + std::to_string(lines.size()) + " lines>";
}

// Point layout: name at 1, code at 10, height float at 19, then N, E and Z coordinates at 23, 29
// and 35. Sub-type 0x00 prints as CRD and 0x03 as STN.
Raw Crd(std::uint8_t subType, const std::string& code) {
  return Raw(subType)
      .Text(1, "P1")
      .Text(10, code)
      .F32(19, 1.5f)
      .Coord(23, 100, 0)
      .Coord(29, 200, 0)
      .Coord(35, 10, 0);
}

// Target height 1.5, slope distance 123.456, angle A 90° (324000 s), angle B 45°30'15'' (163815 s).
Raw Observation(std::uint8_t subType) {
  // Observation layout: name 1, code 10, height 19, slope distance 23, then two angles in whole
  // seconds at 27 and 31.
  return Raw(subType)
      .Text(1, "P2")
      .Text(10, "CODE")
      .F32(19, 1.5f)
      .F32(23, 123.456f)
      .U32(27, 324000)
      .U32(31, 163815);
}

// A 0x83 UNIT record: the four unit codes go in bytes 1-4, then temperature 68 and pressure 2992
// in hundredths (29.92). Next comes -30 stored as 0xFFE2, then an EDM offset byte at 11, a
// selector byte at 12 and a scale float at 13.
Raw Unit(std::uint8_t distance, std::uint8_t angle, std::uint8_t temperatureUnit = 1,
         std::uint8_t pressureUnit = 2) {
  return Raw(0x83)
      .U8(1, distance)
      .U8(2, angle)
      .U8(3, temperatureUnit)
      .U8(4, pressureUnit)
      .U16(5, 68)
      .U16(7, 2992)
      .U16(9, static_cast<std::uint16_t>(-30))
      .U8(11, 0)
      .U8(12, 1)
      .F32(13, 1.0f);
}

// A CRD line ends at Z when the code is blank. PT has no height, keeps its coordinates at 19, 25
// and 31, and never prints its code bytes.
TEST(RawLines, PointRecordsWithAndWithoutCode) {
  RawUnitState units;
  EXPECT_EQ(One(Crd(0x00, ""), units), "CRD:  P1,1.500,100.000,200.000,10.000");
  EXPECT_EQ(One(Crd(0x00, "TREE"), units), "CRD:  P1,1.500,100.000,200.000,10.000,TREE");
  EXPECT_EQ(One(Crd(0x03, "S"), units), "STN:  P1,1.500,100.000,200.000,10.000,S");
  Raw pt = Raw(0x04)
               .Text(1, "P3")
               .Text(10, "IGNORED")
               .Coord(19, -12, -340)
               .Coord(25, 0, -5)
               .Coord(31, 0, 0);
  EXPECT_EQ(One(pt, units), "PT:   P3,-12.340,-0.005,0.000");
}

// DIST and ANG print angle B before A, and BKB prints A then B. 324000 s is 90°00'00'' and 163815
// s is 45°30'15'', written as 90.0000 and 45.3015.
TEST(RawLines, ObservationAngleOrderBySubType) {
  RawUnitState units;
  EXPECT_EQ(One(Observation(0x01), units), "DIST: P2,1.500,45.3015,90.0000,123.456,CODE");
  EXPECT_EQ(One(Observation(0x02), units), "ANG:  P2,1.500,45.3015,90.0000,CODE");
  EXPECT_EQ(One(Observation(0x05), units), "BKB:  P2,1.500,90.0000,45.3015,CODE");
}

// Name (bytes 1-10), version (11-14) and serial (from 15) are trimmed of blanks and get V and No
// prefixes.
TEST(RawLines, InstrumentAndJobTextsAreTrimmed) {
  RawUnitState units;
  EXPECT_EQ(One(Raw(0x81).Text(1, " GTS-700  ").Text(11, "1.2 ").Text(15, "S1234567"), units),
            "INST: GTS-700,V1.2,NoS1234567");
  EXPECT_EQ(One(Raw(0x82).Text(1, "  JOB1  "), units), "JOB:  JOB1");
}

// The carriage return and line feed each become one blank, so the name cannot split the output
// line.
TEST(RawLines, ControlBytesInNamesBecomeBlanks) {
  RawUnitState units;
  EXPECT_EQ(One(Raw(0x04).Text(1, "P\r\n4"), units), "PT:   P  4,0.000,0.000,0.000");
}

TEST(RawLines, UnknownSubTypesAndEarlyEditionAddNothing) {
  RawUnitState units;
  EXPECT_TRUE(Lines(Raw(0x06), units).empty());
  EXPECT_TRUE(Lines(Raw(0x80), units).empty());
  EXPECT_TRUE(Lines(Crd(0x00, ""), units, Early()).empty());
}

// 0x7FC00000 is a quiet NaN height and 0x7F800000 an infinite distance; either drops the whole
// record.
TEST(RawLines, HeightThatIsNoNumberDropsTheRecord) {
  RawUnitState units;
  EXPECT_TRUE(Lines(Crd(0x00, "").U32(19, 0x7FC00000), units).empty());
  EXPECT_TRUE(Lines(Observation(0x01).U32(23, 0x7F800000), units).empty());
  // ANG never reads the distance field.
  EXPECT_EQ(One(Observation(0x02).U32(23, 0x7F800000), units),
            "ANG:  P2,1.500,45.3015,90.0000,CODE");
}

// With feet (1), distances are metres × 3.28084 to two decimals: 1.5 → 4.92. With mil (2), 90° is
// 1500 in the Chinese edition (6000 a circle) and 1600 in the English one (6400); 45°30'15'' gives
// 758.403 or 808.963. Unit(0,1) switches to gon, where 45°30'15'' → 50.5602, and Unit(0,0)
// restores the defaults.
TEST(RawUnits, FeetAndMilLastUntilTheNextUnitRecord) {
  RawUnitState units;
  const std::vector<std::string> unit = Lines(Unit(1, 2), units);
  ASSERT_EQ(unit.size(), 2u);
  EXPECT_EQ(unit[0], "UNIT: 1,2,1,2");
  EXPECT_EQ(unit[1], "EDM:  68,29.92,-30,1,0,1.000000");
  EXPECT_EQ(One(Crd(0x00, ""), units), "CRD:  P1,4.92,328.08,656.17,32.81");
  EXPECT_EQ(One(Observation(0x02), units), "ANG:  P2,4.92,758.403,1500.000,CODE");
  EXPECT_EQ(One(Observation(0x02), units, English()), "ANG:  P2,4.92,808.963,1600.000,CODE");
  // Codes out of range leave both settings; the line shows the settings that stayed.
  EXPECT_EQ(Lines(Unit(7, 9), units)[0], "UNIT: 1,2,1,2");
  EXPECT_EQ(One(Crd(0x00, ""), units), "CRD:  P1,4.92,328.08,656.17,32.81");
  Lines(Unit(0, 1), units);
  EXPECT_EQ(One(Observation(0x05), units), "BKB:  P2,1.500,100.0000,50.5602,CODE");
  Lines(Unit(0, 0), units);
  EXPECT_EQ(One(Observation(0x05), units), "BKB:  P2,1.500,90.0000,45.3015,CODE");
}

// The units live in the state object: a copy carries feet on, while a default state means metres
// and degrees-minutes-seconds.
TEST(RawUnits, EachRecordOfASessionSeesTheSameState) {
  RawUnitState first;
  Lines(Unit(1, 0), first);
  RawUnitState later = first;  // the application keeps one state for the run
  EXPECT_EQ(One(Crd(0x00, ""), later), "CRD:  P1,4.92,328.08,656.17,32.81");
  RawUnitState fresh;
  EXPECT_EQ(One(Crd(0x00, ""), fresh), "CRD:  P1,1.500,100.000,200.000,10.000");
}

// Code 0 converts Fahrenheit to whole Celsius degrees: 31 → -0.56 → -1 and 0 → -17.78 → -18. Code
// 1 prints the raw value.
TEST(RawFields, TemperatureInCelsiusOrFahrenheit) {
  const std::pair<int, const char*> celsius[] = {{68, "20"}, {31, "-1"}, {32, "0"}, {0, "-18"}};
  for (const auto& c : celsius) EXPECT_EQ(FormatRawTemperature(c.first, 0), c.second) << c.first;
  EXPECT_EQ(FormatRawTemperature(68, 1), "68");
}

// 29.92 inHg is about 1013 hPa (code 0) and 760 mmHg (code 1).
TEST(RawFields, PressureInThreeUnits) {
  EXPECT_EQ(FormatRawPressure(2992, 0), "1013");
  EXPECT_EQ(FormatRawPressure(2992, 1), "760");
  EXPECT_EQ(FormatRawPressure(2992, 2), "29.92");
}

TEST(RawFields, AnglesByUnitAndEdition) {
  RawUnitState dms;
  EXPECT_EQ(FormatRawAngle(Chinese(), 163815, dms), "45.3015");
  EXPECT_EQ(FormatRawAngle(Chinese(), 1295999, dms), "359.5959");
  EXPECT_EQ(FormatRawAngle(Chinese(), 0, dms), "0.0000");
  RawUnitState gon{RawDistanceUnit::Metres, RawAngleUnit::Gon};
  EXPECT_EQ(FormatRawAngle(English(), 324000, gon), "100.0000");
  RawUnitState mil{RawDistanceUnit::Metres, RawAngleUnit::Mil};
  EXPECT_EQ(FormatRawAngle(Chinese(), 324000, mil), "1500.000");
  EXPECT_EQ(FormatRawAngle(English(), 324000, mil), "1600.000");
}

// A height that must print; "?" when it would not.
std::string Height(float metres, const RawUnitState& units) {
  std::string text;
  return FormatRawHeight(metres, units, &text) ? text : "?";
}

// The sign survives a zero whole part (0, -5 → -0.005). In feet, -12.34 m × 3.28084 → -40.49.
TEST(RawFields, CoordinatesAndHeights) {
  RawUnitState metres;
  EXPECT_EQ(FormatRawCoordinate(-12, -340, metres), "-12.340");
  EXPECT_EQ(FormatRawCoordinate(0, -5, metres), "-0.005");
  EXPECT_EQ(FormatRawCoordinate(0, 0, metres), "0.000");
  EXPECT_EQ(FormatRawCoordinate(1234567, 89, metres), "1234567.089");
  EXPECT_EQ(Height(1.52f, metres), "1.520");
  RawUnitState feet{RawDistanceUnit::Feet, RawAngleUnit::DegreesMinutesSeconds};
  EXPECT_EQ(FormatRawCoordinate(100, 0, feet), "328.08");
  EXPECT_EQ(FormatRawCoordinate(-12, -340, feet), "-40.49");
  EXPECT_EQ(Height(1.5f, feet), "4.92");
}

// A refused height must also leave the output string as it was, checked with the sentinel "kept".
TEST(RawFields, HeightThatIsNoNumberIsRefusedInEitherUnit) {
  const RawUnitState metres;
  const RawUnitState feet{RawDistanceUnit::Feet, RawAngleUnit::DegreesMinutesSeconds};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float largest = std::numeric_limits<float>::max();
  struct Case {
    float value;
    const RawUnitState& units;
    bool prints;
  } cases[] = {
      {nan, metres, false},
      {nan, feet, false},
      {inf, metres, false},
      {-inf, feet, false},
      {largest, metres, true},
      // Finite in metres, but 3.28 times the largest float is none in feet.
      {largest, feet, false},
      {-largest, feet, false},
  };
  for (const Case& c : cases) {
    std::string text = "kept";
    EXPECT_EQ(FormatRawHeight(c.value, c.units, &text), c.prints) << c.value;
    if (!c.prints) {
      EXPECT_EQ(text, "kept") << c.value;
    }
  }
}

struct UnitCase {
  const char* label;
  Raw record;
  const char* unitLine;
  const char* edmLine;
};

void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.label; }

class UnitRecordFields : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitRecordFields, ValidatesAndPrints) {
  RawUnitState units;
  const std::vector<std::string> lines = Lines(GetParam().record, units);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], GetParam().unitLine);
  EXPECT_EQ(lines[1], GetParam().edmLine);
}

// The UNIT line shows the codes that were kept: temperature 5 falls back to 1 and pressure 3 to 2.
// The offset byte is signed: 0x9C (-100) falls back to 0 while 0x9D (-99) stays. Selector 3
// becomes 0. A scale of 0.97, 1.03 or NaN becomes 1, while 0.98 and 1.02 are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitRecordFields,
    ::testing::Values(UnitCase{"celsius hpa", Unit(0, 0, 0, 0), "UNIT: 0,0,0,0",
                               "EDM:  20,1013,-30,1,0,1.000000"},
                      UnitCase{"mmhg", Unit(0, 0, 1, 1), "UNIT: 0,0,1,1",
                               "EDM:  68,760,-30,1,0,1.000000"},
                      UnitCase{"temperature unit 5 is fahrenheit", Unit(0, 0, 5, 2),
                               "UNIT: 0,0,1,2", "EDM:  68,29.92,-30,1,0,1.000000"},
                      UnitCase{"pressure unit 3 is inhg", Unit(0, 0, 1, 3), "UNIT: 0,0,1,2",
                               "EDM:  68,29.92,-30,1,0,1.000000"},
                      UnitCase{"edm offset 0x9C is -100, out of range", Unit(0, 0).U8(11, 0x9C),
                               "UNIT: 0,0,1,2", "EDM:  68,29.92,-30,1,0,1.000000"},
                      UnitCase{"edm offset 0x9D is -99", Unit(0, 0).U8(11, 0x9D), "UNIT: 0,0,1,2",
                               "EDM:  68,29.92,-30,1,-99,1.000000"},
                      UnitCase{"edm selector 3 is 0", Unit(0, 0).U8(12, 3), "UNIT: 0,0,1,2",
                               "EDM:  68,29.92,-30,0,0,1.000000"},
                      UnitCase{"scale 0.97 is 1", Unit(0, 0).F32(13, 0.97f), "UNIT: 0,0,1,2",
                               "EDM:  68,29.92,-30,1,0,1.000000"},
                      UnitCase{"scale 1.03 is 1", Unit(0, 0).F32(13, 1.03f), "UNIT: 0,0,1,2",
                               "EDM:  68,29.92,-30,1,0,1.000000"},
                      UnitCase{"scale 1.02 is kept", Unit(0, 0).F32(13, 1.02f), "UNIT: 0,0,1,2",
                               "EDM:  68,29.92,-30,1,0,1.020000"},
                      UnitCase{"scale 0.98 is kept", Unit(0, 0).F32(13, 0.98f), "UNIT: 0,0,1,2",
                               "EDM:  68,29.92,-30,1,0,0.980000"},
                      UnitCase{"scale that is no number is 1", Unit(0, 0).U32(13, 0x7FC00000),
                               "UNIT: 0,0,1,2", "EDM:  68,29.92,-30,1,0,1.000000"}));

}  // namespace

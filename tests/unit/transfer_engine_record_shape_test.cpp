// What the download tells the engine about a record whose checksum matched: a coordinate record
// whose fields no instrument sends is stored all the same, and called damaged.
#include <gtest/gtest.h>

#include "link/document_records.h"
#include "rawconv/raw_records.h"
#include "support/hex_bytes.h"

namespace {

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }

RecordShape AppendOne(RecordType type, const std::string& payload) {
  RawUnitState rawUnits;
  DocumentRecords records(Chinese(), CoordUnit::Metre, rawUnits);
  std::vector<std::string> lines;
  const RecordShape shape = records.Append(type, payload, &lines);
  EXPECT_FALSE(lines.empty());  // stored whatever its shape
  return shape;
}

// Name P1, no code, N and E as given, Z 0.000, the unused last byte 0xFF.
std::string BinaryRecord(const char* n, const char* e) {
  return Hex("1A 01 FF FF FF FF FF FF  FF FF FF FF FF FF FF FF") + Hex(n) + Hex(e) +
         Hex("00 00 00 00 00 FF");
}

struct PackedCase {
  const char* label;
  const char* field;
  bool sound;
};
void PrintTo(const PackedCase& c, std::ostream* os) { *os << c.label; }

class PackedCoordinateShape : public ::testing::TestWithParam<PackedCase> {};

TEST_P(PackedCoordinateShape, IsToldInEveryCoordinateOfABinaryRecord) {
  const PackedCase& c = GetParam();
  const RecordShape expected = c.sound ? RecordShape::Sound : RecordShape::Damaged;
  EXPECT_EQ(AppendOne(RecordType::BinaryCoordinate, BinaryRecord(c.field, "00 00 00 00 00")),
            expected);
  EXPECT_EQ(AppendOne(RecordType::BinaryCoordinate, BinaryRecord("00 00 00 00 00", c.field)),
            expected);
}

INSTANTIATE_TEST_SUITE_P(
    Link, PackedCoordinateShape,
    ::testing::Values(PackedCase{"digits_123_456", "00 00 12 34 56", true},
                      PackedCase{"sign_before_first_digit_minus_12_5", "00 00 F1 25 00", true},
                      PackedCase{"sign_before_units_minus_0_5", "00 00 0F 05 00", true},
                      PackedCase{"sign_first_minus_999999_999", "F9 99 99 99 99", true},
                      PackedCase{"largest_9999999_999", "99 99 99 99 99", true},
                      PackedCase{"high_nibble_A", "00 00 A2 34 56", false},
                      PackedCase{"low_nibble_C", "00 00 12 3C 56", false},
                      PackedCase{"low_nibble_F_after_a_digit", "00 00 12 34 5F", false},
                      PackedCase{"all_FF", "FF FF FF FF FF", false},
                      PackedCase{"sign_with_a_nibble_above_9", "00 00 FB 25 00", false},
                      PackedCase{"two_signs", "00 00 F1 F2 00", false},
                      PackedCase{"digit_left_of_the_sign", "00 10 F1 25 00", false},
                      PackedCase{"sign_before_a_zero_that_is_not_the_units", "00 0F 00 05 00",
                                 false},
                      PackedCase{"sign_in_the_units_place", "00 00 00 F5 00", false},
                      PackedCase{"sign_among_the_decimals", "00 00 00 0F 00", false}));

struct TextCase {
  const char* label;
  std::string text;
  bool sound;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.label; }

class TextCoordinateShape : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextCoordinateShape, IsToldFromItsFiveFields) {
  std::string payload = GetParam().text;
  ASSERT_LE(payload.size(), 53u);
  payload.resize(53, '\0');
  EXPECT_EQ(AppendOne(RecordType::TextCoordinate, payload),
            GetParam().sound ? RecordShape::Sound : RecordShape::Damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Link, TextCoordinateShape,
    ::testing::Values(TextCase{"three_decimals", "P1,,100.000,200.000,10.000", true},
                      TextCase{"short_numbers_and_signs", "P2,CODE,-12.5,5,+0", true},
                      TextCase{"blanks_around_the_values", "A,B,  1.5 ,2 , 3", true},
                      TextCase{"blank_height", "P3,C,1,2,", true},
                      TextCase{"all_53_bytes_without_NUL",
                               "ABCDEFGH,CODECODE,1234567.890,1234567.890,123456.8901", true},
                      TextCase{"letter_in_a_value", "P1,,1x0.000,200.000,10.000", false},
                      TextCase{"comma_damaged_into_another_sign", "P1,,100.000,200.000;10.000",
                               false},
                      TextCase{"digit_damaged_into_a_comma", "P1,,100.000,2,0.000,10.000", false},
                      TextCase{"control_byte", "P1,,100.000,200.000,10.0\x10", false},
                      TextCase{"blank_inside_a_value", "P1,,100.000,20 0.000,10.000", false},
                      TextCase{"two_points", "P1,,1.0.0,2,3", false},
                      TextCase{"sign_alone", "P1,,-,2,3", false}));

TEST(RecordShape, ObservationRecordsAreTakenAsTheyCome) {
  EXPECT_EQ(AppendOne(RecordType::DistanceObservation, std::string(47, '\xFF')),
            RecordShape::Sound);
}

}  // namespace

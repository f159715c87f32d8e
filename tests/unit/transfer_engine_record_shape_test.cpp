// What the download tells the engine about a record whose checksum matched: a coordinate record
// whose fields no instrument sends is called damaged, with the reason, before it is answered, and
// again when it is stored all the same.
#include <gtest/gtest.h>

#include "link/document_records.h"
#include "rawconv/raw_records.h"
#include "support/hex_bytes.h"

namespace {

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }

// Runs one payload through a fresh DocumentRecords (metre units, new raw-unit state), so no state
// carries from one call to the next. It calls Check for the answer and then Append for storage,
// and returns the shape they must agree on.
RecordShape AppendOne(RecordType type, const std::string& payload,
                      const EditionProfile& profile = Chinese()) {
  RawUnitState rawUnits;
  DocumentRecords records(profile, CoordUnit::Metre, rawUnits);
  std::string why;
  const RecordShape checked = records.Check(type, payload, &why);
  // A damaged record must carry a reason and a sound one must not, so an empty `why` has to match
  // Sound exactly.
  EXPECT_EQ(why.empty(), checked == RecordShape::Sound) << why;
  std::vector<std::string> lines;
  // Append is run even after Check called the record damaged, because a checksum-matched record is
  // stored whatever its shape.
  const RecordShape shape = records.Append(type, payload, &lines);
  EXPECT_FALSE(lines.empty());  // stored whatever its shape
  // The shape reported at storage must be the one given in the answer, or the reply and the stored
  // record would disagree.
  EXPECT_EQ(shape, checked);
  return shape;
}

// Name P1, no code, N and E as given, Z 0.000, the unused last byte 0xFF.
std::string BinaryRecord(const char* n, const char* e) {
  // 16 bytes of name and code, 5 for N, 5 for E and 6 for the tail make the 32-byte payload of a
  // binary coordinate record.
  return Hex("1A 01 FF FF FF FF FF FF  FF FF FF FF FF FF FF FF") + Hex(n) + Hex(e) +
         Hex("00 00 00 00 00 FF");
}

// Name and code as given (8 bytes each), coordinates 0.000.
std::string BinaryNamed(const char* name, const char* code) {
  // 8 + 8 + 15 + 1 = 32 bytes, the same length as BinaryRecord, with the coordinate bytes left
  // zero.
  return Hex(name) + Hex(code) + std::string(15, '\0') + Hex("FF");
}

// One five-byte coordinate field in hex and whether it must be judged sound; `label` names the
// case.
struct PackedCase {
  const char* label;
  const char* field;
  bool sound;
};
// Makes gtest print the label in place of the raw struct bytes when it names a case.
void PrintTo(const PackedCase& c, std::ostream* os) { *os << c.label; }

class PackedCoordinateShape : public ::testing::TestWithParam<PackedCase> {};

TEST_P(PackedCoordinateShape, IsToldInEveryCoordinateOfABinaryRecord) {
  const PackedCase& c = GetParam();
  const RecordShape expected = c.sound ? RecordShape::Sound : RecordShape::Damaged;
  // The field is tried as N with E zero, then as E with N zero, so both coordinates must follow
  // one rule.
  EXPECT_EQ(AppendOne(RecordType::BinaryCoordinate, BinaryRecord(c.field, "00 00 00 00 00")),
            expected);
  EXPECT_EQ(AppendOne(RecordType::BinaryCoordinate, BinaryRecord("00 00 00 00 00", c.field)),
            expected);
}

// Pairs show the rule by single nibbles. "00 00 F1 25 00" is sound while "00 00 FB 25 00" is not:
// the only change is the nibble after the sign, 1 against B, and B is above 9.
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

// Each row is judged under both editions. Only the "plus" row differs, which shows the two
// editions accept different sets of characters.
TEST(RecordShape, BinaryNamesAndCodesAreOfInstrumentCharacters) {
  struct Case {
    const char* label;
    const char* name;
    const char* code;
    bool chinese, early;  // sound in the Chinese and in the early English edition
  };
  const Case cases[] = {
      {"letters, digits, signs", "1A 01 0A 3F 4A FF FF FF", "0D 25 FF FF FF FF FF FF", true, true},
      {"blank inside the name", "0B 01 FF 0C FF FF FF FF", "FF FF FF FF FF FF FF FF", true, true},
      {"no code", "1A 01 FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF", true, true},
      {"blank name", "FF FF FF FF FF FF FF FF", "0D FF FF FF FF FF FF FF", false, false},
      {"no character's code in the name", "1A 70 FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF",
       false, false},
      {"no character's code in the code", "1A 01 FF FF FF FF FF FF", "0D 5A FF FF FF FF FF FF",
       false, false},
      {"plus: outside the early English set", "1A 43 FF FF FF FF FF FF", "67 61 FF FF FF FF FF FF",
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string payload = BinaryNamed(c.name, c.code);
    // Chinese is AppendOne's default profile; the call below passes the early English one
    // explicitly.
    EXPECT_EQ(AppendOne(RecordType::BinaryCoordinate, payload) == RecordShape::Sound, c.chinese);
    EXPECT_EQ(AppendOne(RecordType::BinaryCoordinate, payload,
                        EditionProfileFor(EditionId::EarlyEnglish)) == RecordShape::Sound,
              c.early);
  }
}

struct TextCase {
  const char* label;
  std::string text;
  bool sound;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.label; }

class TextCoordinateShape : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextCoordinateShape, IsToldFromItsFiveFields) {
  std::string payload = GetParam().text;
  // The guard makes a text longer than the record fail loudly, because resize would otherwise cut
  // it silently.
  ASSERT_LE(payload.size(), 53u);
  // Shorter texts are padded with NULs to the fixed 53-byte record, so the fields after the text
  // end at the first NUL.
  payload.resize(53, '\0');
  EXPECT_EQ(AppendOne(RecordType::TextCoordinate, payload),
            GetParam().sound ? RecordShape::Sound : RecordShape::Damaged);
}

// "all_53_bytes_without_NUL" fills the record exactly: 8 + 1 + 8 + 1 + 11 + 1 + 11 + 1 + 11 = 53.
// "1234567.8901" has 12 characters, which is why "doubled_digit_makes_twelve" is damaged.
INSTANTIATE_TEST_SUITE_P(
    Link, TextCoordinateShape,
    ::testing::Values(
        TextCase{"three_decimals", "P1,,100.000,200.000,10.000", true},
        TextCase{"short_numbers_and_signs", "P2,CODE,-12.5,5,+0", true},
        TextCase{"blanks_around_the_values", "A,B,  1.5 ,2 , 3", true},
        TextCase{"blank_height", "P3,C,1,2,", false},
        TextCase{"blank_N_of_a_lost_and_a_doubled_comma", "P1,,,200.000,10.000", false},
        TextCase{"blank_name", " ,C,1,2,3", false},
        TextCase{"name_of_nine", "P12345678,,1,2,3", false},
        TextCase{"name_of_eight_and_blanks", "P1234567 ,,1,2,3", true},
        TextCase{"blank_inside_the_name_dropped_by_the_reader", "A 1,,1,2,3", true},
        TextCase{"name_with_no_instrument_character", "P?1,,1,2,3", false},
        TextCase{"code_of_nine", "P1,ABCDEFGHI,1,2,3", false},
        TextCase{"code_with_a_byte_above_127", "P1,\xB5\xE3,1,2,3", false},
        TextCase{"doubled_digit_makes_twelve", "P1,,1234567.8901,2,3", false},
        TextCase{"last_field_of_twelve_with_its_blanks", "P1,,1,2, 12345.67890", false},
        TextCase{"N_above_the_range", "P1,,10000000.01,2,3", false},
        TextCase{"N_at_the_top_of_the_range", "P1,,10000000,2,3", true},
        TextCase{"Z_at_the_top_of_the_range_is_replaced_by_the_reader", "P1,,1,2,10000000", false},
        TextCase{"E_at_the_bottom_of_the_range", "P1,,1,-1000000,3", true},
        TextCase{"six_fields", "P1,,1,2,3,4", false}, TextCase{"exponent", "P1,,1e5,2,3", false},
        TextCase{"all_53_bytes_without_NUL",
                 "ABCDEFGH,CODECODE,1234567.890,1234567.890,123456.8901", true},
        TextCase{"letter_in_a_value", "P1,,1x0.000,200.000,10.000", false},
        TextCase{"comma_damaged_into_another_sign", "P1,,100.000,200.000;10.000", false},
        TextCase{"digit_damaged_into_a_comma", "P1,,100.000,2,0.000,10.000", false},
        TextCase{"control_byte", "P1,,100.000,200.000,10.0\x10", false},
        TextCase{"blank_inside_a_value_read_as_one_number", "P1,,10 00.5,20 0.000,10.000", true},
        TextCase{"blank_inside_the_last_value", "P1,,100.000,200.000,10 0.000", false},
        TextCase{"two_points", "P1,,1.0.0,2,3", false},
        TextCase{"sign_alone", "P1,,-,2,3", false}));

TEST(RecordShape, ObservationRecordsAreTakenAsTheyCome) {
  // Forty-seven 0xFF bytes still come back Sound: a distance observation gets no field check.
  EXPECT_EQ(AppendOne(RecordType::DistanceObservation, std::string(47, '\xFF')),
            RecordShape::Sound);
}

}  // namespace

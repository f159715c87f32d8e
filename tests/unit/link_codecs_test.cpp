// Record codecs of the link, checked against hand-worked bytes in every edition that has them.
#include <gtest/gtest.h>

#include "job/job_line.h"
#include "link/record_codecs.h"
#include "link/record_conversion.h"
#include "rawconv/raw_records.h"
#include "support/hex_bytes.h"
#include "text/bytes.h"

namespace {

// Shorthands for the three edition profiles, used wherever one edition's result is set against
// another's.
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }
const EditionProfile& Early() { return EditionProfileFor(EditionId::EarlyEnglish); }

// One hand-worked case: label names it in failure output, hex holds the bytes as space-separated
// pairs for Hex(), and text is the decoded or source text.
struct BytesCase {
  const char* label;
  const char* hex;
  const char* text;
};

// The sum keeps only its low byte: 32 × 0xFF = 8160 = 0x1FE0 gives 0xE0, 0x01 + 0x02 + 0xFF =
// 0x102 gives 0x02, and no bytes give 0.
TEST(LinkChecksum, WrapsAtEightBits) {
  EXPECT_EQ(LinkChecksum(std::string(32, '\xFF')), 0xE0);
  EXPECT_EQ(LinkChecksum(Hex("01 02 FF")), 0x02);
  EXPECT_EQ(LinkChecksum(std::string()), 0x00);
}

// Record type 0xA8 carries a 42-byte payload in the Chinese and English tables, and the early
// edition has no entry for it at all.
TEST(RecordTypes, RawRecordsExistOnlyWhereTheEditionConvertsThem) {
  RecordTypeEntry entry{};
  EXPECT_TRUE(LookupRecordType(Chinese(), 0xA8, &entry));
  EXPECT_EQ(entry.PayloadLength, 42);
  EXPECT_TRUE(LookupRecordType(English(), 0xA8, &entry));
  EXPECT_FALSE(LookupRecordType(Early(), 0xA8, &entry));
}

// The last three digit nibbles are always the decimals, whatever the field's length, and an F
// nibble takes the place of a leading digit as the minus sign: 00 00 F1 25 00 reads as 0000-12500,
// that is -12.500; the 4-byte 00 12 34 50 is 00123.450 and the 3-byte 00 15 20 is 001.520.
TEST(PackedDecimal, DecodesDigitsSignAndPoint) {
  const BytesCase cases[] = {
      {"coordinate", "00 00 12 34 56", "123.456"},
      {"small", "00 00 00 00 05", "0.005"},
      {"negative high half", "00 00 F1 25 00", "-12.500"},
      {"negative below one", "00 00 0F 05 00", "-0.500"},
      {"zero", "00 00 00 00 00", "0.000"},
      {"seven integer digits", "12 34 56 78 90", "1234567.890"},
      {"lowest", "F9 99 99 99 99", "-999999.999"},
      {"distance", "00 12 34 50", "123.450"},
      {"height", "00 15 20", "1.520"},
  };
  for (const BytesCase& c : cases) EXPECT_EQ(DecodePackedDecimal(Hex(c.hex)), c.text) << c.label;
}

// Four bytes are eight digits, degrees then minutes and seconds: 03 59 59 59 is 359 59 59, shown
// as the plain digits 359.5959 in two editions and with degree, minute and second marks in the
// early one.
TEST(PackedAngle, DigitsOrDegreesMinutesSecondsByEdition) {
  struct AngleCase {
    const char* hex;
    const char* digits;
    const char* dms;  // UTF-8
  };
  const AngleCase cases[] = {
      {"03 59 59 59", "359.5959", "359°59′59″"},
      {"00 00 30 15", "0.3015", "0°30′15″"},
      {"01 23 45 30", "123.4530", "123°45′30″"},
  };
  for (const AngleCase& c : cases) {
    EXPECT_EQ(DecodePackedAngle(Chinese(), Hex(c.hex)), c.digits);
    EXPECT_EQ(DecodePackedAngle(English(), Hex(c.hex)), c.digits);
    // The early edition's marks come back in GBK, so the UTF-8 expectation is converted before the
    // compare.
    EXPECT_EQ(DecodePackedAngle(Early(), Hex(c.hex)), Utf8ToGbk(c.dms)) << c.hex;
  }
}

// The text is read by its leading number, rounded to three decimals and laid out as seven integer
// digits and three decimals: 1.23456 rounds to 1.235 and gives 00 00 00 12 35; 99.9996 carries to
// 100.000; -0.5 gives 00 00 0F 05 00, the sign sitting just before the units digit; -0.0004 rounds
// to zero and keeps no sign.
TEST(EncodePackedCoordinate, RoundsTheValueAndLaysOutSevenPlusThree) {
  const BytesCase cases[] = {
      {"three decimals", "00 00 12 34 56", "123.456"},
      {"one decimal negative", "00 00 F1 25 00", "-12.5"},
      {"negative below one", "00 00 0F 05 00", "-0.5"},
      {"whole number", "00 00 00 50 00", "5"},
      {"rounded up", "00 00 00 12 35", "1.23456"},
      {"carry into a new integer digit", "00 00 10 00 00", "99.9996"},
      {"all three decimals after carry", "00 00 00 20 00", "1.9995"},
      {"lowest", "F9 99 99 99 99", "-999999.999"},
      {"highest", "99 99 99 99 99", "9999999.999"},
      {"not a number reads as 0", "00 00 00 00 00", "X"},
      {"leading number only", "00 00 01 20 00", "12abc"},
      {"second point ends the number", "00 00 00 12 00", "1.2.3"},
      {"tiny negative rounds to zero", "00 00 00 00 00", "-0.0004"},
  };
  for (const BytesCase& c : cases) {
    std::string bytes;
    ASSERT_TRUE(EncodePackedCoordinate(c.text, &bytes)) << c.label;
    // Both sides go through ToHex so a mismatch prints as readable hex pairs.
    EXPECT_EQ(ToHex(bytes), ToHex(Hex(c.hex))) << c.label;
  }
}

// Each of these needs more than the field holds once rounded: 9999999.9996 becomes 10000000.000,
// eight integer digits, and -999999.9996 becomes -1000000.000, seven digits plus the sign nibble;
// refusal must leave the output string as it was.
TEST(EncodePackedCoordinate, RefusesWhatTheFieldCannotHold) {
  const char* cases[] = {"10000000",    "9999999.9996", "-1000000", "-999999.9996",
                         "12345678901", "1e20",         "-1e300",   "1e999"};
  for (const char* text : cases) {
    std::string bytes = "untouched";
    EXPECT_FALSE(EncodePackedCoordinate(text, &bytes)) << text;
    EXPECT_EQ(bytes, "untouched") << text;
  }
}

TEST(EncodePackedCoordinate, DecodesBackToTheRoundedValue) {
  const char* cases[] = {"-999999.999", "-12.5",   "-0.5",    "0",         "0.005",
                         "1.9995",      "99.9996", "123.456", "4321.0004", "9999999.999"};
  const char* expected[] = {"-999999.999", "-12.500", "-0.500",  "0.000",    "0.005",
                            "2.000",       "100.000", "123.456", "4321.000", "9999999.999"};
  // The array's byte size over one element's size gives the case count, which also indexes
  // expected.
  for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    std::string bytes;
    ASSERT_TRUE(EncodePackedCoordinate(cases[i], &bytes)) << cases[i];
    EXPECT_EQ(DecodePackedDecimal(bytes), expected[i]) << cases[i];
  }
}

// Eight code bytes with FF as padding: trailing FF is dropped, an FF between characters reads as a
// blank, and 70 reads as "#", the same as 4A does in the last case.
TEST(NameField, DecodesCharsetAndUnknownCodes) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    EXPECT_EQ(DecodeNameField(*p, Hex("0B 0C 0D FF FF FF FF FF")), "ABC");
    EXPECT_EQ(DecodeNameField(*p, Hex("70 01 FF FF FF FF FF FF")), "#1");
    EXPECT_EQ(DecodeNameField(*p, Hex("1A FF 01 FF FF FF FF FF")), "P 1") << "inner blank stays";
    EXPECT_EQ(DecodeNameField(*p, Hex("25 3E 0A 3F 4A 00 09 FF")), "az.-#09");
  }
  // The marks outside the early edition's 66 characters come in as "#" there.
  const std::string marks = Hex("43 46 61 62 63 64 65 66");
  // The same eight codes give punctuation in the Chinese edition, and one "#" each in the early
  // edition.
  EXPECT_EQ(DecodeNameField(Chinese(), marks), "+*$&@!_/");
  EXPECT_EQ(DecodeNameField(English(), Hex("67 FF FF FF FF FF FF FF")), "%");
  EXPECT_EQ(DecodeNameField(Early(), marks), "########");
}

// A blank goes out as FF, text past eight characters is cut, empty text is all FF, and a two-byte
// GBK character becomes two 4A codes.
TEST(NameField, EncodesCharsetPadsAndReplaces) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    EXPECT_EQ(ToHex(EncodeNameField(*p, "A1 B")), "0B 01 FF 0C FF FF FF FF");
    EXPECT_EQ(ToHex(EncodeNameField(*p, "")), "FF FF FF FF FF FF FF FF");
    EXPECT_EQ(ToHex(EncodeNameField(*p, "ABCDEFGHIJ")), "0B 0C 0D 0E 0F 10 11 12");
    EXPECT_EQ(ToHex(EncodeNameField(*p, Utf8ToGbk("点1"))), "4A 4A 01 FF FF FF FF FF");
  }
  // The Chinese edition has codes for + and %, while the early edition sends 4A for each of them.
  EXPECT_EQ(ToHex(EncodeNameField(Chinese(), "a+%")), "25 43 67 FF FF FF FF FF");
  EXPECT_EQ(ToHex(EncodeNameField(Early(), "a+%")), "25 4A 4A FF FF FF FF FF");
}

// One GBK name case for the parameterised suite; text and field are hex strings for Hex().
struct NameFieldCase {
  const char* label;
  const char* text;   // hex, GBK
  const char* field;  // hex, instrument code
};

// gtest calls this to print a parameter, so failure output shows the label rather than the raw
// bytes.
void PrintTo(const NameFieldCase& c, std::ostream* os) { *os << c.label; }

class NameFieldGbk : public ::testing::TestWithParam<NameFieldCase> {};

// A byte of 0x81 or above takes the next byte as its second half, even a letter, and the pair
// becomes 4A 4A; a following byte that cannot be a second half, such as 0x31, leaves the lead byte
// as one 4A and keeps its own code; a character that would need both the eighth and a ninth byte
// is left out, so the eighth byte stays FF.
TEST_P(NameFieldGbk, TwoByteCharactersGoOutAsTwoHashes) {
  for (const EditionProfile* p : AllEditionProfiles())
    EXPECT_EQ(ToHex(EncodeNameField(*p, Hex(GetParam().text))), ToHex(Hex(GetParam().field)))
        << p->DirName;
}

// 测 = B2 E2, 试 = CA D4, 乤 = 81 61 (its second byte is the letter a, code 25).
INSTANTIATE_TEST_SUITE_P(
    Cases, NameFieldGbk,
    ::testing::Values(
        NameFieldCase{"secondByteALetter", "81 61", "4A 4A FF FF FF FF FF FF"},
        NameFieldCase{"letterAfterTheCharacter", "81 61 61", "4A 4A 25 FF FF FF FF FF"},
        NameFieldCase{"secondByteAnUpperCaseLetter", "41 B2 41", "0B 4A 4A FF FF FF FF FF"},
        NameFieldCase{"leadByteBeforeAnAsciiDigitIsAByteOfItsOwn", "41 81 31",
                      "0B 4A 01 FF FF FF FF FF"},
        NameFieldCase{"characterAcrossTheEighthByteLeftOut", "41 B2E2 CAD4 B2E2 CAD4",
                      "0B 4A 4A 4A 4A 4A 4A FF"},
        NameFieldCase{"fourCharactersFill", "B2E2 CAD4 B2E2 CAD4", "4A 4A 4A 4A 4A 4A 4A 4A"}),
    [](const auto& info) { return std::string(info.param.label); });

// Feet carry two decimals and metres three: 100 m / 0.3048 = 328.0839… gives 328.08, and 328.08 ×
// 0.3048 = 99.9988 gives 99.999; text that is no number converts as 0.
TEST(FeetConversion, TwoDecimalsInFeetThreeInMetres) {
  EXPECT_EQ(MetresToFeetText("100.000"), "328.08");
  EXPECT_EQ(FeetToMetresText("328.08"), "99.999");
  EXPECT_EQ(MetresToFeetText("-1"), "-3.28");
  EXPECT_EQ(MetresToFeetText("abc"), "0.00");
  EXPECT_EQ(FeetToMetresText(""), "0.000");
  // Only the three coordinates are converted; name and code pass through unchanged.
  EXPECT_EQ(JobLineToFeet(MakeJobLine("P1", "C", "100", "200", "10")),
            MakeJobLine("P1", "C", "328.08", "656.17", "32.81"));
  EXPECT_EQ(JobLineToMetres(MakeJobLine("P1", "C", "328.08", "656.17", "32.81")),
            MakeJobLine("P1", "C", "99.999", "200.001", "10.000"));  // 656.17 ft is 200.0006 m
}

// P1, no code, 100.000 / 200.000 / 10.000.
const char* const kP1Binary =
    "1A 01 FF FF FF FF FF FF  FF FF FF FF FF FF FF FF  00 00 10 00 00  00 00 20 00 00  00 00 01 00 "
    "00  00";

// The 32 bytes are an 8-byte name, an 8-byte code, three 5-byte packed coordinates and one final
// byte; a true third argument turns the metres into feet text.
TEST(BinaryCoordinate, DecodesToAJobLineInMetresOrFeet) {
  for (const EditionProfile* p : AllEditionProfiles())
    EXPECT_EQ(DecodeBinaryCoordinate(*p, Hex(kP1Binary), false),
              MakeJobLine("P1", "", "100.000", "200.000", "10.000"));
  EXPECT_EQ(DecodeBinaryCoordinate(English(), Hex(kP1Binary), true),
            MakeJobLine("P1", "", "328.08", "656.17", "32.81"));
}

// Each coordinate is packed from the line's text, and an encoded record ends in FF; with feet set,
// 328.08 ft becomes 99.999 m and -3.28 ft (-0.999744 m) becomes -1.000, which is 00 00 0F 10 00.
TEST(BinaryCoordinate, EncodesAJobLine) {
  std::string bytes, error;
  ASSERT_TRUE(EncodeBinaryCoordinate(
      Chinese(), MakeJobLine("P1", "TREE", "100.000", "200.000", "10.000"), false, &bytes, &error));
  EXPECT_EQ(ToHex(bytes), ToHex(Hex("1A 01 FF FF FF FF FF FF  1E 1C 0F 0F FF FF FF FF"
                                    "00 00 10 00 00  00 00 20 00 00  00 00 01 00 00  FF")));
  ASSERT_TRUE(EncodeBinaryCoordinate(English(), MakeJobLine("P1", "", "328.08", "0", "-3.28"), true,
                                     &bytes, &error));
  // Bytes 16 to 30 are the three packed coordinates.
  EXPECT_EQ(ToHex(bytes.substr(16, 15)),
            ToHex(Hex("00 00 09 99 99  00 00 00 00 00  00 00 0F 10 00")));
}

// A value the packed field cannot hold is refused before any byte is written, and the message
// names the point, the axis and the value as the job shows it, in the edition's own language.
TEST(BinaryCoordinate, OutOfRangeValueIsReportedNamingThePoint) {
  std::string bytes = "untouched", error;
  EXPECT_FALSE(EncodeBinaryCoordinate(English(), MakeJobLine("P9", "", "1", "12345678901", "0"),
                                      false, &bytes, &error));
  EXPECT_EQ(bytes, "untouched");
  EXPECT_EQ(
      error,
      "Point P9: E=12345678901 is out of range (-999999.999m~9999999.999m) and cannot be sent.");
  EXPECT_FALSE(EncodeBinaryCoordinate(Chinese(), MakeJobLine("K1", "", "-1000000", "0", "0"), false,
                                      &bytes, &error));
  // The third MakeJobLine field is N, so the Chinese message names N.
  EXPECT_EQ(error, "点 K1 的坐标 N=-1000000 超出范围(-999999.999m~9999999.999m)，无法发送。");
}

// What reaches the instrument must be the value the job shows: a text read only by its leading
// number would go out as 0.000 or 1.200 in binary form and as itself in text form.
TEST(UploadRecord, CoordinateThatIsNoNumberAsAWholeIsRefusedInBothForms) {
  // A coordinate is sendable only when its trimmed text is a single number from end to end: 1e5
  // passes, while 1e5x, 1.2.3 and a decimal comma do not.
  const struct {
    const char* text;
    bool sendable;
  } cases[] = {
      {"12.5", true},  {" -0.25 ", true}, {"+3", true},     {".5", true},   {"5.", true},
      {"1e5", true},   {"abc", false},    {"1.2.3", false}, {"--1", false}, {"1e5x", false},
      {"-", false},    {".", false},      {"-.", false},    {"", false},    {"3456032,166", false},
      {"0x10", false}, {"1 2", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsSendableCoordinate(c.text), c.sendable) << c.text;
    const JobLine line = MakeJobLine("Q7", "", "1", c.text, "2");
    for (bool textForm : {false, true}) {
      std::string bytes = "untouched", error;
      EXPECT_EQ(EncodeUploadRecord(English(), line, textForm, CoordUnit::Metre, &bytes, &error),
                c.sendable)
          << c.text;
      // Sendable cases are already checked by the return value; only refusals go on to the output
      // and message checks.
      if (c.sendable) continue;
      EXPECT_EQ(bytes, "untouched");
      // The binary form is encoded from the line in capitals, and names what it was given.
      const std::string shown = textForm ? TrimBytes(c.text) : UpperAscii(TrimBytes(c.text));
      EXPECT_EQ(error, "Point Q7: E=" + shown + " is not a number and cannot be sent.") << c.text;
    }
  }
}

// A refused coordinate in each edition's words, naming the point and the value as the job shows
// them (UTF-8).
TEST(UploadRecord, RefusalNamesThePointAndTheCoordinate) {
  // Check calls only the number test; Binary and Text call the two encoders, the text one with
  // feet conversion on.
  enum class Form { Check, Binary, Text };
  // A job's coordinate fits its 11 columns; its metres from feet may not.
  const JobLine tooLong = MakeJobLine("A1", "", "1", "-9999999999", "0");
  // Each case has the edition whose words are expected, the entry point to call, the line and the
  // exact message, given in UTF-8.
  const struct {
    const char* what;
    EditionId edition;
    Form form;
    JobLine line;
    std::string expected;
  } cases[] = {
      {"notANumberChinese", EditionId::Chinese, Form::Check,
       MakeJobLine("BAD", "", "1", "1.2.3", "2"), "点 BAD 的坐标 E=1.2.3 不是数字，无法发送。"},
      {"notANumberEarly", EditionId::EarlyEnglish, Form::Check,
       MakeJobLine("BAD", "", "1", "1.2.3", "2"),
       "Point BAD: E=1.2.3 is not a number and cannot be sent."},
      {"outOfRangeEarly", EditionId::EarlyEnglish, Form::Binary,
       MakeJobLine("Q2", "", "1", "2", "10000000"),
       "Point Q2: Z=10000000 is out of range (-999999.999m~9999999.999m) and cannot be sent."},
      {"tooLongChinese", EditionId::Chinese, Form::Text, tooLong,
       "点 A1 的坐标 E=-9999999999 超过11个字符，无法发送。"},
      {"tooLongEarly", EditionId::EarlyEnglish, Form::Text, tooLong,
       "Point A1: E=-9999999999 is longer than 11 characters and cannot be sent."},
      {"chineseName", EditionId::Chinese, Form::Check,
       MakeJobLine(Utf8ToGbk("测点"), "", "abc", "0", "0"),
       "点 测点 的坐标 N=abc 不是数字，无法发送。"},
      {"nameHoldingAPlaceholder", EditionId::English, Form::Check,
       MakeJobLine("P%3", "", "x", "0", "0"), "Point P%3: N=x is not a number and cannot be sent."},
  };
  // Every case must be refused, with exactly the expected message.
  for (const auto& c : cases) {
    const EditionProfile& p = EditionProfileFor(c.edition);
    std::string bytes, error;
    bool sent = true;
    switch (c.form) {
      case Form::Check: sent = CheckUploadNumbers(p, c.line, &error); break;
      case Form::Binary: sent = EncodeBinaryCoordinate(p, c.line, false, &bytes, &error); break;
      case Form::Text: sent = EncodeTextCoordinate(p, c.line, true, &bytes, &error); break;
    }
    EXPECT_FALSE(sent) << c.what;
    EXPECT_EQ(error, c.expected) << c.what;
  }
}

// The 53-byte payload is comma-separated text read up to its first NUL; with feet set, 1000 m
// becomes 3280.84 ft and 50 m becomes 164.04.
TEST(TextCoordinate, DecodesCommaTextUpToNul) {
  std::string payload = std::string("P2,ROAD,1000.000,2000.000,50.000") + std::string(21, '\0');
  ASSERT_EQ(payload.size(), 53u);
  EXPECT_EQ(DecodeTextCoordinate(payload, false),
            MakeJobLine("P2", "ROAD", "1000.000", "2000.000", "50.000"));
  EXPECT_EQ(DecodeTextCoordinate(payload, true),
            MakeJobLine("P2", "ROAD", "3280.84", "6561.68", "164.04"));
  // No NUL at all: all 53 bytes are read, so the last field keeps its final digit.
  std::string full = "P53" + std::string(35, ' ') + ",C,1.5,2.5,3.25";
  // Here the name is 38 characters long and the payload is exactly 53 bytes, with no NUL left
  // over.
  ASSERT_EQ(full.size(), 53u);
  EXPECT_EQ(DecodeTextCoordinate(full, false), MakeJobLine("P53", "C", "1.5", "2.5", "3.25"));
}

// CR and LF inside a field are dropped, joining its remaining bytes: P\r3 becomes P3 and A\nB
// becomes AB.
TEST(TextCoordinate, ControlBytesCannotSplitTheLine) {
  std::string payload = std::string("P\r3,A\nB,1,2,3\r\n") + std::string(38, '\0');
  const JobLine line = DecodeTextCoordinate(payload, false);
  EXPECT_EQ(line, MakeJobLine("P3", "AB", "1", "2", "3"));
  EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
}

// The 49 columns are 8 for the name, 8 for the code and 11 for each coordinate, each padded with
// blanks; case stays as given; with feet set, 328.08 becomes 99.999 and 1 becomes 0.3048, rounded
// to 0.305.
TEST(TextCoordinate, EncodesFortyNineColumns) {
  std::string bytes, error;
  ASSERT_TRUE(EncodeTextCoordinate(Chinese(), MakeJobLine("p1", "tree", "1.5", "-2.5", "3"), false,
                                   &bytes, &error));
  EXPECT_EQ(bytes, "p1      tree    1.5        -2.5       3          ");
  ASSERT_TRUE(EncodeTextCoordinate(English(), MakeJobLine("P8", "", "328.08", "0", "1"), true,
                                   &bytes, &error));
  // Converted values carry three decimals, so 0 goes out as 0.000.
  EXPECT_EQ(bytes, "P8              99.999     0.000      0.305      ");
  // A feet value whose metre text no longer fits its 11 columns is refused, not cut.
  EXPECT_FALSE(EncodeTextCoordinate(English(), MakeJobLine("P8", "", "-9999999999", "0", "1"), true,
                                    &bytes, &error));
  // -9999999999 ft is -3047999999.695 m, 15 characters, so the record is refused.
  EXPECT_EQ(error, "Point P8: N=-9999999999 is longer than 11 characters and cannot be sent.");
}

// In binary form p1 is sent as P1 (1A 01) and ab as AB (0B 0C), and 328.08 as 328.080; the text
// form keeps the lower case and the text as typed.
TEST(UploadRecord, BinaryFormInCapitalsTextFormAsItStands) {
  const JobLine line = MakeJobLine("p1", "ab", "328.08", "0", "0");
  std::string bytes, error;
  ASSERT_TRUE(EncodeUploadRecord(English(), line, false, CoordUnit::Metre, &bytes, &error));
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(ToHex(bytes.substr(0, 10)), "1A 01 FF FF FF FF FF FF 0B 0C");
  EXPECT_EQ(ToHex(bytes.substr(16, 5)), "00 00 32 80 80");
  ASSERT_TRUE(EncodeUploadRecord(English(), line, true, CoordUnit::Metre, &bytes, &error));
  EXPECT_EQ(bytes, "p1      ab      328.08     0          0          ");
  // Feet convert only where the edition offers the unit.
  ASSERT_TRUE(EncodeUploadRecord(English(), line, false, CoordUnit::Feet, &bytes, &error));
  // With the Feet unit the English edition converts, so 328.08 ft goes out as 99.999 m.
  EXPECT_EQ(ToHex(bytes.substr(16, 5)), "00 00 09 99 99");
  ASSERT_TRUE(EncodeUploadRecord(Early(), line, true, CoordUnit::Feet, &bytes, &error));
  EXPECT_EQ(bytes.size(), 49u);
  // The early edition sends the value unconverted even when Feet is asked for.
  EXPECT_EQ(bytes.substr(16, 11), "328.08     ");
}

// The instrument echoes the sum of the 32 bytes it read. A byte doubled on the way pushes the
// last one out: that must change the sum, wherever it happens, or the echo would confirm a
// shifted record. And the sum is never a request byte, so that an echo cannot pass for one.
TEST(UploadRecord, BinaryFormKeepsItsEchoTelling) {
  const JobLine lines[] = {
      MakeJobLine("P1", "", "100", "200", "10"),  // names and codes mostly 0xFF padding
      MakeJobLine("ABCDEFGH", "abcdefgh", "1234567.891", "-999999.999", "0"),
      MakeJobLine("0", "0", "0", "0", "0"),  // zeros everywhere
  };
  for (const JobLine& line : lines) {
    SCOPED_TRACE(line);
    std::string bytes, error;
    ASSERT_TRUE(EncodeUploadRecord(English(), line, false, CoordUnit::Metre, &bytes, &error));
    ASSERT_EQ(bytes.size(), 32u);
    const std::uint8_t sum = LinkChecksum(bytes);
    // 0xBB and 0xB7 are the request bytes the block comment says an echo must never equal.
    EXPECT_NE(sum, 0xBB);
    EXPECT_NE(sum, 0xB7);
    // Bytes 0 to 30 only: doubling byte 31 and cutting back to 32 bytes gives the record
    // unchanged.
    for (std::size_t i = 0; i < 31; ++i) {
      std::string read = bytes;
      read.insert(i, 1, bytes[i]);
      read.resize(32);
      EXPECT_NE(LinkChecksum(read), sum) << "byte " << i << " doubled";
    }
  }
}

// Each coordinate record adds exactly one line after the lines already held; a short text record
// without NUL padding is accepted, and feet conversion applies only where the edition lets the
// unit be chosen, so 1, 2, 3 m become 3.28, 6.56, 9.84 ft.
TEST(ReceivedRecord, CoordinateRecordsAddOneJobLine) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    RawUnitState units;
    std::vector<std::string> lines{"before"};
    AppendReceivedRecord(*p, RecordType::BinaryCoordinate, Hex(kP1Binary), CoordUnit::Metre, units,
                         &lines);
    AppendReceivedRecord(*p, RecordType::TextCoordinate, "P2,,1,2,3", CoordUnit::Feet, units,
                         &lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], MakeJobLine("P1", "", "100.000", "200.000", "10.000"));
    const bool feet = p->CoordUnitChoice == CoordUnitChoiceKind::Selectable;
    EXPECT_EQ(lines[2], feet ? MakeJobLine("P2", "", "3.28", "6.56", "9.84")
                             : MakeJobLine("P2", "", "1", "2", "3"))
        << p->DirName;
  }
}

}  // namespace

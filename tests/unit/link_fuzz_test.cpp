// Robustness of every decoder against arbitrary bytes: whatever passes the checksum must decode
// without reading outside the record and without a line break inside a document line. Run under
// AddressSanitizer/UndefinedBehaviorSanitizer to catch out-of-bounds reads.
#include <gtest/gtest.h>

#include <random>

#include "link/record_codecs.h"
#include "link/record_conversion.h"
#include "rawconv/raw_records.h"
#include "text/numbers.h"

namespace {

// Every record type with its byte and payload length, listed here rather than taken from an
// edition's table, so that each decoder is fed in every edition.
const RecordTypeEntry kAllTypes[] = {
    {RecordType::BinaryCoordinate, 0xAA, 32},    {RecordType::BinaryObservation, 0xAF, 51},
    {RecordType::TextCoordinate, 0x06, 53},      {RecordType::CoordinateObservation, 0xA0, 56},
    {RecordType::DistanceObservation, 0xA1, 47}, {RecordType::AngleObservation, 0xA2, 39},
    {RecordType::StationObservation, 0xA3, 56},  {RecordType::RawObservation, 0xA8, 42},
};

// How many document lines one decoded record of each type must add; the observation types not
// listed give 5 in editions with the labelled block form and 2 otherwise.
std::size_t ExpectedLines(const EditionProfile& p, RecordType type) {
  switch (type) {
    case RecordType::BinaryCoordinate:
    case RecordType::TextCoordinate: return 1;
    case RecordType::BinaryObservation: return 7;
    case RecordType::RawObservation: return 0;  // checked separately: 0 to 2
    default: return p.TextObservationForm == TextObservationFormKind::LabelledBlock ? 5 : 2;
  }
}

// Decodes one payload with feet asked for and checks the number of lines, at most 2 raw lines and
// none where the edition has no raw records, and that no line holds CR or LF.
void CheckRecord(const EditionProfile& p, const RecordTypeEntry& t, const std::string& payload,
                 RawUnitState& units) {
  std::vector<std::string> lines;
  AppendReceivedRecord(p, t.Type, payload, CoordUnit::Feet, units, &lines);
  if (t.Type == RecordType::RawObservation)
    ASSERT_LE(lines.size(), p.RawRecords ? 2u : 0u);
  else
    ASSERT_EQ(lines.size(), ExpectedLines(p, t.Type))
        << p.DirName << " type " << static_cast<int>(t.Type);
  for (const std::string& line : lines)
    ASSERT_EQ(line.find_first_of("\r\n"), std::string::npos)
        << p.DirName << " type " << static_cast<int>(t.Type);
}

TEST(DecoderFuzz, EveryByteValueAtEveryLength) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    // One unit state is shared by all the records of an edition, so state left by one record is in
    // force when the next is decoded.
    RawUnitState units;
    for (const RecordTypeEntry& t : kAllTypes) {
      const std::size_t len = static_cast<std::size_t>(t.PayloadLength);
      // Lengths of 0, 1, half, one short, exact and one over, each filled with one byte value, for
      // all 256 values.
      for (std::size_t n : {std::size_t{0}, std::size_t{1}, len / 2, len - 1, len, len + 1})
        for (int b = 0; b < 256; ++b)
          CheckRecord(*p, t, std::string(n, static_cast<char>(b)), units);
    }
  }
}

TEST(DecoderFuzz, RandomPayloads) {
  // A fixed seed makes every run feed the same bytes.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> byte(0, 255);
  const std::uint8_t subTypes[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x81, 0x82, 0x83};
  for (const EditionProfile* p : AllEditionProfiles()) {
    RawUnitState units;
    for (const RecordTypeEntry& t : kAllTypes) {
      for (int i = 0; i < 600; ++i) {
        std::string payload(static_cast<std::size_t>(t.PayloadLength), '\0');
        for (char& c : payload) c = static_cast<char>(byte(rng));
        // The first byte of a raw payload cycles through these nine values; the rest stays random.
        if (t.Type == RecordType::RawObservation) payload[0] = static_cast<char>(subTypes[i % 9]);
        CheckRecord(*p, t, payload, units);
      }
    }
  }
}

// Field decoders get fields of 0 to 12 random bytes: decoded names must not exceed 8 bytes, and
// encoded names must always be exactly 8.
TEST(DecoderFuzz, FieldDecodersAtAnyLength) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (const EditionProfile* p : AllEditionProfiles()) {
    for (std::size_t n = 0; n <= 12; ++n) {
      for (int i = 0; i < 200; ++i) {
        std::string field(n, '\0');
        for (char& c : field) c = static_cast<char>(byte(rng));
        DecodePackedDecimal(field);
        DecodePackedAngle(*p, field);
        EXPECT_LE(DecodeNameField(*p, field).size(), 8u);
        EXPECT_EQ(EncodeNameField(*p, field).size(), 8u);
      }
    }
  }
}

// Whatever text a job holds, the packed bytes decode to its value rounded to 3 decimals, or the
// encoder says it cannot send it.
TEST(EncoderFuzz, PackedCoordinateNeverChangesAValueSilently) {
  std::mt19937 rng(99);
  const std::string alphabet = "0123456789.-+eE x";
  // Texts of up to 14 characters drawn from digits, point, signs, exponent letters, blank and x.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1), length(0, 14);
  for (int i = 0; i < 20000; ++i) {
    std::string text(length(rng), ' ');
    for (char& c : text) c = alphabet[pick(rng)];
    std::string bytes;
    const double value = LeadingNumber(text);
    if (EncodePackedCoordinate(text, &bytes)) {
      ASSERT_EQ(bytes.size(), 5u) << text;
      ASSERT_EQ(DecodePackedDecimal(bytes), Format000(value)) << text;
    } else {
      const std::string rounded = Format000(value);
      // A refusal is allowed only when the rounded value needs more than seven characters before
      // the point, as 10000000.000 does with its point at index 8, or has no point at all.
      ASSERT_TRUE(rounded.find('.') == std::string::npos || rounded.find('.') > 7)
          << text << " " << rounded;
    }
  }
}

// Random bytes of length 0 to 59 through both forms and both units: each attempt either gives a
// full 32- or 49-byte record or a non-empty message.
TEST(EncoderFuzz, UploadRecordsFromArbitraryLines) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> byte(0, 255);
  const EditionProfile& english = EditionProfileFor(EditionId::English);
  for (int i = 0; i < 3000; ++i) {
    std::string line(static_cast<std::size_t>(i % 60), '\0');
    for (char& c : line) c = static_cast<char>(byte(rng));
    for (bool textForm : {false, true}) {
      for (CoordUnit unit : {CoordUnit::Metre, CoordUnit::Feet}) {
        std::string bytes, error;
        if (EncodeUploadRecord(english, line, textForm, unit, &bytes, &error))
          ASSERT_EQ(bytes.size(), textForm ? 49u : 32u);
        else
          ASSERT_FALSE(error.empty());
      }
    }
  }
}

}  // namespace

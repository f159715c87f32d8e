// Cutting GBK text to a byte width: a two-byte character is kept whole or left out whole.
#include <gtest/gtest.h>

#include "support/hex_bytes.h"
#include "text/bytes.h"

namespace {

// One case: the text and the expected cut are hex for Hex(), so the spaces in them are only for
// reading, and width counts bytes, not characters.
struct CutCase {
  const char* label;
  const char* text;  // hex
  std::size_t width;
  const char* cut;  // hex
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is shown by its
// label instead of as the struct's raw bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.label; }

// Cuts runs once for each value passed to INSTANTIATE_TEST_SUITE_P below.
class CutKeepingCharacters : public ::testing::TestWithParam<CutCase> {};

// Both sides go through ToHex, so a failure prints spaced hex instead of raw GBK bytes. For
// example, 41 B2E2 CAD4 B2E2 CAD4 is 9 bytes, and a cut at 8 would leave CA alone, so the whole of
// CA D4 goes and 7 bytes remain.
TEST_P(CutKeepingCharacters, Cuts) {
  EXPECT_EQ(ToHex(CutBytesKeepingCharacters(Hex(GetParam().text), GetParam().width)),
            ToHex(Hex(GetParam().cut)));
}

// 测 = B2 E2, 试 = CA D4, 乤 = 81 61 (its second byte is the letter a).
INSTANTIATE_TEST_SUITE_P(
    Gbk, CutKeepingCharacters,
    ::testing::Values(CutCase{"A测试测试 to 8 drops the first byte of the last 试",
                              "41 B2E2 CAD4 B2E2 CAD4", 8, "41 B2E2 CAD4 B2E2"},
                      CutCase{"测试测试 fits 8", "B2E2 CAD4 B2E2 CAD4", 8, "B2E2 CAD4 B2E2 CAD4"},
                      CutCase{"测试测试A to 8", "B2E2 CAD4 B2E2 CAD4 41", 8, "B2E2 CAD4 B2E2 CAD4"},
                      CutCase{"ASCII is cut at the width", "41 42 43 44 45 46 47 48 49 4A", 8,
                              "41 42 43 44 45 46 47 48"},
                      CutCase{"乤 across the width goes whole", "41 42 43 44 45 46 47 81 61", 8,
                              "41 42 43 44 45 46 47"},
                      CutCase{"pairs counted from the start, B2 B2 four times",
                              "B2 B2 B2 B2 B2 B2 B2 B2 B2", 8, "B2 B2 B2 B2 B2 B2 B2 B2"},
                      CutCase{"the same after one ASCII byte", "41 B2 B2 B2 B2 B2 B2 B2 B2", 8,
                              "41 B2 B2 B2 B2 B2 B2"},
                      CutCase{"a lead byte before 7F is a byte of its own",
                              "41 42 43 44 45 46 47 81 7F 58", 8, "41 42 43 44 45 46 47 81"},
                      CutCase{"a lead byte before a blank is a byte of its own",
                              "41 42 43 44 45 46 47 B2 20", 8, "41 42 43 44 45 46 47 B2"},
                      CutCase{"an extension of 测试 to 3", "B2E2 CAD4", 3, "B2E2"},
                      CutCase{"a short text is not touched, even ending in a lead byte", "41 B2", 8,
                              "41 B2"},
                      CutCase{"width 0", "B2E2", 0, ""}));

}  // namespace

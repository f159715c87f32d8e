// Trimming and ASCII case of byte strings; the GBK conversions live in gbk_iconv.cpp.
#include "text/bytes.h"

namespace {

// The byte is compared unsigned, so bytes above 0x7F (negative as a char) are never taken for
// control bytes.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

std::string TrimLeftBytes(const std::string& text) {
  std::size_t b = 0;
  while (b < text.size() && IsTrimmed(text[b])) ++b;
  return text.substr(b);
}

std::string TrimRightBytes(const std::string& text) {
  std::size_t e = text.size();
  while (e > 0 && IsTrimmed(text[e - 1])) --e;
  return text.substr(0, e);
}

std::string TrimBytes(const std::string& text) { return TrimLeftBytes(TrimRightBytes(text)); }

bool OpensGbkPair(const std::string& text, std::size_t at) {
  // A lead byte in the last position has no trail, so it counts as a byte of its own.
  if (at + 1 >= text.size()) return false;
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  const unsigned char trail = static_cast<unsigned char>(text[at + 1]);
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

std::string CutBytesKeepingCharacters(const std::string& text, std::size_t width) {
  if (text.size() <= width) return text;
  std::size_t end = 0;
  // Example with width 3: "ab" followed by a pair gives end 2, and the next end would be 4, so the
  // result is "ab" (2 bytes). "a", a pair, then "b" gives end 1 and then 3, so all three bytes are
  // kept.
  while (end < width) {
    const std::size_t next = end + (OpensGbkPair(text, end) ? 2 : 1);
    if (next > width) break;
    end = next;
  }
  return text.substr(0, end);
}

std::string UpperAscii(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    // GBK trail bytes 0x61-0x7A have the values of 'a'-'z', so the byte after a high byte is
    // skipped rather than upper-cased.
    if (c >= 0x80) {  // a GBK pair: leave both bytes
      ++i;
      continue;
    }
    if (c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

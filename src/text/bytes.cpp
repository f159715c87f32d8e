// Trimming and GBK conversion through the C library's iconv.
#include "text/bytes.h"

#include <iconv.h>

#include <cerrno>

namespace {

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// Runs iconv over the whole input; on an unconvertible or broken sequence writes `bad` and skips
// `skip` input bytes.
std::string Convert(const char* to, const char* from, const std::string& in, const std::string& bad,
                    std::size_t skip) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return in;
  std::string out;
  char buf[256];
  char* inp = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  while (inLeft > 0) {
    char* outp = buf;
    std::size_t outLeft = sizeof buf;
    std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    out.append(buf, static_cast<std::size_t>(outp - buf));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += bad;
      // Skip one whole UTF-8 character, or one byte of a broken GBK sequence.
      std::size_t n = skip;
      if (skip == 0) {
        unsigned char c = static_cast<unsigned char>(*inp);
        n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      }
      if (n > inLeft) n = inLeft;
      inp += n;
      inLeft -= n;
    }
  }
  iconv_close(cd);
  return out;
}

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

std::string UpperAscii(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 0x80) {  // a GBK pair: leave both bytes
      ++i;
      continue;
    }
    if (c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string Utf8ToGbk(const std::string& utf8) { return Convert("GBK", "UTF-8", utf8, "?", 0); }

std::string GbkToUtf8(const std::string& gbk) {
  return Convert("UTF-8", "GBK", gbk, "\xEF\xBF\xBD", 1);
}

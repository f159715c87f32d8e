// GBK conversion over the C library's iconv. A Windows build replaces this file (the system's
// code page 936 converts the same way).
#include "text/bytes.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace {

// Runs iconv over the whole input; on an unconvertible or broken sequence writes `bad` and skips
// `skip` input bytes.
std::string Convert(const char* to, const char* from, const std::string& in, const std::string& bad,
                    std::size_t skip, std::size_t* replaced = nullptr) {
  // ASCII is the same bytes in both: most texts need no converter, whose loading costs a short
  // command a good part of its time.
  if (std::all_of(in.begin(), in.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return in;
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
      if (replaced) ++*replaced;
      // Skip one whole UTF-8 character, or one byte of a broken GBK sequence.
      std::size_t n = skip;
      if (skip == 0) {
        unsigned char c = static_cast<unsigned char>(*inp);
        n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // A broken sequence ends where its continuation bytes do: the byte after it (a comma,
        // say) is read again.
        for (std::size_t i = 1; i < n && i < inLeft; ++i)
          if ((static_cast<unsigned char>(inp[i]) & 0xC0) != 0x80) {
            n = i;
            break;
          }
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

std::string Utf8ToGbk(const std::string& utf8) { return Convert("GBK", "UTF-8", utf8, "?", 0); }

std::string Utf8ToGbk(const std::string& utf8, std::size_t* replaced) {
  return Convert("GBK", "UTF-8", utf8, "?", 0, replaced);
}

std::string GbkToUtf8(const std::string& gbk) {
  return Convert("UTF-8", "GBK", gbk, "\xEF\xBF\xBD", 1);
}

// Test helpers: byte strings written as hex ("00 00 12 34 56") and printed back as hex.
#pragma once

#include <cstdio>
#include <string>

// Reads hex digits in pairs and skips every other character, so "0A 1b" gives two bytes. A last
// unpaired digit is dropped.
inline std::string Hex(const char* text) {
  std::string out;
  int high = -1;
  for (const char* p = text; *p; ++p) {
    int v;
    if (*p >= '0' && *p <= '9') v = *p - '0';
    else if (*p >= 'a' && *p <= 'f') v = *p - 'a' + 10;
    else if (*p >= 'A' && *p <= 'F') v = *p - 'A' + 10;
    else continue;
    if (high < 0) {
      high = v;
    } else {
      out += static_cast<char>(high * 16 + v);
      high = -1;
    }
  }
  return out;
}

// Prints each byte as two upper-case digits, with blanks between them. Reading the bytes as
// unsigned keeps bytes above 7F at two digits.
inline std::string ToHex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", c);
    out += buf;
  }
  return out;
}

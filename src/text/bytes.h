// Byte-string helpers: trimming by the control-byte rule, and GBK for the system's own texts.
#pragma once

#include <string>

// Removes leading and trailing bytes 0x00-0x20. Bytes above 0x7F are never removed.
std::string TrimBytes(const std::string& text);
std::string TrimLeftBytes(const std::string& text);
std::string TrimRightBytes(const std::string& text);

// ASCII upper-casing only; GBK lead and trail bytes are left alone.
std::string UpperAscii(const std::string& text);

// Whether text[at] opens a two-byte GBK character: a lead byte 0x81-0xFE followed by a trail
// byte 0x40-0xFE other than 0x7F. A lead byte without such a trail is a byte of its own.
bool OpensGbkPair(const std::string& text, std::size_t at);

// The text cut to at most `width` bytes without splitting a two-byte character: characters are
// counted from the start, and one whose second byte would fall beyond the width is left out
// whole, so the result may be one byte shorter than the width.
std::string CutBytesKeepingCharacters(const std::string& text, std::size_t width);

// The two conversions are the core's only use of a system code page (gbk_iconv.cpp).

// Converts a UTF-8 text of the program (labels, titles) into the document code page, GBK.
// Characters GBK lacks become '?'.
std::string Utf8ToGbk(const std::string& utf8);
// The same, counting into *replaced the characters that became '?' (broken UTF-8 included).
std::string Utf8ToGbk(const std::string& utf8, std::size_t* replaced);

// Converts GBK bytes to UTF-8 for a terminal or a log line; invalid bytes become U+FFFD.
std::string GbkToUtf8(const std::string& gbk);

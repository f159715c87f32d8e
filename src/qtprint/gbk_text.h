// The one pair of conversions between document bytes (GBK) and the screen's Unicode.
#pragma once

#include <string>
#include <QString>

// Bytes that are not valid GBK show as U+FFFD; the bytes themselves are never changed by showing.
QString GbkToQString(const std::string& bytes);

// Unicode typed by the user into document bytes; characters GBK lacks become '?'.
std::string QStringToGbk(const QString& text);

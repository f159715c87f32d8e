// The main window's conversions between the core's strings and Qt's: the catalogue's UTF-8 texts,
// and file paths in the system's encoding.
#pragma once

#include <string>

#include <QByteArray>
#include <QFile>
#include <QString>

inline QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

inline QString FromPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

#include "qtprint/gbk_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString GbkToQString(const std::string& bytes) {
  // The decoder silently drops a lead byte left at the very end; a blank after the text makes it
  // show as a replacement sign like any other broken sequence, and is cut off again.
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  data.append(' ');
  QStringDecoder decoder("GBK", QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(data);
  text.chop(1);
  return text;
}

std::string QStringToGbk(const QString& text) {
  QStringEncoder encoder("GBK", QStringEncoder::Flag::Default);
  QByteArray out = encoder.encode(text);
  return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

/*
 * Converts between GBK byte strings and QString using Qt's codecs; each call builds its own
 * decoder or encoder, so no state carries over between calls.
 */
#include "gbk_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString GbkToQString(const std::string& bytes) {
  QStringDecoder decoder("GBK", QStringDecoder::Flag::Stateless);
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string QStringToGbk(const QString& text) {
  QStringEncoder encoder("GBK", QStringEncoder::Flag::Default);
  QByteArray out = encoder.encode(text);
  return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

/*
 * ScreenFont and ListingScreenFont each build a QFont from an ordered list of family names, so the
 * first installed family wins and the later ones fill in missing glyphs. Both lists end with a
 * WenQuanYi face, so Chinese text still finds glyphs whatever Western face is picked.
 */
#include "screen_fonts.h"

#include <QStringList>

QFont ScreenFont(ScreenFace face, int pixelSize, bool bold) {
  const QString cjk = QStringLiteral("WenQuanYi Zen Hei");
  QStringList families;
  QFont::Weight weight = bold ? QFont::Bold : QFont::Normal;
  switch (face) {
    // Qt tries the families in list order, so the named face comes first and the look-alikes
    // follow.
    case ScreenFace::SongTi: families = {QStringLiteral("SimSun"), cjk}; break;
    case ScreenFace::HeiTi: families = {QStringLiteral("SimHei"), cjk}; break;
    case ScreenFace::TimesNewRoman:
      families = {QStringLiteral("Times New Roman"), QStringLiteral("Nimbus Roman"),
                  QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"), cjk};
      break;
    case ScreenFace::Arial:
      families = {QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"),
                  QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), cjk};
      break;
    case ScreenFace::ArialBlack:
      families = {QStringLiteral("Arial Black"), QStringLiteral("Nimbus Sans"),
                  QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), cjk};
      // Arial Black is drawn at Black weight whether or not `bold` is set, so its sans fallbacks
      // look heavy too.
      weight = QFont::Black;
      break;
  }
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  return font;
}

QFont ListingScreenFont(int pixelSize, bool cjk) {
  const QString cjkMono = QStringLiteral("WenQuanYi Zen Hei Mono");
  QStringList families = {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                          QStringLiteral("Nimbus Mono PS"), cjkMono};
  // With `cjk`, the mono Chinese face is chosen over the Western ones; without it, that face stays
  // last and only supplies glyphs the others lack.
  if (cjk) families.prepend(cjkMono);
  QFont font;
  font.setFamilies(families);
  // When no listed family is installed, the monospace hint still asks Qt for a fixed-pitch face.
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(pixelSize);
  return font;
}

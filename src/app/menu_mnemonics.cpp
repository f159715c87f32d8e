#include "menu_mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace {

bool FreeLatin(QChar c, const QSet<QChar>& taken) {
  return c.unicode() < 0x80 && c.isLetterOrNumber() && !taken.contains(c.toUpper());
}

// The letter the command's object name suggests ("saveAsAction": S, A, V, ...), for a caption
// that has none free; the menus of the bar by what they hold.
QString NameLetters(const QString& objectName) {
  if (objectName == QLatin1String("jobMenu")) return QStringLiteral("F");
  if (objectName == QLatin1String("commMenu")) return QStringLiteral("C");
  QString letters;
  for (QChar c : objectName)
    if (c.unicode() < 0x80 && c.isLetter()) letters += c.toUpper();
  return letters;
}

QString WithMnemonic(const QString& caption, const QString& objectName, QSet<QChar>& taken) {
  if (caption.contains(QLatin1Char('&'))) {
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    if (at + 1 < caption.size()) taken.insert(caption[at + 1].toUpper());
    return caption;
  }
  // First a letter that begins a word, then any letter of the caption.
  for (int pass = 0; pass < 2; ++pass)
    for (qsizetype i = 0; i < caption.size(); ++i) {
      const bool wordStart = i == 0 || !caption[i - 1].isLetterOrNumber();
      if ((pass == 1 || wordStart) && FreeLatin(caption[i], taken)) {
        taken.insert(caption[i].toUpper());
        return caption.left(i) + QLatin1Char('&') + caption.mid(i);
      }
    }
  for (QChar c : NameLetters(objectName))
    if (FreeLatin(c, taken)) {
      taken.insert(c);
      // Trailing blanks of a caption stay after the bracket, where they were.
      qsizetype end = caption.size();
      while (end > 0 && caption[end - 1] == QLatin1Char(' ')) --end;
      return caption.left(end) + QStringLiteral("(&") + c + QLatin1Char(')') + caption.mid(end);
    }
  return caption;
}

}  // namespace

void GiveMnemonics(QMenuBar* bar) {
  QSet<QChar> menus;
  for (QAction* menuAction : bar->actions()) {
    QMenu* menu = menuAction->menu();
    if (!menu) continue;
    menu->setTitle(WithMnemonic(menu->title(), menu->objectName(), menus));
    QSet<QChar> items;
    for (QAction* item : menu->actions())
      if (!item->isSeparator())
        item->setText(WithMnemonic(item->text(), item->objectName(), items));
  }
}

// The main window on the screen and at the keyboard: all of it on the screen it opens on (also at
// twice the scale, see tests/CMakeLists.txt), its place kept per edition, table and status bar
// following its size, listings in a fixed-pitch font, and every command in reach of the keys.
#include <algorithm>
#include <cstdlib>

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include "app/listing_view.h"
#include "window_fixture.h"

namespace {

QRect Room(const QWidget* w) { return w->screen()->availableGeometry(); }

class WindowPlacement : public EditionWindowTest {};

// The caption and the menus are on the screen, and so is the rest of the window as far as its
// least size allows.
TEST_P(WindowPlacement, TheWindowOpensWhollyOnItsScreen) {
  Start(GetParam());
  const QRect room = Room(form.get());
  const QRect outer = form->frameGeometry();
  SCOPED_TRACE("screen " + std::to_string(room.width()) + "x" + std::to_string(room.height()) +
               ", window " + std::to_string(outer.x()) + "," + std::to_string(outer.y()) + " " +
               std::to_string(outer.width()) + "x" + std::to_string(outer.height()));
  EXPECT_GE(outer.top(), room.top());
  EXPECT_GE(outer.left(), room.left());
  const QRect menus(form->menuBar()->mapToGlobal(QPoint(0, 0)), form->menuBar()->size());
  EXPECT_TRUE(room.contains(menus.topLeft()));
  EXPECT_LE(form->height(), room.height());
  if (form->minimumSizeHint().width() <= room.width()) {
    EXPECT_TRUE(room.contains(outer));
  }
}

// A wider window widens the table and its columns, and the hint panel; a narrower one goes back.
TEST_P(WindowPlacement, TableAndStatusBarFollowTheWindowsWidth) {
  Start(GetParam());
  PointGridView* grid = Probe().pointGrid();
  auto* hints = form->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
  const int gridBefore = grid->width();
  const int hintsBefore = hints->width();
  int columnsBefore = 0;
  for (int col = 0; col < kTableColumns; ++col) columnsBefore += grid->columnWidth(col);

  form->resize(form->width() + 300, form->height());
  QApplication::processEvents();
  EXPECT_EQ(grid->width(), gridBefore + 300);
  EXPECT_EQ(hints->width(), hintsBefore + 300);
  int columnsAfter = 0;
  for (int col = 0; col < kTableColumns; ++col) columnsAfter += grid->columnWidth(col);
  EXPECT_EQ(columnsAfter, grid->viewport()->width());  // no room left over, none lacking
  EXPECT_GT(grid->columnWidth(0), 0);

  form->resize(form->width() - 300, form->height());
  QApplication::processEvents();
  EXPECT_EQ(grid->width(), gridBefore);
  int columnsBack = 0;
  for (int col = 0; col < kTableColumns; ++col) columnsBack += grid->columnWidth(col);
  EXPECT_EQ(columnsBack, columnsBefore);
}

// The next window of the edition opens where the last one closed, at its size.
TEST_P(WindowPlacement, TheNextRunOpensWhereTheWindowWasClosed) {
  Start(GetParam());
  const QRect room = Room(form.get());
  const QSize size(std::min(room.width() - 20, form->minimumSizeHint().width() + 40),
                   room.height() / 2 + 20);
  form->resize(size);
  form->move(room.left() + 7, room.top() + 11);
  QApplication::processEvents();
  const QRect kept = form->geometry();
  form->close();
  form.reset();
  Start(GetParam());
  EXPECT_EQ(form->size(), kept.size());
  // Where its frame goes is the platform's to say: the offscreen one puts the restored window a
  // frame's height lower than it was.
  if (room.contains(kept)) {
    EXPECT_LE(std::abs(form->x() - kept.x()), 10) << form->x();
    EXPECT_LE(std::abs(form->y() - kept.y()), 10) << form->y();
  } else {
    // A window wider than the screen allows (at twice the scale) is placed anew, caption first.
    EXPECT_TRUE(room.contains(form->frameGeometry().topLeft()));
  }

  // Each edition keeps its own.
  form.reset();
  Start(GetParam() == EditionId::Chinese ? EditionId::English : EditionId::Chinese);
  EXPECT_NE(form->height(), kept.height());
}

VELTRAN_ALL_EDITIONS(WindowPlacement);

// A listing's columns line up: the font is fixed pitch, and in the Chinese edition a Chinese sign
// is exactly as wide as the two GBK bytes it takes.
TEST_P(WindowPlacement, ListingsAreInAFixedPitchFont) {
  Start(GetParam(), {WriteFile("listing.TXT", "VA 45.0000\r\n")});
  ListingView* listing = Probe().listingView();
  const QFontMetrics metrics(listing->font());
  // The Chinese face has two widths (Latin and Chinese signs), so it is not marked fixed pitch.
  if (GetParam() != EditionId::Chinese) {
    EXPECT_TRUE(QFontInfo(listing->font()).fixedPitch())
        << QFontInfo(listing->font()).family().toStdString();
  }
  EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")),
            metrics.horizontalAdvance(QStringLiteral("WWWW")));
  if (GetParam() == EditionId::Chinese) {
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8("测站")),
              metrics.horizontalAdvance(QStringLiteral("ABCD")));
  }
}

class WindowKeyboard : public EditionWindowTest {};

// Every menu and menu item has an Alt+letter, unique in its menu, and keeps the words of its
// caption.
TEST_P(WindowKeyboard, EveryMenuAndItemHasItsOwnMnemonic) {
  Start(GetParam());
  auto mnemonic = [](const QString& text) -> QChar {
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < text.size() ? text[at + 1].toUpper() : QChar();
  };
  QSet<QChar> menus;
  for (QAction* menuAction : form->menuBar()->actions()) {
    QMenu* menu = menuAction->menu();
    ASSERT_NE(menu, nullptr);
    const QChar m = mnemonic(menu->title());
    EXPECT_FALSE(m.isNull()) << menu->title().toStdString();
    EXPECT_FALSE(menus.contains(m)) << menu->title().toStdString();
    menus.insert(m);
    QSet<QChar> items;
    for (QAction* item : menu->actions()) {
      if (item->isSeparator()) continue;
      const QChar i = mnemonic(item->text());
      EXPECT_FALSE(i.isNull()) << item->text().toStdString();
      EXPECT_FALSE(items.contains(i)) << item->text().toStdString();
      items.insert(i);
    }
  }
  // The words stay: "&New" in English; "新    建 (&N)" style in Chinese.
  const QString newText = Probe().newAction()->text();
  if (GetParam() == EditionId::Chinese) {
    EXPECT_EQ(newText, QString::fromUtf8("新    建(&N) "));
  } else {
    EXPECT_EQ(newText, "&New");
  }
}

// The shortcuts the window adds: each on its command, none twice in the window.
TEST_P(WindowKeyboard, ShortcutsForSaveAsImportExportAndPlotDoNotClash) {
  Start(GetParam());
  EXPECT_EQ(Probe().saveAsAction()->shortcut(), QKeySequence("Ctrl+Shift+S"));
  EXPECT_EQ(Probe().importAction()->shortcut(), QKeySequence("Ctrl+Shift+I"));
  EXPECT_EQ(Probe().exportAction()->shortcut(), QKeySequence("Ctrl+Shift+E"));
  EXPECT_EQ(Probe().plotAction()->shortcut(), QKeySequence("Ctrl+Shift+P"));
  QMap<QString, QString> owner;
  for (QAction* a : form->findChildren<QAction*>()) {
    if (a->shortcut().isEmpty()) continue;
    const QString keys = a->shortcut().toString(QKeySequence::PortableText);
    EXPECT_FALSE(owner.contains(keys))
        << keys.toStdString() << ": " << owner.value(keys).toStdString() << " and "
        << a->objectName().toStdString();
    owner.insert(keys, a->objectName());
  }
  // Ctrl+Shift+P shows the plot, from the table as from anywhere.
  Key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(form->InPlotView());
  Key(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(form->InPlotView());
  EXPECT_FALSE(form->Document().Modified);
}

// Ctrl+F goes to the search box with its text selected; Enter finds, F3 finds the next match.
TEST_P(WindowKeyboard, CtrlFThenF3FindsTheNextMatch) {
  Start(GetParam(),
        {WriteFile(
            "twice.BDT",
            Job({{"A", "", "1", "2", "3"}, {"B", "", "1", "2", "3"}, {"A", "", "4", "5", "6"}}))});
  Probe().searchBox()->setText("old");
  Key(Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(QApplication::focusWidget(), Probe().searchBox());
  EXPECT_EQ(Probe().searchBox()->selectedText(), "old");
  Type("A");
  Key(Qt::Key_Return);
  EXPECT_EQ(Probe().CurrentRow(), 3);  // searched from the row after the current one
  Key(Qt::Key_F3);
  EXPECT_EQ(Probe().CurrentRow(), 1);
  Key(Qt::Key_F3);
  EXPECT_EQ(Probe().CurrentRow(), 3);
  EXPECT_FALSE(form->Document().Modified);
  EXPECT_EQ(ui.Count(FakeUi::Kind::Ask), 0);
}

VELTRAN_ALL_EDITIONS(WindowKeyboard);

}  // namespace

// The table's columns in each edition's font: the widest name, code and coordinate a cell can
// hold are shown whole, the user can widen a column, and the window keeps its size whichever
// view (table, listing, plot) it shows.
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "app/plot_view.h"
#include "window_fixture.h"

namespace {

// The widest text a cell of the column can hold, found by measuring: 8 bytes of a name or code
// (8 of one printable ASCII sign, or 4 two-byte GBK signs), 11 signs of a coordinate (digits,
// point, signs and the exponent letter of the general number form).
QString WidestText(const QFontMetrics& metrics, int col) {
  QStringList candidates;
  if (col == kNameColumn || col == kCodeColumn) {
    for (char c = 0x21; c < 0x7F; ++c) candidates << QString(8, QChar(c));
    for (const char* wide : {"测", "国", "Ｗ", "量", "器"})
      candidates << QString::fromUtf8(wide).repeated(4);
  } else {
    for (QChar c : QStringLiteral("0123456789.-+E")) candidates << QString(11, c);
  }
  QString widest;
  for (const QString& text : candidates)
    if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest)) widest = text;
  return widest;
}

// The pixels a cell of the column gives its text, as the style lays out and elides it.
int TextRoom(PointGridView* grid, int col, const QString& text) {
  QStyleOptionViewItem option;
  option.initFrom(grid);
  option.rect = grid->visualRect(grid->model()->index(0, col));
  option.font = grid->font();
  option.fontMetrics = QFontMetrics(grid->font());
  option.features = QStyleOptionViewItem::HasDisplay;
  option.text = text;
  option.textElideMode = grid->textElideMode();
  const QRect textRect = grid->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, grid);
  const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
  return textRect.width() - 2 * margin;
}

class TableColumns : public EditionWindowTest {};

TEST_P(TableColumns, TheWidestTextsAreShownWholeInTheEditionsFont) {
  Start(GetParam());
  PointGridView* grid = Probe().pointGrid();
  const QFontMetrics metrics(grid->font());
  const int specWidths[kTableColumns] = {93, 93, 117, 128, 128};
  for (int col = 0; col < kTableColumns; ++col) {
    const QString widest = WidestText(metrics, col);
    SCOPED_TRACE("column " + std::to_string(col) + ": " + widest.toStdString());
    EXPECT_LE(metrics.horizontalAdvance(widest), TextRoom(grid, col, widest));
    EXPECT_GE(grid->columnWidth(col), specWidths[col]);
  }
  // Every column is in sight without scrolling sideways.
  int total = 0;
  for (int col = 0; col < kTableColumns; ++col) total += grid->columnWidth(col);
  EXPECT_LE(total, grid->viewport()->width());
}

TEST_P(TableColumns, TheUserCanWidenAColumn) {
  Start(GetParam());
  PointGridView* grid = Probe().pointGrid();
  QHeaderView* header = grid->horizontalHeader();
  EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Interactive);
  // Drag the right edge of column 1 (the code) 40 pixels to the right.
  const int before = grid->columnWidth(1);
  const int edge = header->sectionViewportPosition(1) + before - 1;
  const int y = header->height() / 2;
  QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge, y));
  QMouseEvent move(QEvent::MouseMove, QPointF(edge + 40, y),
                   header->viewport()->mapToGlobal(QPointF(edge + 40, y)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(header->viewport(), &move);
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge + 40, y));
  EXPECT_EQ(grid->columnWidth(1), before + 40);
}

TEST_P(TableColumns, TheWindowKeepsItsSizeWhicheverViewItShows) {
  Start(GetParam(), {WriteFile("job.BDT", NumberedJob(30))});
  const QSize size = form->size();
  auto same = [&](const char* step) {
    QApplication::processEvents();
    EXPECT_EQ(form->size(), size) << step;
  };
  Probe().plotAction()->trigger();
  same("table to plot");
  Probe().plotAction()->trigger();
  same("plot to table");
  OpenThroughMenu(WriteFile("obs.TXT", std::string(300, 'X') + "\r\nHA 90.0000\r\n"));
  same("table to listing");
  OpenThroughMenu(Path("job.BDT"));
  same("listing to table");
  Probe().plotAction()->trigger();
  same("table to plot again");
  OpenThroughMenu(Path("obs.TXT"));
  same("plot to listing");
  OpenThroughMenu(Path("job.BDT"));
  same("listing to plot");
}

VELTRAN_ALL_EDITIONS(TableColumns);

}  // namespace

// What the plot view and the table put on the screen, checked on their pixels. With
// VELTRAN_SCREENSHOT_DIR set (scripts/screenshots sets it), the pictures are also saved there
// for the README: the plot of the sample job, and the table with wide names before and after
// its columns were fitted to them.
#include <cmath>

#include <QDir>
#include <QImage>

#include "app/plot_view.h"
#include "window_fixture.h"

namespace {

QString EditionFileName(EditionId id) {
  switch (id) {
    case EditionId::Chinese: return "chinese";
    case EditionId::English: return "english";
    case EditionId::EarlyEnglish: break;
  }
  return "early-english";
}

// Saves the picture when the run was asked for screenshots.
void Keep(const QImage& picture, const QString& name) {
  const QString dir = qEnvironmentVariable("VELTRAN_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  ASSERT_TRUE(picture.save(QDir(dir).filePath(name + ".png")));
}

bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
         std::abs(a.blue() - b.blue()) < 24;
}

class WindowPictures : public EditionWindowTest {};

TEST_P(WindowPictures, ThePlotDrawsEachPointWhereTheViewPutsIt) {
  Start(GetParam(), {QString(VELTRAN_FIXTURES "/SURVEY.BDT")});
  Probe().plotAction()->trigger();
  ASSERT_TRUE(Probe().SelectCell(0, 5));
  QApplication::processEvents();
  PlotView* plot = Probe().plotView();
  const QImage image = plot->grab().toImage();
  ASSERT_EQ(plot->Points().size(), 40u);

  // A name drawn later may cover a dot's middle pixel; nearly all must show the dot.
  int dots = 0;
  for (const PlotPoint& p : plot->Points()) {
    const ScreenPoint s = ToScreen(plot->Viewport(), p.E, p.N);
    const QPoint at(static_cast<int>(std::floor(s.X)), static_cast<int>(std::floor(s.Y)));
    ASSERT_TRUE(image.rect().contains(at)) << p.Row;
    if (Near(image.pixelColor(at), QColor(45, 79, 124))) ++dots;
  }
  EXPECT_GE(dots, 36);
  // Row 5's point is ringed in red.
  const PlotPoint& fifth = plot->Points()[4];
  ASSERT_EQ(fifth.Row, 5);
  const ScreenPoint s = ToScreen(plot->Viewport(), fifth.E, fifth.N);
  int red = 0;
  for (int dx = -8; dx <= 8; ++dx)
    for (int dy = -8; dy <= 8; ++dy) {
      const QPoint at(static_cast<int>(s.X) + dx, static_cast<int>(s.Y) + dy);
      if (image.rect().contains(at) && Near(image.pixelColor(at), QColor(217, 65, 43))) ++red;
    }
  EXPECT_GT(red, 10);
  Keep(form->grab().toImage(), "plot-" + EditionFileName(GetParam()));
}

TEST_P(WindowPictures, WideNamesAndCoordinatesAreDrawnWhole) {
  Start(GetParam(),
        {WriteFile("wide.BDT",
                   Job({{"WWWWWWWW", "MMMMMMMM", "9999999.999", "-999999.999", "8888888.888"},
                        {"BOUNDARY", "MANHOLES", "3456032.166", "512165.550", "48.764"},
                        {"KZ1", "KZ", "3455906.468", "512358.066", "44.485"}}))});
  PointGridView* grid = Probe().pointGrid();
  ASSERT_TRUE(Probe().SelectCell(4, 3));  // away from the cell looked at
  QApplication::processEvents();
  // The cell's text runs from its left margin; the last pixels of the widest name must lie
  // inside its column, not under an ellipsis or the next column.
  const QImage image = grid->viewport()->grab().toImage();
  const QRect cell = grid->visualRect(grid->model()->index(0, 0));
  const int textWidth = QFontMetrics(grid->font()).horizontalAdvance("WWWWWWWW");
  EXPECT_LT(textWidth, cell.width());
  int inkAtTheEnd = 0;
  for (int x = cell.left() + textWidth - 6; x < cell.left() + textWidth + 3; ++x)
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      if (image.pixelColor(x, y).lightness() < 100) ++inkAtTheEnd;
  EXPECT_GT(inkAtTheEnd, 0);
  Keep(form->grab().toImage(), "table-" + EditionFileName(GetParam()) + "-after");

  // The table's own widths, as they were before they followed the font.
  const int before[kTableColumns] = {93, 93, 117, 128, 128};
  for (int c = 0; c < kTableColumns; ++c) grid->setColumnWidth(c, before[c]);
  QApplication::processEvents();
  Keep(form->grab().toImage(), "table-" + EditionFileName(GetParam()) + "-before");
}

VELTRAN_ALL_EDITIONS(WindowPictures);

}  // namespace

// The plot view with a full job of 1999 points: drawing it fitted and zoomed in (what a repaint
// costs), reading the points from the table, and a repaint of the window's plot after Open.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "app/main_window.h"
#include "app/plot_view.h"
#include "app/screen_fonts.h"
#include "app/ui_services.h"
#include "bench_ui.h"
#include "edition/edition_profile.h"
#include "job/job_line.h"
#include "job/point_table.h"
#include "text/numbers.h"

namespace {

// A site of 1999 points scattered over 600 x 400 m, as a job's lines.
std::vector<std::string> SiteLines() {
  std::vector<std::string> lines;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> east(512000, 512600), north(3456000, 3456400);
  for (int i = 1; i <= 1999; ++i)
    lines.push_back(MakeJobLine("P" + std::to_string(i), "CODE", Format000(north(random)),
                                Format000(east(random)), "45.500"));
  return lines;
}

const PointTable& SiteTable() {
  static const PointTable table = [] {
    PointTable t(2000);
    LinesToTable(SiteLines(), t, EditionProfileFor(EditionId::English));
    return t;
  }();
  return table;
}

// A plot view the size the window gives it, with the English table's font.
std::unique_ptr<PlotView> SitePlot() {
  auto view = std::make_unique<PlotView>();
  view->setFont(ScreenFont(ScreenFace::TimesNewRoman, 16));
  view->resize(600, 610);
  view->SetPoints(SiteTable());
  view->FitToPoints();
  view->SetSelectedRow(1000);
  return view;
}

void DrawLoop(benchmark::State& state, const PlotView& view) {
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    view.Paint(painter);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["points"] = static_cast<double>(view.Points().size());
}

// Every point in sight; most names would overlap and are left out.
void BM_PlotDraw1999PointsFitted(benchmark::State& state) {
  const std::unique_ptr<PlotView> view = SitePlot();
  DrawLoop(state, *view);
}
BENCHMARK(BM_PlotDraw1999PointsFitted)->Unit(benchmark::kMillisecond);

// Zoomed in four times about the middle: a quarter of the site, and many more names drawn.
void BM_PlotDraw1999PointsZoomed(benchmark::State& state) {
  const std::unique_ptr<PlotView> view = SitePlot();
  QWheelEvent wheel(QPointF(300, 305), QPointF(300, 305), QPoint(), QPoint(0, 912), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.get(), &wheel);
  DrawLoop(state, *view);
}
BENCHMARK(BM_PlotDraw1999PointsZoomed)->Unit(benchmark::kMillisecond);

// Reading the points and measuring their names again, as after every change of the table.
void BM_PlotReadTable1999Rows(benchmark::State& state) {
  PlotView view;
  view.resize(600, 610);
  for (auto _ : state) view.SetPoints(SiteTable());
}
BENCHMARK(BM_PlotReadTable1999Rows)->Unit(benchmark::kMillisecond);

// The window's plot view repainted on the screen (offscreen platform) with the job open.
void BM_PlotWindowRepaint1999Points(benchmark::State& state) {
  QTemporaryDir dir;
  BenchUi ui;
  ui.file = dir.filePath("site.BDT");
  {
    std::ofstream out(ui.file.toStdString(), std::ios::binary);
    for (const std::string& line : SiteLines()) out << line << "\r\n";
  }
  MainWindow form(EditionProfileFor(EditionId::Chinese), ui);
  form.show();
  form.OpenJob();
  PlotView* plot = form.findChild<PlotView*>();
  for (QAction* a : form.findChildren<QAction*>())
    if (a->isCheckable()) a->trigger();  // the plot view's item
  QApplication::processEvents();
  for (auto _ : state) plot->repaint();
  state.counters["points"] = static_cast<double>(plot->Points().size());
  state.counters["shown"] = form.InPlotView() ? 1 : 0;
}
BENCHMARK(BM_PlotWindowRepaint1999Points)->Unit(benchmark::kMillisecond);

}  // namespace

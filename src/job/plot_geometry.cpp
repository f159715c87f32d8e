#include "job/plot_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "text/bytes.h"
#include "text/numbers.h"

bool ReadPlotCoordinate(const std::string& text, double* value) {
  const std::string trimmed = TrimBytes(text);
  if (trimmed.empty()) return false;
  std::size_t consumed = 0;
  const double number = LeadingNumber(trimmed, &consumed);
  if (consumed != trimmed.size()) return false;
  if (std::none_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  if (!std::isfinite(number)) return false;
  *value = number;
  return true;
}

PlotPoints CollectPlotPoints(const PointTable& table) {
  PlotPoints result;
  for (int row = 1; row < table.RowCount(); ++row) {
    bool blank = true;
    for (int col = 0; col < kTableColumns && blank; ++col)
      blank = TrimBytes(table.Cell(col, row)).empty();
    if (blank) continue;
    PlotPoint point;
    point.Row = row;
    if (ReadPlotCoordinate(table.Cell(2, row), &point.N) &&
        ReadPlotCoordinate(table.Cell(3, row), &point.E))
      result.Points.push_back(point);
    else
      ++result.NotPlotted;
  }
  return result;
}

std::string PlotLabelText(const PointTable& table, int row, PlotLabel label) {
  int col = kNameColumn;
  switch (label) {
    case PlotLabel::Name: col = kNameColumn; break;
    case PlotLabel::Code: col = kCodeColumn; break;
    case PlotLabel::Height: col = kLastColumn; break;
  }
  return TrimBytes(table.Cell(col, row));
}

PlotLabel NextPlotLabel(PlotLabel label) {
  switch (label) {
    case PlotLabel::Name: return PlotLabel::Code;
    case PlotLabel::Code: return PlotLabel::Height;
    case PlotLabel::Height: break;
  }
  return PlotLabel::Name;
}

ScreenPoint ToScreen(const PlotViewport& view, double e, double n) {
  return {view.Width / 2.0 + (e - view.CentreE) * view.Scale,
          view.Height / 2.0 - (n - view.CentreN) * view.Scale};
}

WorldPoint ToWorld(const PlotViewport& view, double x, double y) {
  return {view.CentreE + (x - view.Width / 2.0) / view.Scale,
          view.CentreN - (y - view.Height / 2.0) / view.Scale};
}

namespace {

PlotViewport FitInside(const std::vector<PlotPoint>& points, int width, int height, int margin) {
  PlotViewport view;
  view.Width = width;
  view.Height = height;
  if (points.empty()) return view;
  double minE = points.front().E, maxE = minE, minN = points.front().N, maxN = minN;
  for (const PlotPoint& p : points) {
    minE = std::min(minE, p.E);
    maxE = std::max(maxE, p.E);
    minN = std::min(minN, p.N);
    maxN = std::max(maxN, p.N);
  }
  // Halves first: a box from -1e308 to 1e308 has no width a double can hold.
  view.CentreE = minE / 2 + maxE / 2;
  view.CentreN = minN / 2 + maxN / 2;
  const double halfE = maxE / 2 - minE / 2, halfN = maxN / 2 - minN / 2;
  // A side of the box that is 0 long (points in a row, or one point) sets no limit.
  const double usableWidth = std::max(1, width - 2 * margin);
  const double usableHeight = std::max(1, height - 2 * margin);
  double scale = std::numeric_limits<double>::infinity();
  if (halfE > 0) scale = std::min(scale, usableWidth / 2 / halfE);
  if (halfN > 0) scale = std::min(scale, usableHeight / 2 / halfN);
  if (std::isinf(scale)) scale = 1;
  // kMinPlotScale bounds zooming out, not the fit: a job file may hold a coordinate of eleven
  // digits, or one with an exponent, and every point must be in sight all the same.
  view.Scale = std::min(scale, kMaxPlotScale);
  return view;
}

}  // namespace

// Fitted into what the bands leave, then widened to the whole area: the centre moves by half a
// band, right for the right band and down for the bottom one.
PlotViewport FitView(const std::vector<PlotPoint>& points, int width, int height, int margin,
                     PlotReserve reserve) {
  const int right = std::clamp(reserve.Right, 0, std::max(0, width - 1));
  const int bottom = std::clamp(reserve.Bottom, 0, std::max(0, height - 1));
  PlotViewport view = FitInside(points, width - right, height - bottom, margin);
  view.Width = width;
  view.Height = height;
  PlotViewport shifted = view;
  shifted.CentreE += right / 2.0 / view.Scale;
  shifted.CentreN -= bottom / 2.0 / view.Scale;
  // At the end of the doubles the shift cannot be held: the points stay centred in the whole.
  for (const PlotPoint& p : points) {
    const ScreenPoint s = ToScreen(shifted, p.E, p.N);
    if (!std::isfinite(s.X) || !std::isfinite(s.Y)) return view;
  }
  return shifted;
}

// The bar's line lies kScaleBarInset above the bottom edge, 2 pixels thick; its ticks rise 5
// pixels and the text's baseline is 6 above the line.
double ScaleBarTextLeft(double barPixels, double textWidth) {
  return kScaleBarInset + std::max(0.0, (barPixels - textWidth) / 2);
}

LabelBox ScaleBarBox(int height, double barPixels, double textWidth, double textHeight) {
  const double x0 = kScaleBarInset, y = height - kScaleBarInset;
  const double textLeft = ScaleBarTextLeft(barPixels, textWidth);
  LabelBox box;
  box.X = std::min(x0, textLeft) - 1;
  box.Y = y - 6 - textHeight;
  box.Width = std::max(x0 + barPixels, textLeft + textWidth) + 1 - box.X;
  box.Height = y + 2 - box.Y;
  return box;
}

int ScaleBarBand(double textHeight) {
  return static_cast<int>(std::ceil(kScaleBarInset + 6 + textHeight)) + 2;
}

PlotViewport ZoomAbout(const PlotViewport& view, double factor, double x, double y) {
  const WorldPoint fixed = ToWorld(view, x, y);
  PlotViewport zoomed = view;
  // A view fitted to a vast job may lie below kMinPlotScale already; zooming out leaves it.
  zoomed.Scale =
      std::clamp(view.Scale * factor, std::min(kMinPlotScale, view.Scale), kMaxPlotScale);
  // The centre moves so that `fixed` lands on (x, y) again.
  zoomed.CentreE = fixed.E - (x - view.Width / 2.0) / zoomed.Scale;
  zoomed.CentreN = fixed.N + (y - view.Height / 2.0) / zoomed.Scale;
  // Near the end of the doubles the sums overflow: the view stays as it was.
  if (!std::isfinite(zoomed.CentreE) || !std::isfinite(zoomed.CentreN)) return view;
  return zoomed;
}

PlotViewport PanBy(const PlotViewport& view, double dx, double dy) {
  PlotViewport moved = view;
  moved.CentreE -= dx / view.Scale;
  moved.CentreN += dy / view.Scale;
  if (!std::isfinite(moved.CentreE)) moved.CentreE = view.CentreE;
  if (!std::isfinite(moved.CentreN)) moved.CentreN = view.CentreN;
  return moved;
}

ScaleBar RoundScaleBar(double scale, double maxPixels) {
  ScaleBar bar;
  if (!(scale > 0) || !(maxPixels > 0)) return bar;
  const double longest = maxPixels / scale;  // metres
  const double power = std::pow(10.0, std::floor(std::log10(longest)));
  // Rounding in log10 can leave `power` a hair above `longest`; step down then.
  double metres = 0;
  for (double base : {power * 10, power, power / 10})
    for (double step : {5.0, 2.0, 1.0})
      if (metres == 0 && step * base <= longest * (1 + 1e-12)) metres = step * base;
  bar.Metres = metres;
  bar.Pixels = metres * scale;
  bar.Text = FloatToStr(metres) + " m";
  return bar;
}

namespace {

bool Overlap(const LabelBox& a, const LabelBox& b) {
  return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

}  // namespace

std::vector<bool> PlaceLabels(const std::vector<LabelBox>& boxes, std::size_t placed) {
  std::vector<bool> shown(boxes.size(), false);
  if (boxes.empty()) return shown;
  // The shown boxes are filed in a grid of cells about one box large, so a box is compared with
  // its neighbours only: a full job takes linear time, not quadratic.
  double cellWidth = 1, cellHeight = 1;
  for (const LabelBox& b : boxes) {
    cellWidth = std::max(cellWidth, b.Width);
    cellHeight = std::max(cellHeight, b.Height);
  }
  std::unordered_map<std::int64_t, std::vector<std::size_t>> cells;
  auto cellOf = [](double v, double size) {
    return static_cast<std::int64_t>(std::floor(std::clamp(v / size, -1e9, 1e9)));
  };
  auto key = [](std::int64_t cx, std::int64_t cy) { return cx * 4000000007LL + cy; };
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const LabelBox& b = boxes[i];
    const std::int64_t x0 = cellOf(b.X, cellWidth), x1 = cellOf(b.X + b.Width, cellWidth);
    const std::int64_t y0 = cellOf(b.Y, cellHeight), y1 = cellOf(b.Y + b.Height, cellHeight);
    bool free = true;
    for (std::int64_t cx = x0; cx <= x1 && free && i >= placed; ++cx)
      for (std::int64_t cy = y0; cy <= y1 && free; ++cy) {
        auto it = cells.find(key(cx, cy));
        if (it == cells.end()) continue;
        for (std::size_t other : it->second)
          if (Overlap(b, boxes[other])) {
            free = false;
            break;
          }
      }
    if (!free) continue;
    shown[i] = true;
    for (std::int64_t cx = x0; cx <= x1; ++cx)
      for (std::int64_t cy = y0; cy <= y1; ++cy) cells[key(cx, cy)].push_back(i);
  }
  return shown;
}

int PointAt(const PlotViewport& view, const std::vector<PlotPoint>& points, double x, double y,
            double radius) {
  int best = -1;
  double bestDistance = radius * radius;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ScreenPoint s = ToScreen(view, points[i].E, points[i].N);
    const double d = (s.X - x) * (s.X - x) + (s.Y - y) * (s.Y - y);
    if (d < bestDistance || (best < 0 && d <= bestDistance)) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

// The plot view's geometry without a screen: which rows of the point table can be plotted, the
// view that fits them (E to the right, N up, one scale for both axes), world <-> screen, zoom
// about a point and panning, the scale bar's round length, which names can be shown without
// overlapping, and which point a click hits. Screen coordinates are pixels, y growing downwards.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "job/point_table.h"

// A row of the table with coordinates that are numbers.
struct PlotPoint {
  int Row = 0;  // the table's row (records are 1 and up)
  double E = 0;
  double N = 0;
};

struct PlotPoints {
  std::vector<PlotPoint> Points;  // in table order
  int NotPlotted = 0;             // rows holding something, but no number in N or E
};

// A coordinate a plot can use: the whole text (blanks around it aside) is one decimal number with
// at least one digit, as the strtod rule reads it. A lone sign or point, which leaving a cell
// takes for 0, is not a coordinate here: nobody measured a point there.
[[nodiscard]] bool ReadPlotCoordinate(const std::string& text, double* value);

// Rows 1 .. RowCount-1: a row whose cells are all blank is no record and is skipped; a record
// whose N or E is not a coordinate is counted in NotPlotted. Z plays no part in a plan.
PlotPoints CollectPlotPoints(const PointTable& table);

// What stands beside each point: its name, its feature code or its height (Z).
enum class PlotLabel { Name, Code, Height };
// The label of a row (GBK, blanks around it dropped); "" where the cell is empty.
std::string PlotLabelText(const PointTable& table, int row, PlotLabel label);
// The label the L key turns to: name, code, height, and name again.
PlotLabel NextPlotLabel(PlotLabel label);

// What the screen shows: the world point at the centre of a Width x Height area, and the scale.
struct PlotViewport {
  double CentreE = 0;
  double CentreN = 0;
  double Scale = 1;  // pixels per metre, on both axes
  int Width = 0;
  int Height = 0;
};

struct ScreenPoint {
  double X = 0;
  double Y = 0;
};
struct WorldPoint {
  double E = 0;
  double N = 0;
};

ScreenPoint ToScreen(const PlotViewport& view, double e, double n);
WorldPoint ToWorld(const PlotViewport& view, double x, double y);

// The scales zooming may reach: far enough either way for any surveyed area, near enough to 1
// to keep the arithmetic exact to well below a millimetre. A fit goes below kMinPlotScale when
// the job's points lie that far apart.
constexpr double kMinPlotScale = 1e-6;
constexpr double kMaxPlotScale = 1e5;

// Room a fit keeps free of points, besides its margin: a band at the right (for the labels
// beside the points) and one along the bottom (for the scale bar).
struct PlotReserve {
  int Right = 0;
  int Bottom = 0;
};

// The view that shows every point inside the area less `margin` pixels on each side and less the
// reserved bands, with the largest scale that does (at most kMaxPlotScale). The points' box is
// centred in what is left. One point alone (or several in one place) is shown at 1 pixel per
// metre; no point at all shows the origin there.
PlotViewport FitView(const std::vector<PlotPoint>& points, int width, int height, int margin,
                     PlotReserve reserve = {});

// Zoom by `factor` (> 1 nearer) keeping the world point under (x, y) where it is on the screen;
// the scale stays within kMinPlotScale .. kMaxPlotScale, or at a fit's scale below them.
PlotViewport ZoomAbout(const PlotViewport& view, double factor, double x, double y);

// Moves the picture by (dx, dy) pixels, as dragging it does.
PlotViewport PanBy(const PlotViewport& view, double dx, double dy);

// The scale bar: the longest round length (1, 2 or 5 times a power of ten metres) that is at
// most `maxPixels` long on the screen, its length in pixels and its text ("50 m", "0.2 m").
struct ScaleBar {
  double Metres = 0;
  double Pixels = 0;
  std::string Text;
};
ScaleBar RoundScaleBar(double scale, double maxPixels);

// A name's box on the screen.
struct LabelBox {
  double X = 0;  // left
  double Y = 0;  // top
  double Width = 0;
  double Height = 0;
};

// The scale bar stands bottom left, kScaleBarInset pixels in from the edges, its text (`textWidth`
// by `textHeight` pixels) centred above it. Its box holds the bar, its end ticks and its text.
constexpr double kScaleBarInset = 12;
// A text wider than the bar starts where the bar starts, so that it never leaves the screen.
LabelBox ScaleBarBox(int height, double barPixels, double textWidth, double textHeight);
double ScaleBarTextLeft(double barPixels, double textWidth);
// The band along the bottom that holds the scale bar's box whatever its length: what a fit
// reserves for it.
int ScaleBarBand(double textHeight);

// Which boxes are shown: taken in the order given, a box is shown when it overlaps no box shown
// before it (boxes that only touch do not overlap). Put the box that must win first. The first
// `placed` boxes are shown whatever they overlap (the points' dots, which no name may cover even
// where two dots overlap each other).
std::vector<bool> PlaceLabels(const std::vector<LabelBox>& boxes, std::size_t placed = 0);

// The index in `points` of the point nearest to (x, y) on the screen and at most `radius` pixels
// away from it, or -1. Of points equally near, the first in the list.
int PointAt(const PlotViewport& view, const std::vector<PlotPoint>& points, double x, double y,
            double radius);

// The plot view's geometry: which rows are plotted, fitting, world <-> screen, zoom and pan, the
// scale bar, names that would overlap, clicks on points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "job/plot_geometry.h"

namespace {

TEST(PlotCoordinate, OnlyAWholeNumberWithADigitIsACoordinate) {
  struct Case {
    const char* text;
    bool number;
    double value;
  };
  const Case cases[] = {
      {"3456120.25", true, 3456120.25},
      {"  -12.5 ", true, -12.5},
      {".5", true, 0.5},
      {"7.", true, 7},
      {"1E3", true, 1000},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},  // leaving a cell takes these for 0; nobody measured a point there
      {".", false, 0},
      {"-.", false, 0},
      {"12.5x", false, 0},
      {"1 2", false, 0},
      {"abc", false, 0},
      {"0x10", false, 0},
      {"1E999", false, 0},  // not finite
  };
  for (const Case& c : cases) {
    double value = -99;
    EXPECT_EQ(ReadPlotCoordinate(c.text, &value), c.number) << '"' << c.text << '"';
    if (c.number) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
}

TEST(PlotPoints, RecordsWithoutNumbersInNOrEAreCountedNotPlotted) {
  PointTable t(10);
  auto row = [&](int r, const char* name, const char* n, const char* e, const char* z) {
    t.SetCell(0, r, name);
    t.SetCell(2, r, n);
    t.SetCell(3, r, e);
    t.SetCell(4, r, z);
  };
  row(1, "A", "100", "200", "5");
  row(2, "B", "abc", "200", "5");   // N not a number
  row(3, "", "", "", "");           // blank row: no record
  row(4, "C", "101", "", "");       // E missing
  row(5, "D", "102", "201", "zz");  // Z plays no part
  row(6, "", "103", "202", "");     // no name, still a point
  t.SetCell(1, 7, "CODEONLY");      // a record with nothing to plot
  row(8, "  ", " ", "", "");        // blanks only: no record

  const PlotPoints p = CollectPlotPoints(t);
  ASSERT_EQ(p.Points.size(), 3u);
  EXPECT_EQ(p.Points[0].Row, 1);
  EXPECT_DOUBLE_EQ(p.Points[0].N, 100);
  EXPECT_DOUBLE_EQ(p.Points[0].E, 200);
  EXPECT_EQ(p.Points[1].Row, 5);
  EXPECT_EQ(p.Points[2].Row, 6);
  EXPECT_EQ(p.NotPlotted, 3);  // rows 2, 4, 7
}

TEST(PlotViewport, FitShowsEveryPointInsideTheMarginsWithOneScaleAndNUp) {
  // 200 m east-west and 50 m north-south in a 420 x 320 area with 10 px margins: east-west
  // limits the scale to 400 / 200 = 2 px/m.
  const std::vector<PlotPoint> points = {
      {1, 1000, 5000}, {2, 1200, 5050}, {3, 1100, 5025}};  // Row, E, N
  const PlotViewport v = FitView(points, 420, 320, 10);
  EXPECT_DOUBLE_EQ(v.Scale, 2);
  EXPECT_DOUBLE_EQ(v.CentreE, 1100);
  EXPECT_DOUBLE_EQ(v.CentreN, 5025);
  const ScreenPoint west = ToScreen(v, 1000, 5000);
  const ScreenPoint east = ToScreen(v, 1200, 5050);
  EXPECT_DOUBLE_EQ(west.X, 10);
  EXPECT_DOUBLE_EQ(east.X, 410);
  // N up: the northern point is higher; 50 m are 100 px on the same scale, centred vertically.
  EXPECT_DOUBLE_EQ(west.Y, 210);
  EXPECT_DOUBLE_EQ(east.Y, 110);

  // A tall job is limited by its height instead.
  const PlotViewport tall = FitView({{1, 0, 0}, {2, 10, 300}}, 420, 320, 10);
  EXPECT_DOUBLE_EQ(tall.Scale, 1);
}

TEST(PlotViewport, FitOfDegenerateJobs) {
  const PlotViewport none = FitView({}, 300, 200, 10);
  EXPECT_DOUBLE_EQ(none.Scale, 1);
  EXPECT_DOUBLE_EQ(none.CentreE, 0);

  const PlotViewport one = FitView({{1, 500, 600}, {2, 500, 600}}, 300, 200, 10);
  EXPECT_DOUBLE_EQ(one.Scale, 1);
  EXPECT_DOUBLE_EQ(ToScreen(one, 500, 600).X, 150);
  EXPECT_DOUBLE_EQ(ToScreen(one, 500, 600).Y, 100);

  // Points on one north-south line: the height alone sets the scale.
  const PlotViewport line = FitView({{1, 7, 0}, {2, 7, 90}}, 300, 200, 10);
  EXPECT_DOUBLE_EQ(line.Scale, 2);

  // An area smaller than its margins still gives a usable view.
  const PlotViewport tiny = FitView({{1, 0, 0}, {2, 100, 100}}, 10, 10, 20);
  EXPECT_GT(tiny.Scale, 0);
}

// A job file may hold any 11-character number, however far out: the fit shows every point
// still, and zooming out from such a view never moves in.
TEST(PlotViewport, FitOfJobsOfAnyExtent) {
  struct Case {
    double low, high;
  };
  for (const Case c : {Case{-9999999.99, 99999999.99}, Case{-9999999999, 99999999999},
                       Case{-1e300, 1e300}, Case{-1.7e308, 1.7e308}, Case{0, 1.7e308}}) {
    SCOPED_TRACE(c.high);
    const std::vector<PlotPoint> points = {{1, c.low, c.low}, {2, c.high, c.high}, {3, 0, 0}};
    const PlotViewport v = FitView(points, 600, 400, 20);
    ASSERT_GT(v.Scale, 0);
    for (const PlotPoint& p : points) {
      const ScreenPoint s = ToScreen(v, p.E, p.N);
      EXPECT_GE(s.X, 20 - 1e-6);
      EXPECT_LE(s.X, 580 + 1e-6);
      EXPECT_GE(s.Y, 20 - 1e-6);
      EXPECT_LE(s.Y, 380 + 1e-6);
    }
    const PlotViewport out = ZoomAbout(v, 1 / 1.2, 300, 200);
    EXPECT_LE(out.Scale, v.Scale);
    EXPECT_TRUE(std::isfinite(out.CentreE) && std::isfinite(out.CentreN));
    // Dragging far keeps a view that can still be drawn and fitted again.
    const PlotViewport dragged = PanBy(PanBy(v, -1e6, 1e6), -1e6, 1e6);
    EXPECT_TRUE(std::isfinite(dragged.CentreE) && std::isfinite(dragged.CentreN));
  }
}

TEST(PlotViewport, ScreenAndWorldAreInverse) {
  PlotViewport v{2500.5, -300.25, 3.5, 640, 480};
  const ScreenPoint s = ToScreen(v, 2510.5, -310.25);
  EXPECT_DOUBLE_EQ(s.X, 320 + 35);
  EXPECT_DOUBLE_EQ(s.Y, 240 + 35);
  const WorldPoint w = ToWorld(v, s.X, s.Y);
  EXPECT_NEAR(w.E, 2510.5, 1e-9);
  EXPECT_NEAR(w.N, -310.25, 1e-9);
}

TEST(PlotViewport, ZoomKeepsThePointUnderTheCursor) {
  const PlotViewport v{100, 200, 2, 400, 300};
  struct Case {
    double factor, x, y;
  };
  for (const Case c : {Case{2, 50, 70}, Case{0.5, 390, 10}, Case{1.25, 200, 150}}) {
    const WorldPoint before = ToWorld(v, c.x, c.y);
    const PlotViewport z = ZoomAbout(v, c.factor, c.x, c.y);
    EXPECT_DOUBLE_EQ(z.Scale, 2 * c.factor);
    const ScreenPoint after = ToScreen(z, before.E, before.N);
    EXPECT_NEAR(after.X, c.x, 1e-9);
    EXPECT_NEAR(after.Y, c.y, 1e-9);
  }
  // The scale stops at its limits, and the cursor's point still stays put.
  const PlotViewport far = ZoomAbout(v, 1e12, 10, 20);
  EXPECT_DOUBLE_EQ(far.Scale, kMaxPlotScale);
  const WorldPoint under = ToWorld(v, 10, 20);
  EXPECT_NEAR(ToScreen(far, under.E, under.N).X, 10, 1e-6);
  EXPECT_DOUBLE_EQ(ZoomAbout(v, 1e-12, 10, 20).Scale, kMinPlotScale);
}

TEST(PlotViewport, DraggingMovesThePictureWithTheMouse) {
  const PlotViewport v{100, 200, 4, 400, 300};
  const PlotViewport moved = PanBy(v, 40, -20);  // right and up
  const ScreenPoint before = ToScreen(v, 103, 201);
  const ScreenPoint after = ToScreen(moved, 103, 201);
  EXPECT_DOUBLE_EQ(after.X, before.X + 40);
  EXPECT_DOUBLE_EQ(after.Y, before.Y - 20);
}

// Bands reserved by a fit, worked by hand: (0,0) and (100,100) in 500 x 300 with 24 px margins,
// 60 px at the right and 40 px along the bottom. What is left is 392 x 212 px, so the height sets
// the scale, 2.12 px/m; the box of 212 x 212 px is centred in x 24..416 and y 24..236.
TEST(PlotViewport, FitCentresThePointsInWhatTheBandsLeave) {
  const PlotViewport v = FitView({{1, 0, 0}, {2, 100, 100}}, 500, 300, 24, PlotReserve{60, 40});
  EXPECT_DOUBLE_EQ(v.Scale, 2.12);
  EXPECT_EQ(v.Width, 500);
  EXPECT_EQ(v.Height, 300);
  EXPECT_NEAR(ToScreen(v, 0, 0).X, 114, 1e-9);
  EXPECT_NEAR(ToScreen(v, 0, 0).Y, 236, 1e-9);
  EXPECT_NEAR(ToScreen(v, 100, 100).X, 326, 1e-9);
  EXPECT_NEAR(ToScreen(v, 100, 100).Y, 24, 1e-9);
}

// Whatever the points, none lands in a reserved band, and so none under the scale bar, whose box
// lies in the bottom band at every length the bar can take.
TEST(PlotViewport, FitKeepsEveryPointOutOfTheBandsAndTheScaleBar) {
  struct Case {
    const char* name;
    std::vector<PlotPoint> points;
  };
  const std::vector<Case> cases = {
      {"bottomLeftCorner", {{1, 0, 0}, {2, 0.5, 0.2}, {3, 1, 0}, {4, 0, 1}, {5, 100, 80}}},
      {"wideAlongTheBottom", {{1, 0, 0}, {2, 400, 0}, {3, 800, 1}}},
      {"tall", {{1, 10, 0}, {2, 11, 900}, {3, 10, 1}}},
      {"onePoint", {{1, 5000, 3000}}},
      {"cornersOfASquare", {{1, 0, 0}, {2, 0, 50}, {3, 50, 0}, {4, 50, 50}}},
      {"farApart", {{1, -9999999.99, -999999.99}, {2, 99999999.99, 9999999.99}}},
  };
  const int width = 520, height = 330, margin = 24;
  const double textHeight = 15;
  const PlotReserve reserve{70, ScaleBarBand(textHeight)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlotViewport v = FitView(c.points, width, height, margin, reserve);
    for (const PlotPoint& p : c.points) {
      const ScreenPoint s = ToScreen(v, p.E, p.N);
      EXPECT_GE(s.X, margin - 1e-6);
      EXPECT_LE(s.X, width - reserve.Right - margin + 1e-6);
      EXPECT_GE(s.Y, margin - 1e-6);
      EXPECT_LE(s.Y, height - reserve.Bottom - margin + 1e-6);
      for (double bar : {1.0, 40.0, 150.0}) {
        const LabelBox box = ScaleBarBox(height, bar, 60, textHeight);
        EXPECT_FALSE(s.X >= box.X && s.X <= box.X + box.Width && s.Y >= box.Y &&
                     s.Y <= box.Y + box.Height)
            << "row " << p.Row << " under a bar of " << bar << " px";
      }
    }
  }
  // The box itself: bottom left, inside the band, wide enough for its text, which starts with
  // the bar where it is the wider.
  for (double bar : {1.0, 40.0, 150.0}) {
    const LabelBox box = ScaleBarBox(height, bar, 60, textHeight);
    EXPECT_GE(box.Y, height - ScaleBarBand(textHeight));
    EXPECT_LE(box.Y + box.Height, height);
    EXPECT_GE(box.X, 0);
    EXPECT_GE(box.Width, std::max(bar, 60.0));
  }
}

TEST(PlotLabels, ANameACodeOrAHeightStandsBesideThePoint) {
  PointTable t(4);
  t.SetCell(0, 1, " P1 ");
  t.SetCell(1, 1, "WALL    ");
  t.SetCell(2, 1, "100");
  t.SetCell(3, 1, "200");
  t.SetCell(4, 1, " 12.5");
  t.SetCell(0, 2, "P2");
  t.SetCell(2, 2, "100");
  t.SetCell(3, 2, "210");
  struct Case {
    int row;
    PlotLabel label;
    std::string text;
  };
  for (const Case& c : {Case{1, PlotLabel::Name, "P1"}, Case{1, PlotLabel::Code, "WALL"},
                        Case{1, PlotLabel::Height, "12.5"}, Case{2, PlotLabel::Code, ""},
                        Case{2, PlotLabel::Height, ""}})
    EXPECT_EQ(PlotLabelText(t, c.row, c.label), c.text) << c.row << " " << int(c.label);
  // L turns name, code, height and back to name.
  EXPECT_EQ(NextPlotLabel(PlotLabel::Name), PlotLabel::Code);
  EXPECT_EQ(NextPlotLabel(PlotLabel::Code), PlotLabel::Height);
  EXPECT_EQ(NextPlotLabel(PlotLabel::Height), PlotLabel::Name);
}

TEST(ScaleBar, TheLongestRoundLengthThatFits) {
  struct Case {
    double scale, maxPixels, metres;
    const char* text;
  };
  const Case cases[] = {
      {1.7, 100, 50, "50 m"},        // 58.8 m would fit
      {1, 100, 100, "100 m"},        // exactly 100 m
      {0.013, 100, 5000, "5000 m"},  // 7692 m
      {250, 100, 0.2, "0.2 m"},      // 0.4 m
      {4, 100, 20, "20 m"},          // 25 m
      {0.0000125, 120, 5000000, "5000000 m"},
  };
  for (const Case& c : cases) {
    const ScaleBar bar = RoundScaleBar(c.scale, c.maxPixels);
    EXPECT_DOUBLE_EQ(bar.Metres, c.metres) << c.scale;
    EXPECT_NEAR(bar.Pixels, c.metres * c.scale, 1e-9);
    EXPECT_LE(bar.Pixels, c.maxPixels + 1e-9);
    EXPECT_EQ(bar.Text, c.text);
  }
}

TEST(PlotLabels, ABoxThatWouldOverlapOneShownBeforeIsHidden) {
  const std::vector<LabelBox> boxes = {
      {0, 0, 50, 10},     // shown
      {40, 5, 50, 10},    // overlaps the first
      {50, 0, 30, 10},    // only touches the first: shown
      {0, 10, 50, 10},    // right below the first, touching: shown
      {60, 8, 10, 10},    // overlaps the third
      {500, 500, 5, 5},   // far away
      {-30, -5, 31, 10},  // one pixel over the first's left edge
  };
  EXPECT_EQ(PlaceLabels(boxes), (std::vector<bool>{true, false, true, true, false, true, false}));
  // The order decides: the box given first wins.
  EXPECT_EQ(PlaceLabels({boxes[1], boxes[0]}), (std::vector<bool>{true, false}));
}

// The points' dots come first and stand whatever they overlap, so no name covers any of them:
// of two dots close together, the second still keeps the first one's name away.
TEST(PlotLabels, BoxesPlacedBeforehandStandAndKeepEveryNameOff) {
  const std::vector<LabelBox> boxes = {
      {97.5, 97.5, 5, 5},   // dot A at (100, 100)
      {101.5, 97.5, 5, 5},  // dot B at (104, 100), overlapping A's
      {105, 93, 40, 14},    // A's name: clear of A's dot, over B's
      {109, 93, 40, 14},    // B's name
      {300, 300, 5, 5},     // a name far away
  };
  EXPECT_EQ(PlaceLabels(boxes, 2), (std::vector<bool>{true, true, false, true, true}));
  EXPECT_EQ(PlaceLabels(boxes, 0), (std::vector<bool>{true, false, true, false, true}));
}

TEST(PlotLabels, ACrowdedGridKeepsEveryOtherName) {
  // Boxes 40 px wide every 30 px along a row: each overlaps its neighbours, so every second one
  // is shown. Many rows check the grid of cells against a plain comparison of all pairs.
  std::vector<LabelBox> boxes;
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c < 50; ++c) boxes.push_back({c * 30.0 - 700, r * 12.0 - 200, 40, 12});
  const std::vector<bool> shown = PlaceLabels(boxes);
  for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(shown[i], i % 50 % 2 == 0) << i;
}

TEST(PlotClick, TheNearestPointWithinTheRadius) {
  const PlotViewport v{0, 0, 1, 200, 200};  // world (0,0) at screen (100,100)
  const std::vector<PlotPoint> points = {{1, 0, 0}, {2, 10, 0}, {3, 10, 0}, {4, -50, 50}};
  EXPECT_EQ(PointAt(v, points, 101, 100, 5), 0);
  EXPECT_EQ(PointAt(v, points, 108, 101, 5), 1);  // rows 2 and 3 in one place: the first
  EXPECT_EQ(PointAt(v, points, 105, 100, 5), 0);  // as near to both: the first in the list
  EXPECT_EQ(PointAt(v, points, 53, 46, 5), 3);
  EXPECT_EQ(PointAt(v, points, 130, 130, 5), -1);
  EXPECT_EQ(PointAt(v, {}, 100, 100, 5), -1);
}

}  // namespace

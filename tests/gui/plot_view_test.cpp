// The plot view through the window: shown from its menu item and tool button, fitted to the job
// with E to the right and N up on one scale, selection shared with the table both ways, records
// without numbers left out and counted, zoom and drag, and how it lives with the other views.
#include <cmath>
#include <tuple>
#include <vector>

#include <QComboBox>
#include <QMenu>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QWheelEvent>

#include "app/plot_view.h"
#include "job/window_texts.h"
#include "window_fixture.h"

namespace {

// A small traverse: rows 1-5, E from 1000 to 1300 and N from 5000 to 5120.
std::string Traverse() {
  std::string bytes;
  for (const auto& [name, n, e] :
       {std::tuple{"ST1", "5000.000", "1000.000"}, std::tuple{"ST2", "5120.000", "1100.000"},
        std::tuple{"P3", "5060.000", "1300.000"}, std::tuple{"P4", "5010.500", "1210.250"},
        std::tuple{"P5", "5100.000", "1005.000"}})
    bytes += MakeJobLine(name, "", n, e, "10.0") + "\r\n";
  return bytes;
}

class PlotWindow : public EditionWindowTest {
 protected:
  // Opens `bytes` as a job and shows it as the plot.
  void OpenAndPlot(const std::string& bytes) {
    OpenThroughMenu(WriteFile("plot.BDT", bytes));
    Probe().plotAction()->trigger();
    QApplication::processEvents();
  }
  PlotView* Plot() const { return Probe().plotView(); }
  QPoint ScreenOf(const PlotPoint& p) const {
    const ScreenPoint s = ToScreen(Plot()->Viewport(), p.E, p.N);
    return QPoint(static_cast<int>(std::lround(s.X)), static_cast<int>(std::lround(s.Y)));
  }
  const PlotPoint& PointOfRow(int row) const {
    for (const PlotPoint& p : Plot()->Points())
      if (p.Row == row) return p;
    ADD_FAILURE() << "row " << row << " is not plotted";
    return Plot()->Points().front();
  }
};

TEST_P(PlotWindow, MenuItemAndToolButtonSwitchBetweenTableAndPlot) {
  Start(GetParam());
  QAction* action = Probe().plotAction();
  QToolButton* button = Probe().plotButton();
  ASSERT_NE(action, nullptr);
  ASSERT_NE(button, nullptr);
  const bool chinese = GetParam() == EditionId::Chinese;
  EXPECT_EQ(PlainCaption(action->text()),
            chinese ? QString::fromUtf8("点 位 图") : QString("Plot"));
  EXPECT_TRUE(Probe().recordMenu()->actions().contains(action));
  EXPECT_EQ(button->toolTip(), chinese ? QString::fromUtf8("点位图") : QString("Plot"));
  EXPECT_EQ(button->statusTip(),
            chinese ? QString::fromUtf8("按坐标显示点位") : QString("Show the points on a plan"));
  EXPECT_FALSE(button->icon().pixmap(QSize(28, 28)).isNull());
  EXPECT_FALSE(button->icon().pixmap(QSize(28, 28), QIcon::Disabled).isNull());
  EXPECT_FALSE(form->InPlotView());

  action->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(form->InPlotView());
  EXPECT_TRUE(Probe().plotView()->isVisible());
  EXPECT_FALSE(Probe().pointGrid()->isVisible());
  EXPECT_TRUE(button->isChecked());
  EXPECT_FALSE(Probe().StatusBarIsSinglePanel());

  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(form->InPlotView());
  EXPECT_TRUE(Probe().pointGrid()->isVisible());
  EXPECT_FALSE(Probe().plotView()->isVisible());
  EXPECT_FALSE(action->isChecked());
}

TEST_P(PlotWindow, FitShowsEveryPointInsideOnOneScaleWithNUp) {
  Start(GetParam());
  OpenAndPlot(Traverse());
  ASSERT_EQ(Plot()->Points().size(), 5u);
  const QRect area = Plot()->rect();
  ASSERT_GT(area.width(), 300);
  for (const PlotPoint& p : Plot()->Points())
    EXPECT_TRUE(area.contains(ScreenOf(p))) << "row " << p.Row;

  const PlotViewport& v = Plot()->Viewport();
  const ScreenPoint st1 = ToScreen(v, 1000, 5000), st2 = ToScreen(v, 1100, 5120);
  const ScreenPoint p3 = ToScreen(v, 1300, 5060);
  // E to the right, N up.
  EXPECT_LT(st1.X, st2.X);
  EXPECT_LT(st2.X, p3.X);
  EXPECT_GT(st1.Y, p3.Y);
  EXPECT_GT(p3.Y, st2.Y);
  // One scale: 100 m east are as many pixels as 100 m north.
  const double east = (st2.X - st1.X) / 100.0, north = (st1.Y - st2.Y) / 120.0;
  EXPECT_NEAR(east, north, 1e-9);
  // Fitted: the 300 m from ST1 to P3 take most of the width, or the 120 m most of the height.
  EXPECT_TRUE(p3.X - st1.X > 0.8 * area.width() || st1.Y - st2.Y > 0.8 * area.height());
}

TEST_P(PlotWindow, AClickOnAPointSelectsItsRowAndARowMarksItsPoint) {
  Start(GetParam());
  OpenAndPlot(Traverse());
  QTest::mouseClick(Plot(), Qt::LeftButton, Qt::NoModifier, ScreenOf(PointOfRow(4)) + QPoint(2, 1));
  EXPECT_EQ(Probe().CurrentRow(), 4);
  EXPECT_EQ(Panel(2).toStdString(), std::string(RowPrefix(Profile())) + "4");
  EXPECT_EQ(Plot()->SelectedRow(), 4);
  // The hint panel says which point it is and where (P4 has no code).
  EXPECT_TRUE(Panel(0).startsWith("P4  N 5010.500  E 1210.250  Z 10")) << Panel(0).toStdString();

  // A click away from every point changes nothing.
  QTest::mouseClick(Plot(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_EQ(Probe().CurrentRow(), 4);

  // Back in the table, row 4 is current; another row marks its point.
  Probe().plotAction()->trigger();
  EXPECT_EQ(Probe().CurrentRow(), 4);
  ASSERT_TRUE(Probe().SelectCell(0, 2));
  EXPECT_EQ(Plot()->SelectedRow(), 2);
  Probe().plotAction()->trigger();
  EXPECT_EQ(Plot()->SelectedRow(), 2);
  // Find in the plot view selects too.
  Probe().searchBox()->setText("p5");
  form->FindPoint();
  EXPECT_EQ(Plot()->SelectedRow(), 5);
  EXPECT_TRUE(Plot()->hasFocus());
}

TEST_P(PlotWindow, RecordsWithoutNumbersAreLeftOutAndCounted) {
  Start(GetParam());
  const bool chinese = GetParam() == EditionId::Chinese;
  OpenAndPlot(Job({{"A", "", "100.000", "200.000", "1.0"},
                   {"B", "", "abc", "210.000", "1.0"},
                   {"C", "", "120.000", "220.000", "1.0"},
                   {"D", "", "130.000", "x1", "1.0"},
                   {"E", "", "140.000", "240.000", "bad"}}));
  ASSERT_EQ(Plot()->Points().size(), 3u);  // A, C, E: Z plays no part
  EXPECT_EQ(Plot()->NotPlotted(), 2);
  EXPECT_EQ(Panel(0),
            chinese ? QString::fromUtf8("2 个点未绘出") : QString("2 points not plotted"));

  // A hint takes the panel while the mouse is on a button, and the note comes back after.
  QStatusTipEvent tip(Probe().saveButton()->statusTip());
  QApplication::sendEvent(Probe().saveButton(), &tip);
  EXPECT_EQ(Panel(0), Probe().saveButton()->statusTip());
  QStatusTipEvent none{QString()};
  QApplication::sendEvent(Probe().saveButton(), &none);
  EXPECT_EQ(Panel(0),
            chinese ? QString::fromUtf8("2 个点未绘出") : QString("2 points not plotted"));

  // Delete in the plot view empties the current row (B) and the count follows.
  ASSERT_TRUE(Probe().SelectCell(0, 2));
  ui.answers.push_back(UiServices::Answer::Yes);
  form->DeleteRecord();
  EXPECT_EQ(Plot()->NotPlotted(), 1);
  EXPECT_EQ(Panel(0), chinese ? QString::fromUtf8("1 个点未绘出") : QString("1 point not plotted"));

  // The table has no note.
  Probe().plotAction()->trigger();
  EXPECT_TRUE(Panel(0).isEmpty());
}

TEST_P(PlotWindow, TheWheelZoomsAboutTheCursorAndDraggingMovesThePicture) {
  Start(GetParam());
  OpenAndPlot(Traverse());
  const PlotViewport before = Plot()->Viewport();
  const QPointF cursor(70, 90);
  const WorldPoint under = ToWorld(before, cursor.x(), cursor.y());
  QWheelEvent wheel(cursor, Plot()->mapToGlobal(cursor), QPoint(), QPoint(0, 240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Plot(), &wheel);
  const PlotViewport zoomed = Plot()->Viewport();
  EXPECT_NEAR(zoomed.Scale, before.Scale * 1.44, 1e-9);  // two notches of a fifth each
  const ScreenPoint still = ToScreen(zoomed, under.E, under.N);
  EXPECT_NEAR(still.X, cursor.x(), 1e-6);
  EXPECT_NEAR(still.Y, cursor.y(), 1e-6);

  const QPoint st1 = ScreenOf(PointOfRow(1));
  QTest::mousePress(Plot(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  QMouseEvent move(QEvent::MouseMove, QPointF(130, 80), Plot()->mapToGlobal(QPointF(130, 80)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Plot(), &move);
  QTest::mouseRelease(Plot(), Qt::LeftButton, Qt::NoModifier, QPoint(130, 80));
  EXPECT_EQ(ScreenOf(PointOfRow(1)), st1 + QPoint(30, -20));
  EXPECT_EQ(Probe().CurrentRow(), 1);  // a drag is no click

  // A double click off the points shows them all again.
  QTest::mouseDClick(Plot(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  EXPECT_DOUBLE_EQ(Plot()->Viewport().Scale, before.Scale);
}

// Without a mouse: + and - zoom about the middle, an arrow moves the view a tenth of its size
// that way, Home shows every point again.
TEST_P(PlotWindow, TheKeysZoomAndMoveThePlot) {
  Start(GetParam());
  OpenAndPlot(Traverse());
  Plot()->setFocus();
  const PlotViewport before = Plot()->Viewport();
  const double midX = Plot()->width() / 2.0;
  const double midY = Plot()->height() / 2.0;
  const WorldPoint middle = ToWorld(before, midX, midY);
  QTest::keyClick(Plot(), Qt::Key_Plus);
  QTest::keyClick(Plot(), Qt::Key_Plus);
  EXPECT_NEAR(Plot()->Viewport().Scale, before.Scale * 1.44, 1e-9);
  const ScreenPoint still = ToScreen(Plot()->Viewport(), middle.E, middle.N);
  EXPECT_NEAR(still.X, midX, 1e-6);
  EXPECT_NEAR(still.Y, midY, 1e-6);
  QTest::keyClick(Plot(), Qt::Key_Minus);
  EXPECT_NEAR(Plot()->Viewport().Scale, before.Scale * 1.2, 1e-9);

  // The view goes right and up: what was a tenth of the width right of the middle is there now,
  // and what was a tenth of the height above it.
  const PlotViewport zoomed = Plot()->Viewport();
  const WorldPoint right = ToWorld(zoomed, midX + Plot()->width() / 10.0, midY);
  QTest::keyClick(Plot(), Qt::Key_Right);
  const ScreenPoint movedRight = ToScreen(Plot()->Viewport(), right.E, right.N);
  EXPECT_NEAR(movedRight.X, midX, 1e-6);
  const WorldPoint above = ToWorld(Plot()->Viewport(), midX, midY - Plot()->height() / 10.0);
  QTest::keyClick(Plot(), Qt::Key_Up);
  EXPECT_NEAR(ToScreen(Plot()->Viewport(), above.E, above.N).Y, midY, 1e-6);

  QTest::keyClick(Plot(), Qt::Key_Home);
  EXPECT_DOUBLE_EQ(Plot()->Viewport().Scale, before.Scale);
  EXPECT_DOUBLE_EQ(Plot()->Viewport().CentreE, before.CentreE);
  EXPECT_FALSE(form->Document().Modified);
}

// After a fit (Home) no point stands under the scale bar or the label list, whatever the job:
// points crowded into its south-west corner too, where the bar is drawn.
TEST_P(PlotWindow, NoPointStandsUnderTheScaleBarOrTheLabelListAfterAFit) {
  Start(GetParam());
  struct Case {
    const char* what;
    std::vector<std::tuple<const char*, const char*, const char*>> points;  // name, N, E
  };
  const std::vector<Case> cases = {
      {"southWestCorner",
       {{"A", "0.000", "0.000"},
        {"B", "0.100", "0.000"},
        {"C", "0.000", "0.100"},
        {"D", "0.050", "0.050"},
        {"E", "100.000", "100.000"}}},
      {"rowAlongTheSouth",
       {{"A", "0.000", "0.000"}, {"B", "0.000", "500.000"}, {"C", "1.000", "900.000"}}},
      {"cornersAndMiddle",
       {{"SW", "0.000", "0.000"},
        {"SE", "0.000", "80.000"},
        {"NW", "60.000", "0.000"},
        {"NE", "60.000", "80.000"},
        {"M", "30.000", "40.000"}}},
      {"onePoint", {{"ONE", "5000.000", "3000.000"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes;
    for (const auto& [name, n, e] : c.points) bytes += MakeJobLine(name, "", n, e, "1.0") + "\r\n";
    OpenThroughMenu(WriteFile(QString::fromLatin1(c.what) + ".BDT", bytes));
    if (!form->InPlotView()) Probe().plotAction()->trigger();
    QApplication::processEvents();
    Plot()->setFocus();
    QTest::keyClick(Plot(), Qt::Key_Plus);
    QTest::keyClick(Plot(), Qt::Key_Home);
    const QRectF bar = Plot()->ScaleBarRect();
    const QRectF list = Plot()->findChild<QComboBox*>("plotLabels")->geometry();
    ASSERT_EQ(Plot()->Points().size(), c.points.size());
    ASSERT_GT(bar.width(), 0);
    for (const PlotPoint& p : Plot()->Points()) {
      const ScreenPoint s = ToScreen(Plot()->Viewport(), p.E, p.N);
      const QPointF at(s.X, s.Y);
      EXPECT_TRUE(QRectF(Plot()->rect()).contains(at)) << "row " << p.Row;
      // The dot, not only its centre, stays clear.
      const QRectF dot(at.x() - 3, at.y() - 3, 6, 6);
      EXPECT_FALSE(bar.intersects(dot)) << "row " << p.Row << " under the scale bar";
      EXPECT_FALSE(list.intersects(dot)) << "row " << p.Row << " under the label list";
    }
  }
}

// Beside the points stand their names, codes or heights: L turns from one to the next, the small
// list shows and sets the same, and the choice stays when another job is opened.
TEST_P(PlotWindow, LabelsShowNamesCodesOrHeights) {
  Start(GetParam());
  OpenAndPlot(Traverse());
  auto* list = Plot()->findChild<QComboBox*>("plotLabels");
  ASSERT_NE(list, nullptr);
  const bool chinese = GetParam() == EditionId::Chinese;
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->itemText(0), chinese ? QString::fromUtf8("点名") : QString("Names"));
  EXPECT_EQ(list->itemText(1), chinese ? QString::fromUtf8("特征码") : QString("Codes"));
  EXPECT_EQ(list->itemText(2), chinese ? QString::fromUtf8("高程") : QString("Heights"));
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);  // the plot keeps its keys
  EXPECT_EQ(Plot()->Label(), PlotLabel::Name);
  EXPECT_EQ(list->currentIndex(), 0);

  Plot()->setFocus();
  const PlotLabel expected[] = {PlotLabel::Code, PlotLabel::Height, PlotLabel::Name};
  for (PlotLabel label : expected) {
    QTest::keyClick(Plot(), Qt::Key_L);
    EXPECT_EQ(Plot()->Label(), label);
    EXPECT_EQ(list->currentIndex(), static_cast<int>(label));
  }
  EXPECT_FALSE(form->Document().Modified);

  emit list->activated(2);
  EXPECT_EQ(Plot()->Label(), PlotLabel::Height);
  OpenThroughMenu(WriteFile("next.BDT", Traverse()));
  QApplication::processEvents();
  EXPECT_EQ(Plot()->Label(), PlotLabel::Height);
  EXPECT_EQ(list->currentIndex(), 2);
}

// Jobs at the edges: one point, all in one place, all on one line, and the farthest values the
// 11-character columns of a job file hold. Each point is in sight, and the wheel out from there
// loses none of them.
TEST_P(PlotWindow, EveryPointOfAnyJobIsInSightWhenShown) {
  Start(GetParam());
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> rows;
  };
  const Case cases[] = {
      {"one point", {{"A", "", "5000", "1000", "1"}}},
      {"one place", {{"A", "", "5", "7", "1"}, {"B", "", "5", "7", "1"}, {"C", "", "5", "7", "1"}}},
      {"one line",
       {{"A", "", "5", "-10", "1"}, {"B", "", "5", "30", "1"}, {"C", "", "5", "2", "1"}}},
      {"eight digits",
       {{"A", "", "-9999999.99", "99999999.99", "1"},
        {"B", "", "99999999.99", "-9999999.99", "1"},
        {"C", "", "0", "0", "1"}}},
      {"eleven digits",
       {{"A", "", "-9999999999", "99999999999", "1"},
        {"B", "", "99999999999", "-9999999999", "1"},
        {"C", "", "1.5", "2.5", "1"}}},
      {"exponents",
       {{"A", "", "-1.7E308", "1.7E308", "1"},
        {"B", "", "1.7E308", "-1.7E308", "1"},
        {"C", "", "0", "0", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The plot is fitted as it is shown (a zoomed view would stay over the next job).
    if (form->InPlotView()) Probe().plotAction()->trigger();
    OpenThroughMenu(WriteFile("edge.BDT", Job(c.rows)));
    Probe().plotAction()->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(form->InPlotView());
    ASSERT_EQ(Plot()->Points().size(), c.rows.size());
    for (int wheel = 0; wheel < 2; ++wheel) {
      for (const PlotPoint& p : Plot()->Points()) {
        // Compared as they are: a point the view cannot place at all (not a number) fails too.
        const ScreenPoint s = ToScreen(Plot()->Viewport(), p.E, p.N);
        const bool inSight =
            s.X >= 0 && s.X <= Plot()->width() && s.Y >= 0 && s.Y <= Plot()->height();
        EXPECT_TRUE(inSight) << "row " << p.Row << " wheel " << wheel << " at " << s.X << ", "
                             << s.Y;
      }
      QWheelEvent out(QPointF(40, 40), Plot()->mapToGlobal(QPointF(40, 40)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(Plot(), &out);
    }
  }
}

VELTRAN_ALL_EDITIONS(PlotWindow);

class PlotAndViews : public WindowTest {};

TEST_F(PlotAndViews, AListingHasNoPlotAndTheNextJobComesBackAsThePlot) {
  Start(EditionId::English);
  Probe().plotAction()->trigger();
  OpenThroughMenu(WriteFile("obs.TXT", "HA 90.0000\r\n"));
  EXPECT_TRUE(form->InListingView());
  EXPECT_FALSE(form->InPlotView());
  EXPECT_FALSE(Probe().plotView()->isVisible());
  EXPECT_FALSE(Probe().plotAction()->isEnabled());
  EXPECT_FALSE(Probe().plotButton()->isEnabled());
  EXPECT_TRUE(Panel(0).isEmpty());

  OpenThroughMenu(WriteFile("next.BDT", Traverse()));
  EXPECT_TRUE(form->InPlotView());
  EXPECT_TRUE(Probe().plotView()->isVisible());
  EXPECT_FALSE(Probe().pointGrid()->isVisible());
  EXPECT_EQ(Probe().plotView()->Points().size(), 5u);
  EXPECT_TRUE(Probe().plotAction()->isEnabled());
}

TEST_F(PlotAndViews, AZoomedViewStaysUnlessTheNextJobIsOutOfSight) {
  Start(EditionId::Chinese);
  OpenThroughMenu(WriteFile("a.BDT", Traverse()));
  Probe().plotAction()->trigger();
  PlotView* plot = Probe().plotView();
  QWheelEvent wheel(QPointF(50, 50), plot->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(plot, &wheel);
  // Row 3's point lies out of sight of the corner zoomed into: selecting it brings it to the
  // middle.
  ASSERT_TRUE(Probe().SelectCell(0, 3));
  EXPECT_DOUBLE_EQ(plot->Viewport().CentreE, 1300);
  EXPECT_DOUBLE_EQ(plot->Viewport().CentreN, 5060);
  const PlotViewport zoomed = plot->Viewport();

  // Delete changes the job but not the place the user zoomed to.
  ui.answers.push_back(UiServices::Answer::Yes);
  form->DeleteRecord();
  EXPECT_DOUBLE_EQ(plot->Viewport().Scale, zoomed.Scale);
  EXPECT_DOUBLE_EQ(plot->Viewport().CentreE, zoomed.CentreE);

  // A job 50 km away would show nothing there: it is fitted instead.
  ui.answers.push_back(UiServices::Answer::No);  // the deleted row's changes are not saved
  OpenThroughMenu(WriteFile("far.BDT", Job({{"F1", "", "55000.000", "60000.000", "1.0"},
                                            {"F2", "", "55100.000", "60200.000", "1.0"}})));
  ASSERT_EQ(plot->Points().size(), 2u);
  for (const PlotPoint& p : plot->Points()) {
    const ScreenPoint s = ToScreen(plot->Viewport(), p.E, p.N);
    EXPECT_TRUE(plot->rect().contains(QPoint(static_cast<int>(s.X), static_cast<int>(s.Y))));
  }
}

TEST_F(PlotAndViews, ACellThatFailsItsCheckKeepsTheTable) {
  Start(EditionId::English);
  TypeAt(2, 1, "20000000");
  Probe().plotAction()->trigger();
  EXPECT_EQ(Messages(), 1);  // the out-of-range message
  EXPECT_FALSE(form->InPlotView());
  EXPECT_FALSE(Probe().plotAction()->isChecked());
  EXPECT_FALSE(Probe().plotButton()->isChecked());
  EXPECT_TRUE(Probe().pointGrid()->isVisible());
  EXPECT_EQ(Probe().CurrentCol(), 2);
}

TEST_F(PlotAndViews, WhatIsTypedInTheTableIsPlotted) {
  Start(EditionId::English);
  TypeAt(0, 1, "K1");
  TypeAt(2, 1, "10");
  TypeAt(3, 1, "20");
  TypeAt(0, 2, "K2");
  Probe().plotAction()->trigger();
  ASSERT_EQ(Probe().plotView()->Points().size(), 1u);
  EXPECT_DOUBLE_EQ(Probe().plotView()->Points()[0].N, 10);
  EXPECT_DOUBLE_EQ(Probe().plotView()->Points()[0].E, 20);
  EXPECT_EQ(Probe().plotView()->NotPlotted(), 1);  // K2 has no coordinates yet
}

}  // namespace

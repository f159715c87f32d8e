// The plot view: the job's points on a plan, E to the right and N up on one scale, each named
// beside its point where the name overlaps no other. The wheel zooms about the cursor, dragging
// moves the picture, a double click shows every point again; a click on a point selects its row.
// The keys do the same without a mouse: + and - zoom about the middle, the arrows move the view
// by a tenth of its size, Home shows every point again. The scale bar stands bottom left in a band
// that a fit keeps free of points; beside the points stand their names, codes or heights, chosen
// with L or the small list at the bottom right.
// The arithmetic is the core's (job/plot_geometry.h); this widget only draws and takes the mouse.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include <QPoint>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "job/plot_geometry.h"

class QComboBox;
class QPainter;

class PlotView : public QWidget {
  Q_OBJECT
 public:
  explicit PlotView(QWidget* parent = nullptr);

  // Reads the points from the table again. A view that still follows the points (not zoomed or
  // dragged since it was fitted), or that would show none of them, is fitted to the new ones.
  void SetPoints(const PointTable& table);
  const std::vector<PlotPoint>& Points() const { return points_; }
  // Records that hold something but no number in N or E, so are not drawn.
  int NotPlotted() const { return notPlotted_; }

  const PlotViewport& Viewport() const { return view_; }
  // Shows every point and follows the points again (the first showing, a double click).
  void FitToPoints();

  // The table's current row; its point is drawn marked and its name always shown. A point out of
  // sight is brought to the middle.
  void SetSelectedRow(int row);
  int SelectedRow() const { return selectedRow_; }

  // Where a click on a point goes: the point's table row.
  void SetPointClicked(std::function<void(int row)> clicked) { clicked_ = std::move(clicked); }

  // What stands beside the points; a view that follows the points is fitted again, as the room
  // the labels take may change.
  void SetLabel(PlotLabel label);
  PlotLabel Label() const { return label_; }
  // The names of the three labels in the list (name, code, height) and its tool tip.
  void SetLabelTexts(const QStringList& choices, const QString& hint);

  // Where the scale bar is drawn at the present scale.
  QRectF ScaleBarRect() const;

  // Draws the plot as the screen shows it (the paint event, and the benchmark).
  void Paint(QPainter& painter) const;

  QSize sizeHint() const override { return {200, 200}; }
  QSize minimumSizeHint() const override { return {50, 50}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void MeasureNames();
  void Fit();
  // The band along the bottom kept for the scale bar and the label list.
  int BottomBand() const;
  void PlaceLabelChoice();
  int IndexOfRow(int row) const;

  std::vector<PlotPoint> points_;
  // Per label kind, per point, as shown.
  std::array<std::vector<QString>, 3> labels_;
  std::vector<int> nameWidths_;  // per point, the shown label's pixels in the widget's font
  PlotLabel label_ = PlotLabel::Name;
  QComboBox* labelChoice_ = nullptr;
  int notPlotted_ = 0;
  PlotViewport view_;
  bool followsPoints_ = true;  // fitted, and neither zoomed nor dragged since
  int selectedRow_ = 0;
  std::function<void(int)> clicked_;
  QPoint pressedAt_;
  QPoint lastDrag_;
  bool pressed_ = false;
  bool dragging_ = false;
};

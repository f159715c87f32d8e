/*
 * Draws the job's points as a plan with north up, and lets the user zoom, pan, pick a label kind
 * and click a point. SetPoints gathers the plotted points and, for every label kind, one text per
 * point in the same order. MeasureNames then keeps the pixel widths of the current kind's texts,
 * and Fit sizes view_ from them. The flag followsPoints_ says whether view_ is refitted on each
 * change of points, label or size; the wheel, keys, a drag and a recentring on selection clear it,
 * and Home or a double click away from any point set it again. Paint decides which names may stand
 * through PlaceLabels, and a click hands the point's table row to clicked_.
 */
#include "plot_view.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QWheelEvent>

#include "gbk_text.h"
#include "text/bytes.h"

namespace {

constexpr int kFitMargin = 24;       // pixels kept free around the points when fitting
constexpr double kMarkRadius = 2.5;  // a point's dot
constexpr double kClickRadius = 6;   // how near a click must come to a point
constexpr int kDragThreshold = 3;    // pixels the mouse moves before a press becomes a drag
constexpr double kNameGap = 5;       // between a dot and its name

const QColor kPointColour(45, 79, 124);
const QColor kSelectedColour(217, 65, 43);

}  // namespace

// Paint fills the whole area white, so Qt need not clear the widget before each paint.
PlotView::PlotView(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(false);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // A small list in the bottom band; the keyboard has L, so the list takes no focus from the
  // plot's keys.
  labelChoice_ = new QComboBox(this);
  labelChoice_->setObjectName(QStringLiteral("plotLabels"));
  labelChoice_->setFocusPolicy(Qt::NoFocus);
  labelChoice_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The index is cast straight to PlotLabel, so the texts given to SetLabelTexts must come in
  // PlotLabel's order.
  connect(labelChoice_, &QComboBox::activated, this,
          [this](int index) { SetLabel(static_cast<PlotLabel>(index)); });
}

void PlotView::SetLabelTexts(const QStringList& choices, const QString& hint) {
  // Clearing drops the current index, so the current label is chosen again; placement follows
  // because the list sizes itself to its new texts.
  labelChoice_->clear();
  labelChoice_->addItems(choices);
  labelChoice_->setCurrentIndex(static_cast<int>(label_));
  labelChoice_->setToolTip(hint);
  labelChoice_->setStatusTip(hint);
  PlaceLabelChoice();
}

void PlotView::SetLabel(PlotLabel label) {
  // The widths are measured again because Fit reserves room for the widest name of the kind now
  // shown.
  label_ = label;
  labelChoice_->setCurrentIndex(static_cast<int>(label));
  MeasureNames();
  if (followsPoints_) Fit();
  update();
}

void PlotView::PlaceLabelChoice() {
  // Bottom right corner, 6 pixels in from the right edge and 4 up from the bottom.
  const QSize size = labelChoice_->sizeHint();
  labelChoice_->setGeometry(width() - size.width() - 6, height() - size.height() - 4, size.width(),
                            size.height());
}

int PlotView::BottomBand() const {
  // The taller of the scale bar's band and the list plus 8 pixels; a list 24 pixels high gives at
  // least 32.
  return std::max(ScaleBarBand(QFontMetrics(font()).height()),
                  labelChoice_->sizeHint().height() + 8);
}

QRectF PlotView::ScaleBarRect() const {
  const QFontMetrics metrics(font());
  // The bar is at most 150 pixels, or a third of the width when that is less: 300 pixels wide
  // allows 100.
  const ScaleBar bar = RoundScaleBar(view_.Scale, std::min(150.0, width() / 3.0));
  const LabelBox box =
      ScaleBarBox(height(), bar.Pixels, metrics.horizontalAdvance(QString::fromStdString(bar.Text)),
                  metrics.height());
  return QRectF(box.X, box.Y, box.Width, box.Height);
}

void PlotView::SetPoints(const PointTable& table) {
  PlotPoints plotted = CollectPlotPoints(table);
  points_ = std::move(plotted.Points);
  notPlotted_ = plotted.NotPlotted;
  // labels_ keeps one list per label kind, each in points_ order, so switching the label needs no
  // table.
  for (std::size_t kind = 0; kind < labels_.size(); ++kind) {
    labels_[kind].clear();
    labels_[kind].reserve(points_.size());
    for (const PlotPoint& p : points_)
      labels_[kind].push_back(
          GbkToQString(PlotLabelText(table, p.Row, static_cast<PlotLabel>(kind))));
  }
  MeasureNames();
  // A zoomed or moved view is kept, unless none of the points is in sight any more (another job
  // opened): then it shows them all again.
  auto inSight = [this](const PlotPoint& p) {
    const ScreenPoint at = ToScreen(view_, p.E, p.N);
    return at.X >= 0 && at.Y >= 0 && at.X <= width() && at.Y <= height();
  };
  // inSight uses the view as it was before these points, which tells whether the user's zoom still
  // shows anything of them.
  if (!followsPoints_ && std::none_of(points_.begin(), points_.end(), inSight))
    followsPoints_ = true;
  if (followsPoints_) Fit();
  update();
}

void PlotView::MeasureNames() {
  const QFontMetrics metrics(font());
  // nameWidths_ stays in points_ order for the current label; a point with an empty name gets
  // width 0.
  nameWidths_.clear();
  const std::vector<QString>& labels = labels_[static_cast<std::size_t>(label_)];
  nameWidths_.reserve(labels.size());
  for (const QString& text : labels) nameWidths_.push_back(metrics.horizontalAdvance(text));
}

void PlotView::FitToPoints() {
  followsPoints_ = true;
  Fit();
  update();
}

// The points fill the area but for the room the widest label needs to the right of them and the
// band of the scale bar along the bottom.
void PlotView::Fit() {
  int widest = 0;
  for (int w : nameWidths_) widest = std::max(widest, w);
  // The room is capped at a third of the width: names 400 pixels wide in a 600-pixel plot reserve
  // min(405, 200) = 200.
  const int room = std::min(widest + static_cast<int>(kNameGap), width() / 3);
  view_ = FitView(points_, width(), height(), kFitMargin, PlotReserve{room, BottomBand()});
}

int PlotView::IndexOfRow(int row) const {
  // A linear search; -1 when the row has no plotted point.
  for (std::size_t i = 0; i < points_.size(); ++i)
    if (points_[i].Row == row) return static_cast<int>(i);
  return -1;
}

void PlotView::SetSelectedRow(int row) {
  if (row == selectedRow_) return;
  selectedRow_ = row;
  const int index = IndexOfRow(row);
  // The view recentres only on a point out of sight in a shown plot, and then stops following the
  // points so the recentring stays.
  if (index >= 0 && isVisible()) {
    const ScreenPoint s = ToScreen(view_, points_[index].E, points_[index].N);
    if (s.X < 0 || s.Y < 0 || s.X > width() || s.Y > height()) {
      view_.CentreE = points_[index].E;
      view_.CentreN = points_[index].N;
      followsPoints_ = false;
    }
  }
  update();
}

void PlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter);
}

// Drawing takes any painter, apart from the paint event.
void PlotView::Paint(QPainter& painter) const {
  const QRectF area(0, 0, width(), height());
  painter.fillRect(area, Qt::white);
  const QFontMetrics metrics(font());
  painter.setFont(font());

  // The points in sight (a name may reach in from just outside).
  const QRectF reach = area.adjusted(-150, -metrics.height(), kMarkRadius, metrics.height());
  std::vector<int> shown;
  std::vector<QPointF> at;
  shown.reserve(points_.size());
  at.reserve(points_.size());
  int selected = -1;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const ScreenPoint s = ToScreen(view_, points_[i].E, points_[i].N);
    if (!reach.contains(s.X, s.Y)) continue;
    // selected indexes `shown` and `at`, not points_.
    if (points_[i].Row == selectedRow_) selected = static_cast<int>(shown.size());
    shown.push_back(static_cast<int>(i));
    at.emplace_back(s.X, s.Y);
  }

  // Labels: the selected point's first, so it always wins (unless it would cover the scale bar);
  // then the dots and the scale bar, which stand all and which no other label may cover; then
  // the other labels in table order.
  const std::vector<QString>& labels = labels_[static_cast<std::size_t>(label_)];
  const ScaleBar bar = RoundScaleBar(view_.Scale, std::min(150.0, width() / 3.0));
  const QRectF barRect = ScaleBarRect();
  std::vector<LabelBox> boxes;
  std::vector<int> boxOf;  // index into `shown`; -1 for a dot
  boxes.reserve(2 * shown.size());
  boxOf.reserve(2 * shown.size());
  auto addBox = [&](int k) {
    const int i = shown[static_cast<std::size_t>(k)];
    const int w = nameWidths_[static_cast<std::size_t>(i)];
    // An empty name gets no box, so boxes and `shown` are not one to one; boxOf links them.
    if (w == 0) return;
    const QPointF& p = at[static_cast<std::size_t>(k)];
    boxes.push_back({p.x() + kNameGap, p.y() - metrics.height() / 2.0, static_cast<double>(w),
                     static_cast<double>(metrics.height())});
    boxOf.push_back(k);
  };
  // The selected name goes in as box 0; if it meets the scale bar it is dropped.
  if (selected >= 0) {
    addBox(selected);
    if (!boxes.empty() &&
        barRect.intersects(QRectF(boxes[0].X, boxes[0].Y, boxes[0].Width, boxes[0].Height))) {
      boxes.clear();
      boxOf.clear();
    }
  }
  for (const QPointF& p : at) {
    boxes.push_back({p.x() - kMarkRadius, p.y() - kMarkRadius, 2 * kMarkRadius, 2 * kMarkRadius});
    boxOf.push_back(-1);
  }
  if (bar.Pixels > 0) {
    boxes.push_back({barRect.x(), barRect.y(), barRect.width(), barRect.height()});
    boxOf.push_back(-1);
  }
  // Every box before `placed` (the selected name if kept, the dots, the bar) is handed to
  // PlaceLabels ahead of the other names; its result has one flag per box.
  const std::size_t placed = boxes.size();
  for (int k = 0; k < static_cast<int>(shown.size()); ++k)
    if (k != selected) addBox(k);
  const std::vector<bool> named = PlaceLabels(boxes, placed);

  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kPointColour);
  for (const QPointF& p : at)
    painter.drawRect(
        QRectF(p.x() - kMarkRadius, p.y() - kMarkRadius, 2 * kMarkRadius, 2 * kMarkRadius));

  painter.setPen(Qt::black);
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    // Dots and the bar (boxOf -1) are not text, and the selected name is drawn bold below.
    if (!named[b] || boxOf[b] < 0 || boxOf[b] == selected) continue;
    const int i = shown[static_cast<std::size_t>(boxOf[b])];
    painter.drawText(QPointF(boxes[b].X, boxes[b].Y + metrics.ascent()),
                     labels[static_cast<std::size_t>(i)]);
  }

  if (selected >= 0) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF p = at[static_cast<std::size_t>(selected)];
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kSelectedColour, 2));
    painter.drawEllipse(p, 6.0, 6.0);
    // The front box belongs to the selected point only when its name was kept; otherwise it is a
    // dot with boxOf -1.
    if (!boxes.empty() && boxOf.front() == selected) {
      QFont bold = font();
      bold.setBold(true);
      painter.setFont(bold);
      painter.drawText(QPointF(boxes.front().X, boxes.front().Y + metrics.ascent()),
                       labels[static_cast<std::size_t>(shown[static_cast<std::size_t>(selected)])]);
      painter.setFont(font());
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
  }

  // The scale bar, bottom left: a round length with end ticks and its text above.
  if (bar.Pixels > 0) {
    const double x0 = kScaleBarInset, y = height() - kScaleBarInset;
    QPen pen(Qt::black, 2);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(QLineF(x0, y, x0 + bar.Pixels, y));
    painter.drawLine(QLineF(x0, y - 5, x0, y + 1));
    painter.drawLine(QLineF(x0 + bar.Pixels, y - 5, x0 + bar.Pixels, y + 1));
    const QString text = QString::fromStdString(bar.Text);
    painter.drawText(QPointF(ScaleBarTextLeft(bar.Pixels, metrics.horizontalAdvance(text)), y - 6),
                     text);
  }

  // North, top right.
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The arrow's tip is 18 pixels in from the right and 10 down, 18 pixels tall with a notch at 13;
  // the N stands below it from 20 pixels down.
  const double nx = width() - 18.0, ny = 10;
  QPainterPath arrow;
  arrow.moveTo(nx, ny);
  arrow.lineTo(nx + 6, ny + 18);
  arrow.lineTo(nx, ny + 13);
  arrow.lineTo(nx - 6, ny + 18);
  arrow.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawPath(arrow);
  painter.setPen(Qt::black);
  const QString north = QStringLiteral("N");
  painter.drawText(QPointF(nx - metrics.horizontalAdvance(north) / 2.0, ny + 20 + metrics.ascent()),
                   north);
}

void PlotView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceLabelChoice();
  // A view the user set keeps its scale and centre and only takes the new size.
  if (followsPoints_) {
    Fit();
  } else {
    view_.Width = width();
    view_.Height = height();
  }
}

void PlotView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A new font changes every name's width and the list's size.
  if (event->type() == QEvent::FontChange) {
    MeasureNames();
    labelChoice_->setFont(font());
    PlaceLabelChoice();
  }
}

void PlotView::wheelEvent(QWheelEvent* event) {
  // Only vertical turns count; a purely sideways wheel gives 0 and is ignored. Two notches (240)
  // zoom by 1.2² = 1.44, one back (-120) by 1/1.2.
  const int steps = event->angleDelta().y();
  if (steps == 0) return;
  // One notch (120) zooms by a fifth.
  view_ =
      ZoomAbout(view_, std::pow(1.2, steps / 120.0), event->position().x(), event->position().y());
  followsPoints_ = false;
  update();
  event->accept();
}

void PlotView::keyPressEvent(QKeyEvent* event) {
  // A tenth of the plot per press: 800 pixels wide moves 80.
  const double stepX = width() / 10.0;
  const double stepY = height() / 10.0;
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: view_ = ZoomAbout(view_, 1.2, width() / 2.0, height() / 2.0); break;
    case Qt::Key_Minus: view_ = ZoomAbout(view_, 1 / 1.2, width() / 2.0, height() / 2.0); break;
    // An arrow moves the view that way, so the picture goes the other.
    case Qt::Key_Left: view_ = PanBy(view_, stepX, 0); break;
    case Qt::Key_Right: view_ = PanBy(view_, -stepX, 0); break;
    case Qt::Key_Up: view_ = PanBy(view_, 0, stepY); break;
    case Qt::Key_Down: view_ = PanBy(view_, 0, -stepY); break;
    case Qt::Key_Home: FitToPoints(); return;
    case Qt::Key_L:
      // With Ctrl, Alt or Meta the key goes on to the window, so its shortcuts and Alt+letter
      // menus still work.
      if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
      }
      SetLabel(NextPlotLabel(label_));
      event->accept();
      return;
    default: QWidget::keyPressEvent(event); return;
  }
  // Only the zoom and arrow cases reach here; the others returned.
  followsPoints_ = false;
  update();
  event->accept();
}

void PlotView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  dragging_ = false;
  // pressedAt_ measures the drag threshold; lastDrag_ is where the last pan step ended.
  pressedAt_ = lastDrag_ = event->position().toPoint();
}

void PlotView::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return;
  const QPoint now = event->position().toPoint();
  // Measured from the press: a move of (2, 1) is 3 pixels and starts a drag, (1, 1) is 2 and does
  // not.
  if (!dragging_ && (now - pressedAt_).manhattanLength() < kDragThreshold) return;
  dragging_ = true;
  setCursor(Qt::ClosedHandCursor);
  // The picture follows the mouse by the pixels moved since the last step.
  view_ = PanBy(view_, now.x() - lastDrag_.x(), now.y() - lastDrag_.y());
  followsPoints_ = false;
  lastDrag_ = now;
  update();
}

void PlotView::mouseReleaseEvent(QMouseEvent* event) {
  // A release without a drag is a click; PointAt gives -1 when no point lies within kClickRadius.
  if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
  pressed_ = false;
  if (dragging_) {
    dragging_ = false;
    unsetCursor();
    return;
  }
  const QPointF at = event->position();
  const int index = PointAt(view_, points_, at.x(), at.y(), kClickRadius);
  // With no clicked_ handler set, a click on a point does nothing.
  if (index >= 0 && clicked_) clicked_(points_[static_cast<std::size_t>(index)].Row);
}

void PlotView::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click on a point is two clicks on it; elsewhere it shows every point again.
  const QPointF at = event->position();
  // Near a point the clicks of the double click have already reported it, so nothing more is done.
  if (PointAt(view_, points_, at.x(), at.y(), kClickRadius) < 0) FitToPoints();
}

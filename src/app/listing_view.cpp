/*
 * Shows a read-only listing of byte lines, decoded from GBK and painted one QTextLayout per line,
 * optionally wrapped to the viewport width. SetLines keeps only a pointer, so the vector must stay
 * alive until SetLines is called again. The vertical scroll bar's value is the index of the first
 * line shown, so scrolling moves by whole lines. Selection is by whole lines between anchor_ and
 * caret_, with -1 meaning none. The horizontal range starts from an estimate and widens as painted
 * lines prove wider.
 */
#include "listing_view.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include "gbk_text.h"

namespace {

// A line longer than this is shown cut, with a mark; text layout of a line of many megabytes
// (a binary file opened as a listing) would take minutes.
constexpr std::size_t kShownLineBytes = 16384;
// This margin in pixels sits above and to the left of the text and is taken twice from the usable
// width.
constexpr int kMargin = 4;

}  // namespace

ListingView::ListingView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
}

void ListingView::SetLines(const std::vector<std::string>* lines) {
  lines_ = lines;
  longestLine_ = 0;
  widest_ = 0;
  anchor_ = caret_ = -1;
  if (lines_)
    for (const std::string& line : *lines_) longestLine_ = std::max(longestLine_, line.size());
  // A line is measured in bytes and capped at the shown length, so a 100000-byte line counts as
  // 16384.
  longestLine_ = std::min(longestLine_, kShownLineBytes);
  // Returning to the top matters because old positions may lie beyond the new list's range.
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  UpdateScrollBars();
  viewport()->update();
}

void ListingView::SetWrap(bool wrap) {
  wrap_ = wrap;
  UpdateScrollBars();
  viewport()->update();
}

int ListingView::LineCount() const { return lines_ ? static_cast<int>(lines_->size()) : 0; }

QString ListingView::LineText(int index) const {
  if (!lines_ || index < 0 || index >= LineCount()) return QString();
  const std::string& line = (*lines_)[static_cast<std::size_t>(index)];
  // A line past the limit is decoded only up to the limit, and " ..." is appended as the cut mark.
  if (line.size() <= kShownLineBytes) return GbkToQString(line);
  return GbkToQString(line.substr(0, kShownLineBytes)) + QStringLiteral(" ...");
}

int ListingView::FirstVisibleLine() const { return verticalScrollBar()->value(); }

int ListingView::VisibleLineCount() const {
  // At least 1 keeps the page step positive in a tiny viewport; for example, 300 pixels at 16 per
  // line gives (300-4)/16 = 18.
  return std::max(1, (viewport()->height() - kMargin) / fontMetrics().lineSpacing());
}

void ListingView::UpdateScrollBars() {
  const int count = LineCount();
  const int visible = VisibleLineCount();
  // Wrapped lines take several rows each, so every line may be the first one shown.
  verticalScrollBar()->setRange(0, wrap_ ? std::max(0, count - 1) : std::max(0, count - visible));
  verticalScrollBar()->setPageStep(visible);
  verticalScrollBar()->setSingleStep(1);
  if (wrap_) {
    horizontalScrollBar()->setRange(0, 0);
    return;
  }
  // The widest line is estimated from the longest one and corrected by what has been painted.
  const int estimate = static_cast<int>(longestLine_) * fontMetrics().averageCharWidth();
  const int width = std::max(estimate, widest_) + 2 * kMargin;
  horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth() * 4);
}

void ListingView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  const QFontMetrics metrics = fontMetrics();
  const int lineHeight = metrics.lineSpacing();
  const int x = kMargin - horizontalScrollBar()->value();
  const int width = viewport()->width() - 2 * kMargin;
  // Sorting the two ends lets a selection dragged upward paint the same as one dragged downward.
  const int low = std::min(anchor_, caret_);
  const int high = std::max(anchor_, caret_);
  const QPalette& pal = palette();
  int y = kMargin;
  bool widened = false;
  // Painting stops at the first line that would start below the viewport, so only the last line
  // drawn can be partly hidden.
  for (int i = FirstVisibleLine(); i < LineCount() && y < viewport()->height(); ++i) {
    const QString text = LineText(i);
    int height = lineHeight;
    QTextLayout layout(text, font());
    layout.beginLayout();
    int rows = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      if (wrap_) line.setLineWidth(width);
      line.setPosition(QPointF(0, rows * lineHeight));
      ++rows;
      // Without wrapping only the first QTextLine is created, with no width set, so the whole line
      // stays on one row.
      if (!wrap_) break;
    }
    layout.endLayout();
    // Each painted line takes at least one row, so even an empty line moves y down.
    height = std::max(1, rows) * lineHeight;
    const bool selected = anchor_ >= 0 && i >= low && i <= high;
    // The highlight spans the whole viewport width, not just the text.
    if (selected) painter.fillRect(QRect(0, y, viewport()->width(), height), pal.highlight());
    painter.setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    layout.draw(&painter, QPointF(x, y));
    if (!wrap_) {
      const int w = static_cast<int>(layout.maximumWidth());
      // widest_ only grows until SetLines resets it, so the range never shrinks back while
      // scrolling.
      if (w > widest_) {
        widest_ = w;
        widened = true;
      }
    }
    y += height;
  }
  // The range is recomputed after the loop, once, rather than for each wider line.
  if (widened) UpdateScrollBars();
}

void ListingView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new viewport size changes both the visible line count and the horizontal range.
  UpdateScrollBars();
}

void ListingView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateScrollBars();
}

int ListingView::LineAt(int y) const {
  // Exact without wrapping; with wrapping a line's rows are counted as one (good enough to pick
  // lines near the top, where a click lands on what is in sight).
  const int row = std::max(0, (y - kMargin) / fontMetrics().lineSpacing());
  return std::min(LineCount() - 1, FirstVisibleLine() + row);
}

void ListingView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || LineCount() == 0) return;
  const int line = LineAt(event->position().toPoint().y());
  // Shift-click extends from the existing anchor; a plain click, or a click with no anchor yet,
  // starts a new selection.
  if (!(event->modifiers() & Qt::ShiftModifier) || anchor_ < 0) anchor_ = line;
  caret_ = line;
  viewport()->update();
}

void ListingView::mouseMoveEvent(QMouseEvent* event) {
  // A drag extends the selection only while the left button is held and a press has set the
  // anchor.
  if (!(event->buttons() & Qt::LeftButton) || anchor_ < 0) return;
  caret_ = LineAt(event->position().toPoint().y());
  viewport()->update();
}

void ListingView::SelectAll() {
  if (LineCount() == 0) return;
  anchor_ = 0;
  caret_ = LineCount() - 1;
  viewport()->update();
}

QString ListingView::SelectedText() const {
  if (anchor_ < 0) return QString();
  QStringList text;
  // The lines are copied as shown, with the cut mark on long ones.
  for (int i = std::min(anchor_, caret_); i <= std::max(anchor_, caret_); ++i) text << LineText(i);
  return text.join(QLatin1Char('\n'));
}

void ListingView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    // With no selection, Copy does nothing but still consumes the key.
    if (anchor_ >= 0) QApplication::clipboard()->setText(SelectedText());
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
    return;
  }
  QScrollBar* v = verticalScrollBar();
  QScrollBar* h = horizontalScrollBar();
  switch (event->key()) {
    case Qt::Key_Up: v->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Down: v->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case Qt::Key_Left: h->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: h->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case Qt::Key_Home:
      // Home returns to the left edge, and Ctrl+Home also returns to the first line.
      if (event->modifiers() & Qt::ControlModifier) v->setValue(0);
      h->setValue(0);
      break;
    case Qt::Key_End:
      // Only Ctrl+End moves, to the last page; a plain End leaves the view where it is.
      if (event->modifiers() & Qt::ControlModifier) v->setValue(v->maximum());
      break;
    // Keys not handled here go to the scroll area's own handling.
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
}

#include "window_placement.h"

#include <algorithm>

#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {

// The frame the window manager draws around the window: known once the window has been shown,
// and before that a caption and a border of the usual size, so the caption never ends up above
// the screen's top.
QMargins FrameMargins(const QWidget* window) {
  const QRect inner = window->geometry();
  const QRect outer = window->frameGeometry();
  if (window->isVisible() && outer != inner)
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
  return QMargins(4, 30, 4, 4);
}

QRect Room(const QWidget* window) {
  const QScreen* screen = window->screen();
  return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

void PlaceOnScreen(QWidget* window, QSize wanted) {
  const QRect room = Room(window);
  if (room.isEmpty()) {
    window->resize(wanted);
    return;
  }
  const QMargins frame = FrameMargins(window);
  const QSize most(room.width() - frame.left() - frame.right(),
                   room.height() - frame.top() - frame.bottom());
  const QSize size = wanted.boundedTo(most).expandedTo(window->minimumSize());
  window->resize(size);
  const QSize outer(size.width() + frame.left() + frame.right(),
                    size.height() + frame.top() + frame.bottom());
  // Centred; a window larger than the room (its minimum size) keeps its top left corner, with
  // the caption and the menus, on the screen.
  const int x = std::max(room.left(), room.left() + (room.width() - outer.width()) / 2);
  const int y = std::max(room.top(), room.top() + (room.height() - outer.height()) / 2);
  window->move(x, y);
}

bool RestorePlacement(QWidget* window, const QByteArray& kept) {
  if (kept.isEmpty() || !window->restoreGeometry(kept)) return false;
  const QRect room = Room(window);
  if (room.isEmpty()) return true;
  // The frame fitted where the window stood when it was kept: the window itself must fit now
  // (another screen, a lower resolution, a larger scale factor).
  if (room.contains(window->geometry())) return true;
  PlaceOnScreen(window, window->size());
  return true;
}

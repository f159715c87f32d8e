// Where a top-level window stands: wholly inside the part of its screen that windows may use
// (without panels and docks), whatever the screen's size and scale factor, so that its caption
// and menus are always in reach.
#pragma once

#include <QByteArray>
#include <QSize>

class QWidget;

// Makes `window` at most as large as the room on its screen (its frame counted) and at most
// `wanted`, and puts it in the middle of that room.
void PlaceOnScreen(QWidget* window, QSize wanted);

// A size and position kept from an earlier run (QWidget::saveGeometry); a window that would then
// stand partly off the screen, or be larger than it, is placed as PlaceOnScreen does instead.
// False when `kept` holds nothing usable.
bool RestorePlacement(QWidget* window, const QByteArray& kept);

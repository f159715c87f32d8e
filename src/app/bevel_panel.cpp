/*
 * Paints a one-colour widget framed by up to two nested shaded bevels, and reserves their width as
 * contents margins so that child layouts sit inside them.
 */
#include "bevel_panel.h"

#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

BevelPanel::BevelPanel(Bevel outer, Bevel inner, int bevelWidth, QWidget* parent)
    : QWidget(parent), outer_(outer), inner_(inner), width_(bevelWidth) {
  // Each bevel that is present adds bevelWidth. With a width of 2, both present give margins of 4,
  // and one gives 2.
  const int margin =
      (outer != Bevel::None ? bevelWidth : 0) + (inner != Bevel::None ? bevelWidth : 0);
  setContentsMargins(margin, margin, margin, margin);
}

void BevelPanel::SetColor(const QColor& color) {
  color_ = color;
  update();
}

void BevelPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect r = rect();
  // The shades of the bevels follow the panel's own colour.
  const QPalette shades = color_.isValid() ? QPalette(color_) : palette();
  painter.fillRect(r, shades.color(QPalette::Button));
  for (Bevel bevel : {outer_, inner_}) {
    if (bevel == Bevel::None) continue;
    qDrawShadePanel(&painter, r, shades, bevel == Bevel::Lowered, width_);
    r.adjust(width_, width_, -width_, -width_);
  }
}

// A panel with an outer and an inner bevel, each raised, lowered or absent, filled with one
// colour: the tool bar panel of the main window and the panel of the About box.
#pragma once

#include <QColor>
#include <QWidget>

class BevelPanel : public QWidget {
 public:
  enum class Bevel { None, Raised, Lowered };

  BevelPanel(Bevel outer, Bevel inner, int bevelWidth, QWidget* parent = nullptr);
  void SetColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Bevel outer_;
  Bevel inner_;
  int width_;
  QColor color_;
};

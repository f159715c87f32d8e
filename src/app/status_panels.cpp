// MainWindow's status bar: its three panels and their widths.
#include <algorithm>

#include <QLabel>
#include <QStatusBar>

#include "main_window.h"
#include "screen_fonts.h"
#include "window_text.h"

void MainWindow::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(false);
  bar->setFont(profile_.Texts == TextColumn::Chinese ? ScreenFont(ScreenFace::SongTi, 15)
                                                     : ScreenFont(ScreenFace::TimesNewRoman, 15));
  // The count and the row panels grow where the font needs more room for a full job's count
  // and last row than they have: cut, 1999 would read 199.
  const int digits = static_cast<int>(std::to_string(profile_.MaxRecords).size());
  const std::vector<std::string> longest[3] = {
      {},
      {PointCountPrefix(profile_), CountPrefix(profile_)},
      {RowPrefix(profile_)},
  };
  const int widths[3] = {360, 100, 120};
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    int width = widths[i];
    for (const std::string& prefix : longest[i])
      for (char digit = '0'; digit <= '9'; ++digit) {
        panel->setText(Utf8(prefix) + QString(digits, QLatin1Char(digit)));
        width = std::max(width, panel->sizeHint().width());
      }
    panel->clear();
    panel->setFixedWidth(width);
    panels_[static_cast<std::size_t>(i)] = panel;
    bar->addWidget(panel, 0);
  }
}

void MainWindow::SetStatusPanels(bool single) {
  // Panel 0 takes the whole bar in the listing view; the status bar only stretches a widget by
  // the stretch it was added with, so it is added again.
  QStatusBar* bar = statusBar();
  QLabel* hints = panels_[0];
  bar->removeWidget(hints);
  if (single) {
    hints->setMinimumWidth(0);
    hints->setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    hints->setFixedWidth(360);
  }
  bar->insertWidget(0, hints, single ? 1 : 0);
  hints->show();
  panels_[1]->setVisible(!single);
  panels_[2]->setVisible(!single);
}

void MainWindow::WritePanel(int panel, const std::string& text) {
  panels_[static_cast<std::size_t>(panel)]->setText(Utf8(text));
}

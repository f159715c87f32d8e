#include "status_panels.h"

#include <algorithm>
#include <vector>

#include <QLabel>
#include <QStatusBar>

#include "job/window_texts.h"
#include "window_text.h"

namespace {

constexpr int kHintLeast = 120;  // on a small screen

}  // namespace

StatusPanels::StatusPanels(const EditionProfile& profile, QStatusBar* bar, const QFont& font)
    : bar_(bar) {
  bar->setSizeGripEnabled(false);
  bar->setFont(font);
  // The count and the row panels grow where the font needs more room for a full job's count
  // and last row than they have: cut, 1999 would read 199.
  const int digits = static_cast<int>(std::to_string(profile.MaxRecords).size());
  const std::vector<std::string> longest[3] = {
      {},
      {PointCountPrefix(profile), CountPrefix(profile)},
      {RowPrefix(profile)},
  };
  const int widths[3] = {kHintLeast, 100, 120};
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
    // The hints take what the window's width leaves; the count and the row keep theirs.
    if (i == 0)
      panel->setMinimumWidth(kHintLeast);
    else
      panel->setFixedWidth(width);
    panels_[static_cast<std::size_t>(i)] = panel;
    bar->addWidget(panel, i == 0 ? 1 : 0);
  }
}

void StatusPanels::SetHint(const QString& text) { panels_[0]->setText(text); }
void StatusPanels::SetCount(const std::string& text) { panels_[1]->setText(Utf8(text)); }
void StatusPanels::SetRow(const std::string& text) { panels_[2]->setText(Utf8(text)); }

void StatusPanels::SetSingle(bool single) {
  // The hint panel stretches either way: alone it takes the whole bar.
  panels_[1]->setVisible(!single);
  panels_[2]->setVisible(!single);
}

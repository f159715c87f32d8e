// The main window's status bar: three sunken panels for the hints, the record count and the
// current row, the last two wide enough for a full job's count and last row in the bar's font,
// the first taking the rest of the window's width.
// A listing shows the hint panel alone, across the whole bar.
#pragma once

#include <array>
#include <string>

#include <QString>

#include "edition/edition_profile.h"

class QFont;
class QLabel;
class QStatusBar;

class StatusPanels {
 public:
  StatusPanels(const EditionProfile& profile, QStatusBar* bar, const QFont& font);

  void SetHint(const QString& text);
  void SetCount(const std::string& text);  // UTF-8
  void SetRow(const std::string& text);    // UTF-8
  // The hint panel alone across the bar (a listing), or the three panels.
  void SetSingle(bool single);

 private:
  QStatusBar* bar_;
  std::array<QLabel*, 3> panels_{};  // hints, record count, row
};

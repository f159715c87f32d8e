// The About box: the edition's title, version and (Chinese edition) picture. Shown for 1.5 s at
// start-up, and from the Help menu until it is clicked.
#pragma once

#include <QDialog>

#include "edition/edition_profile.h"

class QLabel;
class QTimer;
class BevelPanel;

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(const EditionProfile& profile, QWidget* parent = nullptr);

  BevelPanel* panel = nullptr;
  QLabel* picture = nullptr;   // Chinese edition only
  QLabel* titleLabel = nullptr;
  QLabel* subtitleLabel = nullptr;
  QLabel* seriesLabel = nullptr;   // Chinese edition only
  QLabel* productLabel = nullptr;   // Chinese edition only
  QLabel* versionLabel = nullptr;
  QTimer* closeTimer = nullptr;   // 1500 ms, not running until start-up starts it

  void Dismiss();
  void CloseOnTimer();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void BuildPictureLayout(const EditionProfile& profile);
  void BuildTitleLayout(const EditionProfile& profile);
};

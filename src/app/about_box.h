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

  QLabel* picture() const { return picture_; }  // Chinese edition only
  QLabel* titleLabel() const { return titleLabel_; }
  QLabel* subtitleLabel() const { return subtitleLabel_; }
  QLabel* productLabel() const { return productLabel_; }  // Chinese edition only
  QLabel* versionLabel() const { return versionLabel_; }
  QLabel* programVersionLabel() const { return programVersionLabel_; }  // as --version says
  // 1500 ms, not running until start-up starts it.
  QTimer* closeTimer() const { return closeTimer_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void BuildPictureLayout(const EditionProfile& profile);
  void BuildTitleLayout(const EditionProfile& profile);
  void Dismiss();
  void CloseOnTimer();

  BevelPanel* panel_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* titleLabel_ = nullptr;
  QLabel* subtitleLabel_ = nullptr;
  QLabel* seriesLabel_ = nullptr;  // Chinese edition only
  QLabel* productLabel_ = nullptr;
  QLabel* versionLabel_ = nullptr;
  QLabel* programVersionLabel_ = nullptr;
  QTimer* closeTimer_ = nullptr;
};

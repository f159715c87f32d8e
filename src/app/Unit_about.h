// The About box: the edition's title, version and (Chinese edition) picture. Shown for 1.5 s at
// start-up, and from the Help menu until it is clicked.
#pragma once

#include <QDialog>

#include "edition/edition_profile.h"

class QLabel;
class QTimer;
class BevelPanel;

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(const EditionProfile& profile, QWidget* parent = nullptr);

  BevelPanel* Panel1 = nullptr;
  QLabel* Image2 = nullptr;   // Chinese edition only
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;   // Chinese edition only
  QLabel* Label4 = nullptr;   // Chinese edition only
  QLabel* Version = nullptr;
  QTimer* Timer1 = nullptr;   // 1500 ms, not running until start-up starts it

  void Panel1Click();
  void Timer1Timer();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void BuildPictureLayout(const EditionProfile& profile);
  void BuildTitleLayout(const EditionProfile& profile);
};

// The report of a reduction of observations to coordinates, shown for the surveyor to read and to
// save as a text file (the report's bytes, in the program's code page).
#pragma once

#include <string>

#include <QDialog>

#include "edition/edition_profile.h"

class QPlainTextEdit;
class QPushButton;
class UiServices;

class ReductionReportDialog : public QDialog {
  Q_OBJECT
 public:
  // `report` is GBK, as the reduction writes it; `fileName` is the name the save dialog offers.
  ReductionReportDialog(const EditionProfile& profile, std::string report, QString fileName,
                        UiServices& ui, QWidget* parent = nullptr);

  QPlainTextEdit* reportView() const { return view_; }
  QPushButton* saveButton() const { return saveButton_; }
  QPushButton* closeButton() const { return closeButton_; }

  // Asks for a file and writes the report to it whole; a file that cannot be written is said.
  void SaveReport();

 private:
  const EditionProfile& profile_;
  std::string report_;
  QString fileName_;
  UiServices& ui_;
  QPlainTextEdit* view_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
};

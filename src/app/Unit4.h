// TForm4: the dialog that edits the user-defined export layout and stores it in Commpara.
// The main window's Tools entry creates it, shows it modally and destroys it.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "edition/edition_profile.h"
#include "exchange/Unit4.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm4 : public QDialog {
  Q_OBJECT

 public:
  // Loads the stored definition from Commpara in `commparaDir`; without one, the controls keep
  // the edition's defaults.
  TForm4(const EditionProfile& profile, const std::string& commparaDir, QWidget* parent = nullptr);

  // The definition as the controls hold it, with no further check.
  USER_DEF_FORMAT Definition() const;

  // Shows a failure to write Commpara; the window may replace it with its own error box.
  std::function<void(const QString&)> ShowErrorBox;

  QGroupBox* GroupBox1;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
  QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QCheckBox* CheckBox1;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;

 public slots:
  // OK: stores the definition and closes; on a write failure the dialog stays open.
  void BitBtn1Click();

 private:
  std::array<QComboBox*, 5> Lists() const;

  std::string commparaDir_;
};

// UserFormatDialog: the dialog that edits the user-defined export layout and stores it in Commpara.
// The main window's Tools entry creates it, shows it modally and destroys it.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "edition/edition_profile.h"
#include "exchange/user_format.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class UiServices;

class UserFormatDialog : public QDialog {
  Q_OBJECT

 public:
  // Loads the stored definition from Commpara in `commparaDir`; without one, the controls keep
  // the edition's defaults. A failure to write Commpara goes to the error box of `ui`.
  UserFormatDialog(const EditionProfile& profile, const std::string& commparaDir, UiServices& ui,
                   QWidget* parent = nullptr);

  // The definition as the controls hold it, with no further check.
  UserFormat Definition() const;

  QGroupBox* layoutGroup;
  QLabel *fieldLabel1, *fieldLabel2, *fieldLabel3, *fieldLabel4, *fieldLabel5, *nameLabel, *extensionLabel;
  QComboBox *fieldList1, *fieldList2, *fieldList3, *fieldList4, *fieldList5;
  QLineEdit* nameEdit;
  QLineEdit* extensionEdit;
  QCheckBox* uncutCoordinatesBox;
  QPushButton* okButton;
  QPushButton* cancelButton;

 public slots:
  // OK: stores the definition and closes; on a write failure the dialog stays open.
  void StoreAndClose();

 private:
  std::array<QComboBox*, 5> Lists() const;

  std::string commparaDir_;
  UiServices& ui_;
};

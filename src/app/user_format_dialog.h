// UserFormatDialog: the dialog that edits the user-defined export layout and stores it in Commpara.
// The main window's Tools entry creates it, shows it modally and destroys it.
#pragma once

#include <array>
#include <string>
#include <QDialog>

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

  QLineEdit* nameEdit() const { return nameEdit_; }
  QLineEdit* extensionEdit() const { return extensionEdit_; }
  QCheckBox* sequenceNumberBox() const { return sequenceNumberBox_; }
  // The five field lists, left to right (0 to 4).
  QComboBox* fieldList(int k) const { return Lists()[static_cast<std::size_t>(k)]; }
  QPushButton* okButton() const { return okButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }

 private:
  // OK: stores the definition and closes; on a write failure the dialog stays open.
  void StoreAndClose();
  std::array<QComboBox*, 5> Lists() const;

  const EditionProfile& profile_;
  std::string commparaDir_;
  UiServices& ui_;
  QGroupBox* layoutGroup_;
  QLabel *fieldLabel1_, *fieldLabel2_, *fieldLabel3_, *fieldLabel4_, *fieldLabel5_, *nameLabel_,
      *extensionLabel_;
  QComboBox *fieldList1_, *fieldList2_, *fieldList3_, *fieldList4_, *fieldList5_;
  QLineEdit* nameEdit_;
  QLineEdit* extensionEdit_;
  QCheckBox* sequenceNumberBox_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

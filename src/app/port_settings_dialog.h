// The communication settings before a transfer: PortSettingsDialog (Chinese and English editions)
// and the early English edition's own port setup dialog. Both work on the transfer's PortSettings
// and keep them in Commpara; the rules live in link/port_settings.h.
#pragma once

#include <string>
#include <QDialog>

#include "edition/edition_profile.h"
#include "job/document_types.h"
#include "link/port_settings.h"

class QComboBox;
class QPushButton;
class QTimer;
class PortSource;
class QRadioButton;
class QGroupBox;
class UiServices;

// Fills a port list: the ports `source` reports with what the system knows of them, the current
// port when it is a device path (a pseudo-terminal) the system does not list, and a current
// port that is not there at all, marked as missing. Selects the current port; nothing when
// there is none. The list takes a typed device path as well.
void FillPortList(QComboBox* list, const std::string& currentPort, const EditionProfile& profile,
                  PortSource& source);
// The port name of the selected entry, or the path typed into the list; empty when neither.
std::string SelectedPort(const QComboBox* list);

// How often an open settings dialog asks for the ports again, so that an adapter plugged in or
// pulled out shows at once.
constexpr int kPortListPollMs = 1000;

// A port for this run of the program (veltran --port PATH): the settings dialogs show it chosen
// and never write Commpara while it is set. Empty: none.
void SetSessionPort(const std::string& port);
const std::string& SessionPort();

class PortSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // `comPort` is the transfer's port (ComPort1); `unit` the main window's unit (English edition;
  // may be null elsewhere). LoadSettings loads Commpara from `commparaDir` into `comPort`; a
  // settings file that cannot be read or written goes to the error box of `ui`.
  PortSettingsDialog(const EditionProfile& profile, PortSettings* comPort,
                     TransferDirection direction, CoordUnit* unit, const std::string& commparaDir,
                     UiServices& ui, QWidget* parent = nullptr, PortSource* ports = nullptr);

  QComboBox* portList() const { return portList_; }
  QComboBox* baudList() const { return baudList_; }
  // English edition: the unit; null elsewhere.
  QGroupBox* unitGroup() const { return unitGroup_; }
  QRadioButton* metreButton() const { return metreButton_; }
  QRadioButton* feetButton() const { return feetButton_; }
  QPushButton* storeButton() const { return storeButton_; }    // Chinese edition: store and close
  QPushButton* okButton() const { return okButton_; }          // English edition: OK
  QPushButton* cancelButton() const { return cancelButton_; }  // no transfer, nothing stored

 private:
  void LoadSettings();
  void Store();
  void ChoiceChanged();
  void StoreAndClose();
  void ConfirmAndClose();

  QComboBox* portList_ = nullptr;
  QTimer* portPoll_ = nullptr;
  QComboBox* baudList_ = nullptr;
  QGroupBox* unitGroup_ = nullptr;
  QRadioButton* metreButton_ = nullptr;
  QRadioButton* feetButton_ = nullptr;
  QPushButton* storeButton_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;

  const EditionProfile& profile_;
  PortSettings* comPort_;
  TransferDirection direction_;
  CoordUnit* unit_;
  std::string commparaDir_;
  UiServices& ui_;
};

// The early English edition's setup dialog of its serial port: port and baud rate can be
// chosen; data bits, stop bits, parity and flow control are shown, not offered.
class PortSetupDialog : public QDialog {
  Q_OBJECT
 public:
  PortSetupDialog(const EditionProfile& profile, PortSettings* comPort, QWidget* parent = nullptr,
                  PortSource* ports = nullptr);

  QComboBox* portList() const { return portList_; }
  QComboBox* baudList() const { return baudList_; }
  QComboBox* dataBitsList() const { return dataBitsList_; }
  QComboBox* stopBitsList() const { return stopBitsList_; }
  QComboBox* parityList() const { return parityList_; }
  QComboBox* flowList() const { return flowList_; }
  QPushButton* okButton() const { return okButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }

 private:
  void Apply();

  PortSettings* comPort_;
  QComboBox* portList_ = nullptr;
  QComboBox* baudList_ = nullptr;
  QComboBox* dataBitsList_ = nullptr;
  QComboBox* stopBitsList_ = nullptr;
  QComboBox* parityList_ = nullptr;
  QComboBox* flowList_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

// What the early English edition does when its transfer dialog is created: load Commpara if it
// exists, show the setup dialog, store the settings whichever button was pressed. True when the
// user confirmed them with OK: Cancel, Escape and the close box start no transfer.
[[nodiscard]] bool RunPortSetup(const EditionProfile& profile, PortSettings* comPort,
                                const std::string& commparaDir, UiServices& ui, QWidget* parent,
                                PortSource* ports = nullptr);

/*
 * Two dialogs for picking a serial port and its speed, and the port list they share. Each loads
 * its settings from the file in commparaDir, fills an editable list of the ports a PortSource
 * reports, and keeps it current with a timer. A port set for this run (SetSessionPort) replaces
 * the loaded port, and then nothing is written back. PortSettingsDialog either takes each change
 * at once and stores it on its button, or, in the form with a unit choice, takes the choice only
 * on OK. PortSetupDialog, run through RunPortSetup, shows the further line settings read-only and
 * changes only the port and the speed.
 */
#include "port_settings_dialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "edition/text_catalogue.h"
#include "job/file_error_texts.h"
#include "link/port_open_failure.h"
#include "qtlink/port_list.h"
#include "text/ini_text.h"
#include "ui_services.h"

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// CustomizeWindowHint drops the default title bar buttons, so only the title and the close box
// remain.
constexpr Qt::WindowFlags kCloseBoxOnly =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The message names the settings file that CommparaPath builds from the directory, not the
// directory itself.
void ReportLoadFailure(UiServices& ui, QWidget* parent, const std::string& dir) {
  ui.ReportError(parent, CannotOpenFileText(CommparaPath(dir)));
}

void ReportStoreFailure(UiServices& ui, QWidget* parent, const std::string& dir) {
  ui.ReportError(parent, CannotCreateFileText(CommparaPath(dir)));
}

// findText gives -1 for a text not in the list, which leaves nothing selected.
void SelectText(QComboBox* list, const QString& text) {
  list->setCurrentIndex(list->findText(text));
}

// Shared by both dialogs and RunPortSetup. While it is non-empty it replaces the loaded port, and
// the settings file is not written.
std::string g_sessionPort;

// "ttyUSB0 - USB-Serial Controller (Prolific, serial 0042)": what the system knows of the port.
QString PortEntryText(const SystemPort& p) {
  QString shown = p.Name;
  if (!p.Description.isEmpty()) shown += QStringLiteral(" - ") + p.Description;
  QStringList more;
  if (!p.Manufacturer.isEmpty()) more << p.Manufacturer;
  if (!p.SerialNumber.isEmpty()) more << p.SerialNumber;
  // The parentheses appear only when there is a manufacturer or a serial number, so a bare "ttyS0"
  // stays as it is.
  if (!more.isEmpty()) shown += QStringLiteral(" (") + more.join(QStringLiteral(", ")) + ')';
  return shown;
}

// Editable so that a device path can be typed. NoInsert keeps Enter from adding the typed text as
// a new item.
void PreparePortList(QComboBox* list) {
  list->setEditable(true);
  list->setInsertPolicy(QComboBox::NoInsert);
}

// Which of the list's device paths (pseudo-terminals, which the system never lists) are there
// now: one shown as missing that has appeared since, or one that has gone, is shown anew.
QVector<bool> PathsPresent(const QComboBox* list) {
  QVector<bool> present;
  for (int i = 0; i < list->count(); ++i) {
    const QString port = list->itemData(i).toString();
    // Only data that starts with '/' can count as present. Listed system names such as "ttyUSB0"
    // always give false, so only device paths make the vector change between polls.
    present.push_back(port.startsWith('/') && QFileInfo::exists(port));
  }
  return present;
}

// Asks `source` for the ports every kPortListPollMs while `list` lives, and looks again at the
// device paths in it; fills the list anew when either changed. The choice (a selected or a
// typed port) stays, and no change is signalled.
void WatchPorts(QComboBox* list, PortSource& source, const EditionProfile& profile,
                QVector<SystemPort> shown) {
  // The timer is a child of the list, so it stops when the list is destroyed. source and profile
  // are captured by reference and must live at least as long as the list.
  auto* poll = new QTimer(list);
  poll->setObjectName("portPoll");
  QObject::connect(poll, &QTimer::timeout, list,
                   [list, &source, &profile, shown, present = PathsPresent(list)]() mutable {
                     QVector<SystemPort> now = source.Ports();
                     if (now == shown && PathsPresent(list) == present) return;
                     shown = now;
                     const int index = list->currentIndex();
                     // Typed means no item is current, or the edit text differs from the current
                     // item's text, e.g. the item "ttyUSB0 - ..." is current but the text now
                     // reads "/dev/pts".
                     const bool typed = index < 0 || list->itemText(index) != list->currentText();
                     // Blocks the list's signals while it is refilled, so ChoiceChanged sees no
                     // change that the user did not make.
                     const QSignalBlocker quiet(list);
                     if (!typed) {
                       // The refill is given the selected port's bare name, so findData selects
                       // the same entry again.
                       FillPortList(list, SelectedPort(list), profile, source);
                       present = PathsPresent(list);
                       return;
                     }
                     // The user may be typing a path: what is typed so far is no port to add to the
                     // list, and the text, the cursor and the selection stay where the next key
                     // expects them.
                     QLineEdit* edit = list->lineEdit();
                     const QString text = edit->text();
                     const int cursor = edit->cursorPosition();
                     const int selectionStart = edit->selectionStart();
                     const int selectionLength = int(edit->selectedText().size());
                     // Filling with no current port leaves nothing selected and the text empty;
                     // the typed text is then put back.
                     FillPortList(list, std::string(), profile, source);
                     present = PathsPresent(list);
                     list->setEditText(text);
                     // A selection made from its end backwards keeps the cursor at its start.
                     // Example: in "abcdef" with "cd" selected and the cursor at 2,
                     // setSelection(4, -2) restores both.
                     if (selectionLength > 0 && cursor == selectionStart)
                       edit->setSelection(selectionStart + selectionLength, -selectionLength);
                     else if (selectionLength > 0)
                       edit->setSelection(selectionStart, selectionLength);
                     else
                       edit->setCursorPosition(cursor);
                   });
  poll->start(kPortListPollMs);
}

}  // namespace

void SetSessionPort(const std::string& port) { g_sessionPort = port; }
const std::string& SessionPort() { return g_sessionPort; }

void FillPortList(QComboBox* list, const std::string& currentPort, const EditionProfile& profile,
                  PortSource& source) {
  // Each entry shows the descriptive text, and its item data holds the bare port name that
  // SelectedPort returns.
  list->clear();
  for (const SystemPort& p : source.Ports()) list->addItem(PortEntryText(p), p.Name);
  const QString current = QString::fromStdString(currentPort);
  if (!current.isEmpty() && list->findData(current) < 0) {
    // A pseudo-terminal (veltran-sim, socat) is never listed by the system: it is kept as it is.
    // A port that is not there now (an adapter pulled out) stays a choice, marked as missing.
    const bool present = current.startsWith('/') && QFileInfo::exists(current);
    // The item data stays the raw port even when the text is the missing-port message, so findData
    // below and SelectedPort still find it.
    list->addItem(present
                      ? current
                      : QString::fromStdString(FillText(profile, TextId::PortMissing, currentPort)),
                  current);
  }
  // An empty current port selects nothing. A port not found, which cannot happen after the append
  // above, would also give -1.
  list->setCurrentIndex(current.isEmpty() ? -1 : list->findData(current));
  // The edit text is cleared so an editable list with no selection shows nothing left over.
  if (list->currentIndex() < 0) list->setEditText(QString());
}

std::string SelectedPort(const QComboBox* list) {
  const int index = list->currentIndex();
  const QString text = list->currentText().trimmed();
  // The edit text still matches the current item, so the item's data is returned, e.g. "ttyUSB0"
  // rather than "ttyUSB0 - USB-Serial Controller".
  if (index >= 0 && list->itemText(index) == list->currentText())
    return list->itemData(index).toString().toStdString();
  // A typed device path, or the name of a listed port typed by hand.
  return text.toStdString();
}

// ---- PortSettingsDialog ----

PortSettingsDialog::PortSettingsDialog(const EditionProfile& profile, PortSettings* comPort,
                                       TransferDirection direction, CoordUnit* unit,
                                       const std::string& commparaDir, UiServices& ui,
                                       QWidget* parent, PortSource* ports)
    : QDialog(parent, kCloseBoxOnly),
      profile_(profile),
      comPort_(comPort),
      direction_(direction),
      unit_(unit),
      commparaDir_(commparaDir),
      ui_(ui) {
  setObjectName("PortSettingsDialog");
  // Shown over the transfer dialog, which stays on top: so must this one.
  if (parent && (parent->windowFlags() & Qt::WindowStaysOnTopHint))
    setWindowFlag(Qt::WindowStaysOnTopHint);
  const SettingsTexts t = SettingsDialogTexts(profile);
  // The unit form has radio buttons and an OK that takes the choice at close. The other form takes
  // each change as it happens and only stores on its button.
  const bool english = profile.SettingsDialog == SettingsDialogKind::EnglishFormWithUnit;
  setWindowTitle(Utf8(t.Caption));

  auto* group = new QGroupBox(Utf8(t.Group), this);
  group->setObjectName("portGroup");
  auto* grid = new QGridLayout(group);
  auto* label1 = new QLabel(Utf8(t.PortLabel), group);
  label1->setObjectName("portLabel");
  auto* label2 = new QLabel(Utf8(t.SpeedLabel), group);
  label2->setObjectName("baudLabel");
  portList_ = new QComboBox(group);
  portList_->setObjectName("portList");
  portList_->setMinimumWidth(320);
  PreparePortList(portList_);
  baudList_ = new QComboBox(group);
  baudList_->setObjectName("baudList");
  for (int speed : SpeedList()) baudList_->addItem(QString::number(speed));
  grid->addWidget(label1, 0, 0);
  grid->addWidget(portList_, 0, 1);
  grid->addWidget(label2, 1, 0);
  grid->addWidget(baudList_, 1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  if (english) {
    unitGroup_ = new QGroupBox(this);
    unitGroup_->setObjectName("unitGroup");
    auto* columns = new QHBoxLayout(unitGroup_);
    metreButton_ = new QRadioButton(Utf8(t.Metre), unitGroup_);
    feetButton_ = new QRadioButton(Utf8(t.Feet), unitGroup_);
    columns->addWidget(metreButton_);
    columns->addWidget(feetButton_);
    layout->addWidget(unitGroup_);
    okButton_ =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), Utf8(t.OkButton), this);
    okButton_->setObjectName("okButton");
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &PortSettingsDialog::ConfirmAndClose);
  } else {
    storeButton_ = new QPushButton(Utf8(t.OkButton), this);
    storeButton_->setObjectName("storeButton");
    storeButton_->setDefault(true);
    connect(storeButton_, &QPushButton::clicked, this, &PortSettingsDialog::StoreAndClose);
  }
  // Cancel (and Escape, and the close box) ends the command before the port is touched.
  cancelButton_ = new QPushButton(Utf8(Text(profile, TextId::TransferCancel)), this);
  cancelButton_->setObjectName("cancelButton");
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(english ? okButton_ : storeButton_);
  buttons->addWidget(cancelButton_);
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Without a given source, the system's own port list is used.
  PortSource& source = ports ? *ports : SystemPortSource();
  // Loading comes before the list is filled, so the list starts on the loaded port or on the
  // session port that replaces it.
  LoadSettings();
  FillPortList(portList_, comPort_->Port, profile_, source);
  // The ports reported now are the baseline the first poll compares against.
  WatchPorts(portList_, source, profile_, source.Ports());
  if (!english) {
    // Connected after LoadSettings: its own selections are no change of the user's.
    connect(portList_, &QComboBox::currentIndexChanged, this, &PortSettingsDialog::ChoiceChanged);
    connect(portList_, &QComboBox::editTextChanged, this, &PortSettingsDialog::ChoiceChanged);
    connect(baudList_, &QComboBox::currentIndexChanged, this, &PortSettingsDialog::ChoiceChanged);
  }
}

void PortSettingsDialog::LoadSettings() {
  // A failed load is reported, and the dialog goes on with whatever comPort_ already holds.
  if (!LoadPortSettingsFile(commparaDir_, comPort_)) ReportLoadFailure(ui_, this, commparaDir_);
  if (!SessionPort().empty()) comPort_->Port = SessionPort();
  baudList_->setCurrentIndex(SpeedListIndex(comPort_->BaudRate));
  if (unitGroup_) {
    const SettingsTexts t = SettingsDialogTexts(profile_);
    // Metre unless unit_ is given and already says Feet.
    const bool feet = unit_ && *unit_ == CoordUnit::Feet;
    (feet ? feetButton_ : metreButton_)->setChecked(true);
    // The group's title depends on the direction: one text for upload, another for download.
    unitGroup_->setTitle(
        Utf8(direction_ == TransferDirection::Upload ? t.UnitUpload : t.UnitDownload));
  }
}

void PortSettingsDialog::ChoiceChanged() {
  // Writes the port and the speed's list index into comPort_, on every change of either list.
  ApplyListChoice(comPort_, SelectedPort(portList_), baudList_->currentIndex());
}

void PortSettingsDialog::Store() {
  // An early return, so the file on disk keeps the user's own port while a session port is in use.
  if (!SessionPort().empty()) return;  // a port of this run only: the user's Commpara stays
  if (!StorePortSettingsFile(commparaDir_, *comPort_)) ReportStoreFailure(ui_, this, commparaDir_);
}

void PortSettingsDialog::StoreAndClose() {
  Store();
  accept();
}

void PortSettingsDialog::ConfirmAndClose() {
  // The unit form has no ChoiceChanged connections, so the lists are read only here. Storing comes
  // before the unit is set, and the unit is not part of what is stored.
  ApplyListChoice(comPort_, SelectedPort(portList_), baudList_->currentIndex());
  Store();
  if (unit_) *unit_ = feetButton_->isChecked() ? CoordUnit::Feet : CoordUnit::Metre;
  accept();
}

// ---- the early English edition's setup dialog ----

PortSetupDialog::PortSetupDialog(const EditionProfile& profile, PortSettings* comPort,
                                 QWidget* parent, PortSource* ports)
    : QDialog(parent, kCloseBoxOnly), comPort_(comPort) {
  // Only the port and the speed can be changed. The data bits, stop bits, parity and flow control
  // lists are filled and then disabled.
  const SetupTexts t = PortSetupTexts(profile);
  setObjectName("PortSetupDialog");
  setWindowTitle(Utf8(t.Caption));
  auto* group = new QGroupBox(Utf8(t.Group), this);
  auto* grid = new QGridLayout(group);
  auto addRow = [&](int row, const char* label, QComboBox** list) {
    *list = new QComboBox(group);
    grid->addWidget(new QLabel(Utf8(label), group), row, 0);
    grid->addWidget(*list, row, 1);
  };
  addRow(0, t.Port, &portList_);
  addRow(1, t.BaudRate, &baudList_);
  addRow(2, t.DataBits, &dataBitsList_);
  addRow(3, t.StopBits, &stopBitsList_);
  addRow(4, t.Parity, &parityList_);
  addRow(5, t.FlowControl, &flowList_);
  portList_->setMinimumWidth(320);
  PreparePortList(portList_);

  PortSource& source = ports ? *ports : SystemPortSource();
  FillPortList(portList_, comPort->Port, profile, source);
  WatchPorts(portList_, source, profile, source.Ports());
  for (const std::string& v : StoredBaudRateValues())
    if (v != "Custom") baudList_->addItem(QString::fromStdString(v));
  // A stored speed that is not in the list leaves nothing selected, and Apply then keeps the old
  // speed.
  SelectText(baudList_, QString::number(comPort->BaudRate));
  auto fill = [](QComboBox* list, const std::vector<std::string>& values, const std::string& v) {
    for (const std::string& value : values) list->addItem(QString::fromStdString(value));
    SelectText(list, QString::fromStdString(v));
    list->setEnabled(false);
  };
  fill(dataBitsList_, StoredDataBitsValues(), comPort->DataBits);
  fill(stopBitsList_, StoredStopBitsValues(), comPort->StopBits);
  fill(parityList_, StoredParityValues(), comPort->Parity);
  fill(flowList_, StoredFlowControlValues(), comPort->FlowControl);

  okButton_ = new QPushButton(Utf8(t.Ok), this);
  okButton_->setObjectName("okButton");
  okButton_->setDefault(true);
  cancelButton_ = new QPushButton(Utf8(t.Cancel), this);
  cancelButton_->setObjectName("cancelButton");
  // Cancel never calls Apply, so comPort_ keeps the values it was loaded with.
  connect(okButton_, &QPushButton::clicked, this, [this] {
    Apply();
    accept();
  });
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void PortSetupDialog::Apply() {
  const std::string port = SelectedPort(portList_);
  // An empty port keeps the previous one.
  if (!port.empty()) comPort_->Port = port;
  bool ok = false;
  const int baud = baudList_->currentText().toInt(&ok);
  // A speed that is not a number, or is zero or negative, keeps the previous one.
  if (ok && baud > 0) comPort_->BaudRate = baud;
}

bool RunPortSetup(const EditionProfile& profile, PortSettings* comPort,
                  const std::string& commparaDir, UiServices& ui, QWidget* parent,
                  PortSource* ports) {
  if (!LoadPortSettingsFile(commparaDir, comPort)) ReportLoadFailure(ui, parent, commparaDir);
  if (!SessionPort().empty()) comPort->Port = SessionPort();
  PortSetupDialog dialog(profile, comPort, parent, ports);
  const bool confirmed = ui.ExecDialog(dialog) == QDialog::Accepted;
  // The file is written whether the dialog was confirmed or cancelled. After a cancel it gets back
  // the values just loaded.
  if (SessionPort().empty() && !StorePortSettingsFile(commparaDir, *comPort))
    ReportStoreFailure(ui, parent, commparaDir);
  return confirmed;
}

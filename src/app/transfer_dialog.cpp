/*
 * Runs one serial download or upload in a modal, stay-on-top dialog with a status line, a record
 * counter, an instrument prompt and, on demand, a live transfer log. Port settings come either
 * from the constructor (port-component-setup edition) or from StartWhenShown, deferred from the
 * first showEvent; a cancelled settings dialog sets settingsCancelled_, and RunTransfer then hands
 * back no outcome. OpenPort builds the records and the TransferDriver, wires its signals to the
 * labels, the log and Finished, and reports a port that fails to open. Before Finished sets done_,
 * Escape, Cancel and close requests only ask the driver to cancel; after it they close the dialog.
 */
#include "transfer_dialog.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "edition/text_catalogue.h"
#include "job/file_error_texts.h"
#include "link/document_records.h"
#include "link/port_open_failure.h"
#include "link/transfer_log.h"
#include "link/transfer_outcome.h"
#include "link/transfer_texts.h"
#include "port_settings_dialog.h"
#include "qtlink/port_list.h"
#include "qtlink/transfer_driver.h"
#include "rawconv/raw_records.h"
#include "text/file_system.h"
#include "ui_services.h"

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }
QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

TransferDialog::TransferDialog(const EditionProfile& profile, const TransferRequest& request,
                               UiServices& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      profile_(profile),
      ui_(ui),
      request_(request),
      comPort_(DefaultPortSettings(profile, FirstSystemPort())) {
  setObjectName("TransferDialog");
  setModal(true);
  // Without caller-supplied storage the lines and raw units live in the dialog itself and end with
  // it.
  if (!request_.Lines) request_.Lines = &ownLines_;
  if (!request_.RawUnits) {
    ownRawUnits_ = std::make_unique<RawUnitState>();
    request_.RawUnits = ownRawUnits_.get();
  }
  if (request_.Unit) unit_ = *request_.Unit;
  // Until Finished replaces it, the result reads as a cancelled transfer of the initial kind with
  // no records.
  result_ = TransferResult{request_.InitialKind, TransferEnd::Cancelled, 0, ""};

  const TransferTexts t = TransferDialogTexts(profile);
  setWindowTitle(Utf8(t.Caption));
  statusLabel_ = new QLabel(Utf8(t.Waiting), this);
  statusLabel_->setObjectName("statusLabel");
  statusLabel_->setAlignment(Qt::AlignCenter);
  statusLabel_->setMinimumWidth(320);
  counterCaption_ = new QLabel(Utf8(t.CounterCaption), this);
  counterCaption_->setObjectName("counterCaption");
  counterLabel_ = new QLabel(QStringLiteral("0"), this);
  counterLabel_->setObjectName("counterLabel");
  counterLabel_->setMinimumWidth(60);
  // Until the first record: the transfer waits for the surveyor at the instrument.
  promptLabel_ = new QLabel(Utf8(Text(profile, request_.Direction == TransferDirection::Download
                                                   ? TextId::TransferStartOnInstrument
                                                   : TextId::TransferReadyInstrument)),
                            this);
  promptLabel_->setObjectName("promptLabel");
  promptLabel_->setAlignment(Qt::AlignCenter);
  promptLabel_->setVisible(false);
  cancelButton_ = new QPushButton(Utf8(t.CancelButton), this);
  cancelButton_->setObjectName("cancelButton");
  // Cancel acts as Close once done_ is set, which can be seen only while the log is shown, since
  // Finished otherwise ends the dialog at once.
  connect(cancelButton_, &QPushButton::clicked, this, [this] {
    if (done_) {
      accept();
    } else {
      CancelTransfer();
    }
  });
  detailsButton_ = new QPushButton(Utf8(Text(profile, TextId::TransferDetails)), this);
  detailsButton_->setObjectName("detailsButton");
  detailsButton_->setCheckable(true);
  saveLogButton_ = new QPushButton(Utf8(Text(profile, TextId::TransferSaveLog)), this);
  saveLogButton_->setObjectName("saveLogButton");
  // Finished enables it, and only when the transfer ends with the log shown.
  saveLogButton_->setEnabled(false);
  saveLogButton_->setVisible(false);
  connect(saveLogButton_, &QPushButton::clicked, this, &TransferDialog::SaveLog);
  logView_ = new QPlainTextEdit(this);
  logView_->setObjectName("logView");
  logView_->setReadOnly(true);
  logView_->setLineWrapMode(QPlainTextEdit::NoWrap);
  logView_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  logView_->setMinimumSize(800, 260);
  logView_->setVisible(false);
  // Showing or hiding the log changes the dialog's size, so it is placed back within its screen
  // afterwards.
  connect(detailsButton_, &QPushButton::toggled, this, [this](bool shown) {
    logView_->setVisible(shown);
    saveLogButton_->setVisible(shown);
    KeepOnScreen();
  });
  // Created before the port setup below, because OpenPort writes to the log.
  logClock_ = std::make_unique<SteadyLinkClock>();
  log_ = std::make_unique<TransferLog>(profile_, *logClock_);
  // Each line the log records is appended to the view at once, whether the view is shown or not.
  log_->SetLineSink([this](const std::string& line) { logView_->appendPlainText(Utf8(line)); });

  auto* counter = new QHBoxLayout;
  counter->addStretch();
  counter->addWidget(counterCaption_);
  counter->addWidget(counterLabel_);
  counter->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancelButton_);
  buttons->addStretch();
  buttons->addWidget(detailsButton_);
  buttons->addWidget(saveLogButton_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 18, 24, 14);
  layout->setSpacing(12);
  layout->addWidget(statusLabel_);
  layout->addWidget(promptLabel_);
  layout->addLayout(counter);
  layout->addLayout(buttons);
  layout->addWidget(logView_);
  // The dialog's size follows its contents, growing and shrinking as the log view is shown or
  // hidden.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  if (profile_.SettingsDialog == SettingsDialogKind::PortComponentSetup) {
    // The early English edition sets its port up when the dialog is created, not when shown.
    if (RunPortSetup(profile_, &comPort_, request_.CommparaDir, ui_, parent, request_.Ports)) {
      if (request_.SettingsConfirmed) request_.SettingsConfirmed();
      OpenPort();
    } else {
      settingsCancelled_ = true;
    }
  }
}

TransferDialog::~TransferDialog() = default;

std::optional<TransferOutcome> TransferDialog::RunTransfer(const EditionProfile& profile,
                                                           const TransferRequest& request,
                                                           UiServices& ui, QWidget* parent) {
  TransferDialog dialog(profile, request, ui, parent);
  // Two checks: the first catches a setup cancelled in the constructor, the second one cancelled
  // in StartWhenShown after the dialog was shown.
  if (!dialog.SettingsCancelled()) ui.ExecProgressDialog(dialog);
  if (dialog.SettingsCancelled()) return std::nullopt;
  return TransferOutcome{dialog.Result(), dialog.OutcomeText()};
}

std::string TransferDialog::OutcomeText() const {
  TransferRetries retries;
  // Only resends and refusals are taken from the log; the summary is worded from them with the
  // direction and the result.
  retries.Resent = log_->EventCount(TransferEvent::Kind::Resent);
  retries.Refused = log_->EventCount(TransferEvent::Kind::Refused);
  return TransferOutcomeText(profile_, request_.Direction, result_, retries);
}

void TransferDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  // Sizes the log view for this screen and keeps the dialog within it before the user first sees
  // it.
  KeepOnScreen();
  // After the dialog is on the screen, so that the settings dialog opens over it.
  QTimer::singleShot(0, this, &TransferDialog::StartWhenShown);
}

void TransferDialog::StartWhenShown() {
  if (profile_.SettingsDialog != SettingsDialogKind::PortComponentSetup) {
    CoordUnit* unit = request_.Unit ? request_.Unit : &unit_;
    PortSettingsDialog settings(profile_, &comPort_, request_.Direction, unit, request_.CommparaDir,
                                ui_, this, request_.Ports);
    // Any answer other than Accepted, including closing the settings dialog, counts as a cancel.
    if (ui_.ExecDialog(settings) != QDialog::Accepted) settingsCancelled_ = true;
    if (!settingsCancelled_) {
      // The unit chosen in the settings dialog is copied back before OpenPort builds the records
      // from unit_.
      unit_ = *unit;
      if (request_.SettingsConfirmed) request_.SettingsConfirmed();
      OpenPort();
    }
  }
  if (settingsCancelled_) {
    // Nothing was opened and nothing is to be said: the dialog goes at once.
    done_ = true;
    done(QDialog::Rejected);
    return;
  }
  StartDialogue();
}

void TransferDialog::OpenPort() {
  // Each call replaces the records and the driver; the connections of a replaced driver go with
  // it.
  records_ = std::make_unique<DocumentRecords>(profile_, unit_, *request_.RawUnits);
  TransferSettings settings;
  settings.Direction = request_.Direction;
  settings.InitialKind = request_.InitialKind;
  settings.ClosingPauseMs = request_.ClosingPauseMs;
  settings.MessagePauseMs = request_.MessagePauseMs;
  settings.AnswerNoticeMs = request_.AnswerNoticeMs;
  driver_ =
      std::make_unique<TransferDriver>(profile_, settings, *records_, request_.Lines, log_.get());
  // Port and baud rate are logged before the open is tried, so a failed open still shows in the
  // log what was tried.
  log_->NotePort(request_.Direction, comPort_.Port, comPort_.BaudRate);
  connect(driver_.get(), &TransferDriver::statusChanged, this,
          [this](const QString& text) { statusLabel_->setText(text); });
  connect(driver_.get(), &TransferDriver::countChanged, this, [this](int count) {
    counterLabel_->setText(QString::number(count));
    // The prompt is hidden once the first record has been counted.
    if (count > 0) promptLabel_->setVisible(false);
  });
  connect(driver_.get(), &TransferDriver::finished, this, &TransferDialog::Finished);
  PortOpenFailure failure;
  portOpened_ = driver_->OpenPort(comPort_, &failure);
  // The driver is kept even when the port did not open, because StartDialogue calls StartFailed on
  // it.
  if (!portOpened_) ReportOpenFailure(failure);
}

// Every edition says why: the Chinese edition below its own warning, the English edition in a
// warning box, the early English edition in its error box. The status line and the log keep it
// as well.
void TransferDialog::ReportOpenFailure(const PortOpenFailure& failure) {
  const std::string why = PortOpenFailureText(profile_, failure);
  log_->Note(why);
  const QString openError = Utf8(why);
  statusLabel_->setText(openError);
  switch (profile_.PortOpenFailure) {
    case PortOpenFailureKind::WarningBox: {
      const TransferTexts t = TransferDialogTexts(profile_);
      // The warning-box edition puts the system's reason on a new line below its own warning text.
      Warn(Utf8(t.PortWarningCaption), Utf8(t.PortWarningText) + "\n" + openError);
      break;
    }
    case PortOpenFailureKind::Nothing:
      Warn(Utf8(Text(profile_, TextId::WarningCaption)), openError);
      break;
    // The empty caption sends the reason to the program's error box through Warn.
    case PortOpenFailureKind::ComponentErrorText: Warn(QString(), openError); break;
  }
}

void TransferDialog::StartDialogue() {
  if (portOpened_) {
    promptLabel_->setVisible(true);
    driver_->Start();
  } else {
    driver_->StartFailed();
  }
}

void TransferDialog::Finished(const TransferResult& result) {
  result_ = result;
  done_ = true;
  promptLabel_->setVisible(false);
  // Without the log on screen the dialog ends at once, accepted.
  if (!detailsButton_->isChecked()) {
    done(QDialog::Accepted);
    return;
  }
  // The log is being read: it stays on the screen until the user closes the dialog.
  cancelButton_->setText(Utf8(Text(profile_, TextId::TransferClose)));
  // done_ is already set, so Cancel (now Close), Escape and the close box all end the dialog from
  // here.
  saveLogButton_->setEnabled(true);
}

void TransferDialog::KeepOnScreen() {
  QScreen* s = screen();
  if (!s) return;
  const QRect room = s->availableGeometry();
  // The log is as wide as the screen allows, up to its own width.
  const int frame = frameGeometry().width() - width();
  // On an available area of 1024 by 600 with a 16-pixel frame: width min(800, 1024-16-48 = 960) =
  // 800, height min(260, 200) = 200; on a 640-wide area the width falls to 576.
  logView_->setMinimumSize(std::min(800, room.width() - frame - 48),
                           std::min(260, room.height() / 3));
  // The layout is activated before adjustSize so that the new minimum size is already in the frame
  // geometry read below.
  layout()->activate();
  adjustSize();
  QRect shown = frameGeometry();
  // Right and bottom are clamped first, then left and top, so a dialog larger than the area keeps
  // its top-left corner visible.
  if (shown.right() > room.right()) shown.moveRight(room.right());
  if (shown.bottom() > room.bottom()) shown.moveBottom(room.bottom());
  if (shown.left() < room.left()) shown.moveLeft(room.left());
  if (shown.top() < room.top()) shown.moveTop(room.top());
  move(shown.topLeft());
}

void TransferDialog::SaveLog() {
  UiServices::FileDialogRequest request;
  request.Title = Utf8(Text(profile_, TextId::TransferLogTitle));
  for (const DialogFilter& f : ParseDialogFilter(Text(profile_, TextId::TransferLogFilter)))
    request.Filters.push_back(f);
  request.FileName = QStringLiteral("transfer.log");
  const auto choice = ui_.SaveFileName(this, request);
  // No choice or an empty path means the save was abandoned; nothing is written.
  if (!choice || choice->Path.isEmpty()) return;
  // encodeName gives the path in the file system's local encoding; a failed write is reported with
  // the chosen path.
  if (!WriteFileAtomically(QFile::encodeName(choice->Path).toStdString(), log_->Text()))
    ui_.ReportError(this, CannotCreateFileText(choice->Path.toStdString()));
}

void TransferDialog::CancelTransfer() {
  if (driver_) driver_->Cancel();
}

void TransferDialog::reject() {
  // Before the end, reject only asks the driver to cancel; the dialog then goes through Finished.
  if (done_) {
    QDialog::reject();
    return;
  }
  CancelTransfer();  // Escape is the Cancel button
}

void TransferDialog::closeEvent(QCloseEvent* event) {
  // Once done_ is set a close request is accepted; before that it is refused and turned into a
  // cancel.
  if (done_) {
    event->accept();
    return;
  }
  // Closed only through the dialogue's own end, after the closing pause.
  event->ignore();
  if (driver_) driver_->Cancel();
}

// With a caption a warning box; without one the program's error box.
void TransferDialog::Warn(const QString& caption, const QString& text) {
  if (caption.isEmpty()) {
    ui_.ReportError(this, text.toStdString());
  } else {
    ui_.Message(this, text, caption, UiServices::Icon::Warning);
  }
}

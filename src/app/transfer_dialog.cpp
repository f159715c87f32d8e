#include "transfer_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "link/document_records.h"
#include "link/transfer_texts.h"
#include "port_settings_dialog.h"
#include "qtlink/port_list.h"
#include "qtlink/transfer_driver.h"
#include "rawconv/raw_records.h"
#include "ui_services.h"

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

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
  if (!request_.Lines) request_.Lines = &ownLines_;
  if (!request_.RawUnits) {
    ownRawUnits_ = std::make_unique<RawUnitState>();
    request_.RawUnits = ownRawUnits_.get();
  }
  if (request_.Unit) unit_ = *request_.Unit;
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
  cancelButton_ = new QPushButton(Utf8(t.CancelButton), this);
  cancelButton_->setObjectName("cancelButton");
  connect(cancelButton_, &QPushButton::clicked, this, &TransferDialog::CancelTransfer);

  auto* counter = new QHBoxLayout;
  counter->addStretch();
  counter->addWidget(counterCaption_);
  counter->addWidget(counterLabel_);
  counter->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancelButton_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 18, 24, 14);
  layout->setSpacing(12);
  layout->addWidget(statusLabel_);
  layout->addLayout(counter);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  if (profile_.SettingsDialog == SettingsDialogKind::PortComponentSetup) {
    // The early English edition sets its port up when the dialog is created, not when shown.
    RunPortSetup(&comPort_, request_.CommparaDir, ui_, parent);
    portOpened_ = OpenPort(&openError_);
    if (!portOpened_) Warn(QString(), openError_);
  }
}

TransferDialog::~TransferDialog() = default;

TransferResult TransferDialog::RunTransfer(const EditionProfile& profile,
                                           const TransferRequest& request, UiServices& ui,
                                           QWidget* parent) {
  TransferDialog dialog(profile, request, ui, parent);
  ui.ExecProgressDialog(dialog);
  return dialog.Result();
}

void TransferDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  // After the dialog is on the screen, so that the settings dialog opens over it.
  QTimer::singleShot(0, this, &TransferDialog::StartWhenShown);
}

void TransferDialog::StartWhenShown() {
  if (profile_.SettingsDialog != SettingsDialogKind::PortComponentSetup) {
    CoordUnit* unit = request_.Unit ? request_.Unit : &unit_;
    PortSettingsDialog settings(profile_, &comPort_, request_.Direction, unit, request_.CommparaDir,
                                ui_, this);
    ui_.ExecDialog(settings);
    unit_ = *unit;
    portOpened_ = OpenPort(&openError_);
    if (!portOpened_ && profile_.PortOpenFailure == PortOpenFailureKind::WarningBox) {
      const TransferTexts t = TransferDialogTexts(profile_);
      Warn(Utf8(t.PortWarningCaption), Utf8(t.PortWarningText));
    }
  }
  StartDialogue();
}

bool TransferDialog::OpenPort(QString* error) {
  records_ = std::make_unique<DocumentRecords>(profile_, unit_, *request_.RawUnits);
  TransferSettings settings;
  settings.Direction = request_.Direction;
  settings.InitialKind = request_.InitialKind;
  settings.ClosingPauseMs = request_.ClosingPauseMs;
  settings.MessagePauseMs = request_.MessagePauseMs;
  settings.AnswerNoticeMs = request_.AnswerNoticeMs;
  driver_ = std::make_unique<TransferDriver>(profile_, settings, *records_, request_.Lines);
  connect(driver_.get(), &TransferDriver::statusChanged, this,
          [this](const QString& text) { statusLabel_->setText(text); });
  connect(driver_.get(), &TransferDriver::countChanged, this,
          [this](int count) { counterLabel_->setText(QString::number(count)); });
  connect(driver_.get(), &TransferDriver::finished, this, &TransferDialog::Finished);
  QString why;
  if (driver_->OpenPort(comPort_, &why)) return true;
  *error = QStringLiteral("Cannot open serial port %1: %2")
               .arg(QString::fromStdString(comPort_.Port), why);
  return false;
}

void TransferDialog::StartDialogue() {
  if (portOpened_) {
    driver_->Start();
  } else {
    driver_->StartFailed();
  }
}

void TransferDialog::Finished(const TransferResult& result) {
  result_ = result;
  done_ = true;
  done(QDialog::Accepted);
}

void TransferDialog::CancelTransfer() {
  if (driver_) driver_->Cancel();
}

void TransferDialog::reject() {
  if (done_) {
    QDialog::reject();
    return;
  }
  CancelTransfer();  // Escape is the Cancel button
}

void TransferDialog::closeEvent(QCloseEvent* event) {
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

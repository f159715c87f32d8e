/*
 * Runs one serial download or upload in a modal, stay-on-top dialog with a status line, a record
 * counter and a Cancel button. The constructor builds the widgets and, for the
 * port-component-setup edition, runs port setup and opens the port at once; every other edition
 * does both in FormShow, which showEvent defers until the dialog is on screen. OpenPort makes the
 * records and the TransferDriver and wires its signals to the labels and to Finished;
 * StartDialogue then starts the driver or has it report the failed start. Until Finished sets
 * done_, Escape and close requests only ask the driver to cancel.
 */
#include "trans.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "Unit3.h"
#include "link/link_transfer_records.h"
#include "link/trans_texts.h"
#include "qtlink/port_list.h"
#include "qtlink/transfer_driver.h"
#include "rawconv/Jlxrawconv.h"

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TForm2::TForm2(const EditionProfile& profile, const TransferRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      profile_(profile),
      request_(request),
      comPort_(DefaultPortSettings(profile, FirstSystemPort())) {
  setObjectName("Form2");
  setModal(true);
  // Without caller-supplied storage the lines and raw units live in the dialog itself, so they
  // last only as long as the dialog does.
  if (!request_.Lines) request_.Lines = &ownLines_;
  if (!request_.RawUnits) {
    ownRawUnits_ = std::make_unique<RawUnitState>();
    request_.RawUnits = ownRawUnits_.get();
  }
  // unit_ is a copy; the caller's unit changes only through the pointer handed to the settings
  // form in FormShow.
  if (request_.Unit) unit_ = *request_.Unit;
  // Until Finished replaces it, the result reads as a cancelled transfer of the initial kind with
  // no records.
  result_ = TransferResult{request_.InitialKind, TransferEnd::Cancelled, 0, ""};

  const TransferTexts t = TransferDialogTexts(profile);
  setWindowTitle(Utf8(t.Caption));
  Label1 = new QLabel(Utf8(t.Waiting), this);
  Label1->setObjectName("Label1");
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setMinimumWidth(320);
  Label2 = new QLabel(Utf8(t.CounterCaption), this);
  Label2->setObjectName("Label2");
  Label3 = new QLabel(QStringLiteral("0"), this);
  Label3->setObjectName("Label3");
  Label3->setMinimumWidth(60);
  Button1 = new QPushButton(Utf8(t.CancelButton), this);
  Button1->setObjectName("Button1");
  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

  auto* counter = new QHBoxLayout;
  counter->addStretch();
  counter->addWidget(Label2);
  counter->addWidget(Label3);
  counter->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 18, 24, 14);
  layout->setSpacing(12);
  layout->addWidget(Label1);
  layout->addLayout(counter);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  if (profile_.SettingsDialog == SettingsDialogKind::PortComponentSetup) {
    // The early English edition sets its port up when the dialog is created, not when shown.
    RunPortSetup(
        &comPort_, request_.CommparaDir, request_.Ui.RunSettings,
        [this](QWidget*, const QString& text) { Warn(QString(), text); }, parent);
    // A failed open is warned about here, yet the dialogue still runs later: StartDialogue sees
    // portOpened_ false and calls StartFailed.
    portOpened_ = OpenPort(&openError_);
    if (!portOpened_) Warn(QString(), openError_);
  }
}

TForm2::~TForm2() = default;

TransferResult TForm2::RunTransfer(const EditionProfile& profile, const TransferRequest& request,
                                   QWidget* parent) {
  TForm2 dialog(profile, request, parent);
  dialog.exec();
  return dialog.Result();
}

void TForm2::RunTransfer(const EditionProfile& profile, const TransferRequest& request,
                         TransferHost& host, QWidget* parent) {
  TransferResult result = RunTransfer(profile, request, parent);
  host.TransferFinished(request.Direction, result);
}

void TForm2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // showEvent runs on every show; the centring and the deferred start happen once only.
  if (shown_) return;
  shown_ = true;
  // Moves the dialog so that its centre sits on the centre of the screen's available area.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  // After the dialog is on the screen, so that the settings dialog opens over it.
  QTimer::singleShot(0, this, &TForm2::FormShow);
}

void TForm2::FormShow() {
  if (profile_.SettingsDialog != SettingsDialogKind::PortComponentSetup) {
    // The settings form edits the caller's unit when one was passed, otherwise the dialog's own
    // copy.
    CoordUnit* unit = request_.Unit ? request_.Unit : &unit_;
    TForm3 form3(
        profile_, &comPort_, request_.Direction, unit, request_.CommparaDir,
        [this](QWidget*, const QString& text) { Warn(QString(), text); }, this);
    if (request_.Ui.RunSettings) {
      request_.Ui.RunSettings(form3);
    } else {
      form3.exec();
    }
    // Copied back before OpenPort, because the records are built from unit_, not from the pointer.
    unit_ = *unit;
    portOpened_ = OpenPort(&openError_);
    // Only the warning-box edition tells the user here; other editions show nothing until
    // StartDialogue calls StartFailed.
    if (!portOpened_ && profile_.PortOpenFailure == PortOpenFailureKind::WarningBox) {
      const TransferTexts t = TransferDialogTexts(profile_);
      Warn(Utf8(t.PortWarningCaption), Utf8(t.PortWarningText));
    }
  }
  StartDialogue();
}

bool TForm2::OpenPort(QString* error) {
  // Each call replaces the records and the driver; the connections below belong to the new driver
  // and end with it.
  records_ = std::make_unique<LinkTransferRecords>(profile_, unit_, *request_.RawUnits);
  TransferSettings settings;
  settings.Direction = request_.Direction;
  settings.InitialKind = request_.InitialKind;
  settings.ClosingPauseMs = request_.ClosingPauseMs;
  settings.MessagePauseMs = request_.MessagePauseMs;
  driver_ = std::make_unique<TransferDriver>(profile_, settings, *records_, request_.Lines);
  connect(driver_.get(), &TransferDriver::statusChanged, this,
          [this](const QString& text) { Label1->setText(text); });
  connect(driver_.get(), &TransferDriver::countChanged, this,
          [this](int count) { Label3->setText(QString::number(count)); });
  connect(driver_.get(), &TransferDriver::finished, this, &TForm2::Finished);
  QString why;
  // The driver is kept even on failure, so StartDialogue can still call StartFailed on it.
  if (driver_->OpenPort(comPort_, &why)) return true;
  *error = QStringLiteral("Cannot open serial port %1: %2")
               .arg(QString::fromStdString(comPort_.Port), why);
  return false;
}

void TForm2::StartDialogue() {
  if (portOpened_) {
    driver_->Start();
  } else {
    driver_->StartFailed();
  }
}

void TForm2::Finished(const TransferResult& result) {
  result_ = result;
  // done_ is set so that any later reject or close request lets the dialog go instead of turning
  // into a cancel.
  done_ = true;
  done(QDialog::Accepted);
}

void TForm2::Button1Click() {
  // Before OpenPort has run there is no driver, and a cancel does nothing.
  if (driver_) driver_->Cancel();
}

void TForm2::reject() {
  // Before the end, reject keeps the dialog open and asks the driver to cancel; the dialog then
  // goes through Finished.
  if (done_) {
    QDialog::reject();
    return;
  }
  Button1Click();  // Escape is the Cancel button
}

void TForm2::closeEvent(QCloseEvent* event) {
  if (done_) {
    event->accept();
    return;
  }
  // Closed only through the dialogue's own end, after the closing pause.
  event->ignore();
  if (driver_) driver_->Cancel();
}

void TForm2::Warn(const QString& caption, const QString& text) {
  // A Warn callback in the request takes every warning; without one, a warning box titled with the
  // caption, or with the application's display name when the caption is empty.
  if (request_.Ui.Warn) {
    request_.Ui.Warn(this, caption, text);
  } else {
    QMessageBox::warning(this, caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption,
                         text);
  }
}

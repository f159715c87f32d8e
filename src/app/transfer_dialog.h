// TransferDialog, the transfer dialog: modal, on top, without a close box. It shows the settings
// dialog, opens the serial port and runs the download or upload dialogue of
// link/transfer_engine.h on the event loop, so the window stays responsive while a record is read.
// RunTransfer shows it through the dialog seam and returns when the closing pause is over and the
// port is closed; result.Kind is the document's kind from then on (a download hands back the kind
// of its last record, an upload leaves it as it was). A Cancel in the settings dialog ends it
// before the port is opened: no result then, and nothing of the job may change.
//
// The dialog keeps a log of the dialogue (link/transfer_log.h); Details shows it as it grows.
// When the transfer ends while the log is shown, the dialog stays open: the log can be saved, and
// Cancel has become Close. A port that cannot be opened is reported in every edition with the
// system's reason.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <QDialog>

#include "edition/edition_profile.h"
#include "job/document_types.h"
#include "link/port_settings.h"
#include "link/transfer_seams.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TransferLog;
class SteadyLinkClock;
class PortSource;
class TransferDriver;
class DocumentRecords;
class UiServices;
struct PortOpenFailure;
struct RawUnitState;

struct TransferRequest {
  TransferDirection Direction = TransferDirection::Download;
  DocumentKind InitialKind = DocumentKind::CoordinateJob;
  CoordUnit* Unit = nullptr;  // null: metre
  std::vector<std::string>* Lines = nullptr;
  RawUnitState* RawUnits = nullptr;
  std::string CommparaDir;
  int ClosingPauseMs = 2000;
  int MessagePauseMs = 2000;
  int AnswerNoticeMs = 10000;   // an upload without an answer this long says it waits for one
  PortSource* Ports = nullptr;  // the ports the settings dialog lists; null: the system's
  // Called once the settings are confirmed, before the port opens (the window's New before a
  // download); `Lines` and `Unit` must still point where they did.
  std::function<void()> SettingsConfirmed;
};

// What RunTransfer hands back: the dialogue's result and the line that says how it ended.
struct TransferOutcome {
  TransferResult Result;
  std::string Summary;  // UTF-8, see link/transfer_outcome.h
};

class TransferDialog : public QDialog {
  Q_OBJECT
 public:
  // The settings dialog and every message of the transfer go through `ui`.
  TransferDialog(const EditionProfile& profile, const TransferRequest& request, UiServices& ui,
                 QWidget* parent = nullptr);
  ~TransferDialog() override;

  // Create, show modally, destroy; see the top of this file.
  static std::optional<TransferOutcome> RunTransfer(const EditionProfile& profile,
                                                    const TransferRequest& request, UiServices& ui,
                                                    QWidget* parent);

  const TransferResult& Result() const { return result_; }
  // The settings dialog was cancelled: the port was never opened.
  bool SettingsCancelled() const { return settingsCancelled_; }
  // How the transfer ended, with its resends and refusals (once it has ended).
  std::string OutcomeText() const;
  // The port the transfer used (after the settings dialog).
  const PortSettings& Port() const { return comPort_; }

  QLabel* statusLabel() const { return statusLabel_; }
  QLabel* counterLabel() const { return counterLabel_; }  // the records so far
  QLabel* promptLabel() const { return promptLabel_; }    // what to do on the instrument
  QPushButton* cancelButton() const { return cancelButton_; }
  QPushButton* detailsButton() const { return detailsButton_; }
  QPushButton* saveLogButton() const { return saveLogButton_; }
  QPlainTextEdit* logView() const { return logView_; }
  const TransferLog& Log() const { return *log_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void CancelTransfer();
  void StartWhenShown();
  // Makes the driver and opens the port; a port that does not open is reported at once.
  void OpenPort();
  void StartDialogue();
  void Finished(const TransferResult& result);
  void Warn(const QString& caption, const QString& text);
  void ReportOpenFailure(const PortOpenFailure& failure);
  void SaveLog();
  // After the dialog changed its size: all of it on the screen it is on.
  void KeepOnScreen();

  const EditionProfile& profile_;
  UiServices& ui_;
  QLabel* statusLabel_ = nullptr;
  QLabel* counterCaption_ = nullptr;
  QLabel* counterLabel_ = nullptr;
  QLabel* promptLabel_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* detailsButton_ = nullptr;
  QPushButton* saveLogButton_ = nullptr;
  QPlainTextEdit* logView_ = nullptr;
  std::unique_ptr<SteadyLinkClock> logClock_;
  std::unique_ptr<TransferLog> log_;
  TransferRequest request_;
  PortSettings comPort_;
  CoordUnit unit_ = CoordUnit::Metre;
  std::unique_ptr<DocumentRecords> records_;
  std::unique_ptr<TransferDriver> driver_;
  bool shown_ = false;
  bool portOpened_ = false;
  bool done_ = false;
  bool settingsCancelled_ = false;
  TransferResult result_{};
  std::vector<std::string> ownLines_;          // when the caller passes no lines
  std::unique_ptr<RawUnitState> ownRawUnits_;  // when the caller passes no raw units
};

// TransferDialog, the transfer dialog: modal, on top, without a close box. It shows the settings dialog,
// opens the serial port and runs the download or upload dialogue of link/transfer_engine.h on the
// event loop, so the window stays responsive while a record is read.
//
// How the main window uses it (Download, F9 / Upload, F10):
//
//   TransferRequest request;
//   request.Direction = TransferDirection::Download;          // or Upload
//   request.InitialKind = <the document's kind>;
//   request.Unit = &<the document's CoordUnit>;               // the English dialog may change it
//   request.Lines = &<the document's lines>;                  // appended to / read from directly
//   request.RawUnits = &<the program's RawUnitState>;         // lives as long as the program
//   request.CommparaDir = CommparaDirectory(<program dir>);
//   request.Ui.Warn = <bridge to the dialog seam's message box>;
//   TransferResult result = TransferDialog::RunTransfer(profile, request, this);
//
// RunTransfer creates the dialog, shows it modally, destroys it and returns when the closing
// pause is over, the port closed. result.Kind is the document's kind from now on (a download
// hands back the kind of its last record; an upload leaves it as it was); result.RecordCount
// is what counterLabel showed; result.End tells how it ended. The main window's follow-up is then
// one call of its own: for a download, a CoordinateJob gets LinesToTable, the job view, Sort,
// the count and row 1; an ObservationListing gets the listing view, Modified and the listing
// caption. A host that prefers a callback passes a TransferHost to the other overload.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/document_types.h"
#include "link/port_settings.h"
#include "link/transfer_seams.h"

class QLabel;
class QPushButton;
class TransferDriver;
class DocumentRecords;
struct RawUnitState;

// The hooks through which the dialog asks or tells the user something; tests replace them.
struct TransferUi {
  // Runs a settings dialog modally (PortSettingsDialog or the early English setup dialog).
  std::function<int(QDialog&)> RunSettings;
  // A message box with a warning icon (the port cannot be opened), or with an empty caption the
  // program's error box (Commpara cannot be read or written, the early English port error).
  std::function<void(QWidget* parent, const QString& caption, const QString& text)> Warn;
};

struct TransferRequest {
  TransferDirection Direction = TransferDirection::Download;
  DocumentKind InitialKind = DocumentKind::CoordinateJob;
  CoordUnit* Unit = nullptr;                 // null: metre
  std::vector<std::string>* Lines = nullptr;
  RawUnitState* RawUnits = nullptr;
  std::string CommparaDir;
  int ClosingPauseMs = 2000;
  int MessagePauseMs = 2000;
  TransferUi Ui;
};

// The main window's side, for hosts that take the end as a call.
class TransferHost {
 public:
  virtual ~TransferHost() = default;
  virtual void TransferFinished(TransferDirection direction, const TransferResult& result) = 0;
};

class TransferDialog : public QDialog {
  Q_OBJECT
 public:
  TransferDialog(const EditionProfile& profile, const TransferRequest& request, QWidget* parent = nullptr);
  ~TransferDialog() override;

  // Create, show modally, destroy; see the top of this file.
  static TransferResult RunTransfer(const EditionProfile& profile, const TransferRequest& request,
                                    QWidget* parent);
  static void RunTransfer(const EditionProfile& profile, const TransferRequest& request,
                          TransferHost& host, QWidget* parent);

  const TransferResult& Result() const { return result_; }
  // The port the transfer used (after the settings dialog).
  const PortSettings& Port() const { return comPort_; }

  QLabel* statusLabel = nullptr;   // status
  QLabel* counterCaption = nullptr;   // the counter's caption
  QLabel* counterLabel = nullptr;   // RecordCount
  QPushButton* cancelButton = nullptr;  // Cancel

  void CancelTransfer();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void StartWhenShown();
  bool OpenPort(QString* error);
  void StartDialogue();
  void Finished(const TransferResult& result);
  void Warn(const QString& caption, const QString& text);

  const EditionProfile& profile_;
  TransferRequest request_;
  PortSettings comPort_;
  CoordUnit unit_ = CoordUnit::Metre;
  std::unique_ptr<DocumentRecords> records_;
  std::unique_ptr<TransferDriver> driver_;
  bool shown_ = false;
  bool portOpened_ = false;
  QString openError_;
  bool done_ = false;
  TransferResult result_{};
  std::vector<std::string> ownLines_;         // when the caller passes no lines
  std::unique_ptr<RawUnitState> ownRawUnits_;  // when the caller passes no raw units
};

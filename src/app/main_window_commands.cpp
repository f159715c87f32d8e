// MainWindow's commands that run the work of other units: Print, Export, Import, Define Export
// Format, Download and Upload. Each asks the user through the window's UiServices.
#include <QCoreApplication>
#include <QFile>
#include <QPrinter>

#include "exchange_commands.h"
#include "file_memory.h"
#include "link/document_records.h"
#include "main_window.h"
#include "print_command.h"
#include "rawconv/raw_records.h"
#include "text/ini_text.h"
#include "transfer_dialog.h"
#include "user_format_dialog.h"
#include "window_text.h"

std::string MainWindow::CommparaDir() const {
  if (!environment_.CommparaDir.empty()) return environment_.CommparaDir;
  return CommparaDirectory(ToPath(QCoreApplication::applicationDirPath()));
}

// The lines as they stand: table edits since the last write-back are not printed.
void MainWindow::PrintJob() {
  if (!CommitCellEdit()) return;
  QPrinter printer(QPrinter::HighResolution);
  RunPrintCommand(ui_, this, printer, profile_, windowTitle(), session_.Document().Kind,
                  session_.Document().Lines);
}

void MainWindow::ExportJob() {
  if (!CommitCellEdit()) return;
  // The write-back stands even when the dialog is then cancelled.
  session_.WriteBackForExport();
  ExportJobToFile(profile_, CommparaDir(), session_.Document().Lines,
                  files_->ExchangeDialogsFor(false, ui_, this));
  files_->KeepExchangeChoice(false);
}

void MainWindow::ImportJob() {
  if (!AskSaveChanges()) return;
  // Nothing of the open job changes until the new one has been read whole.
  std::optional<ImportedJob> job =
      ImportJobFromFile(profile_, files_->ExchangeDialogsFor(true, ui_, this));
  files_->KeepExchangeChoice(true);
  if (!job) return;
  ShowImportedJob(std::move(job->Lines), job->StatusText);
  ShowImportReport(job->Report);
}

void MainWindow::DefineExportFormat() {
  UserFormatDialog form(profile_, CommparaDir(), ui_, this);
  ui_.ExecDialog(form);
}

// The transfer works on the session's copy of the lines and unit in `job`.
TransferRequest MainWindow::TransferRequestFor(JobSession::TransferJob& job,
                                               TransferDirection direction) {
  TransferRequest request;
  request.Direction = direction;
  request.InitialKind = job.Kind;
  request.Unit = &job.Unit;  // the English settings dialog sets the job's unit here
  request.Lines = &job.Lines;
  request.RawUnits = rawUnits_.get();
  request.CommparaDir = CommparaDir();
  request.ClosingPauseMs = environment_.TransferClosingPauseMs;
  request.MessagePauseMs = environment_.TransferMessagePauseMs;
  return request;
}

void MainWindow::DownloadJob() {
  if (StartNew(true) != NewOutcome::Started) return;
  JobSession::TransferJob job = session_.BeginDownload();
  const TransferResult result = TransferDialog::RunTransfer(
      profile_, TransferRequestFor(job, TransferDirection::Download), ui_, this);
  ShowDownloadResult(std::move(job), result.Kind);
}

void MainWindow::UploadJob() {
  if (!CommitCellEdit()) return;
  std::optional<JobSession::TransferJob> job = session_.BeginUpload();
  if (!job) return;
  // A coordinate that is no number would reach the instrument as another value: refused before
  // the settings dialog and the port, as the command line refuses it.
  std::string error;
  if (!CheckUploadCoordinates(profile_, job->Lines, &error)) {
    ui_.ErrorBox(this, QString::fromStdString(error));  // the message has its full stop
    return;
  }
  TransferDialog::RunTransfer(profile_, TransferRequestFor(*job, TransferDirection::Upload), ui_,
                              this);
  session_.EndUpload(*job);
}

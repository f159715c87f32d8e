// MainWindow's commands: the job's files, its records, and the work of other units (Print,
// Export, Import, Define Export Format, Download, Upload). Each asks the user through the
// window's UiServices and leaves the window to ShowSession what the session then holds.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPrinter>

#include "command_table.h"
#include "compute_coordinates.h"
#include "edition/text_catalogue.h"
#include "exchange_commands.h"
#include "file_memory.h"
#include "gbk_text.h"
#include "link/document_records.h"
#include "main_window.h"
#include "print_command.h"
#include "rawconv/raw_records.h"
#include "text/ini_text.h"
#include "transfer_dialog.h"
#include "user_format_dialog.h"
#include "view_stack.h"
#include "window_text.h"

// ---------------------------------------------------------------- the job's files

bool MainWindow::AskSaveChanges() {
  if (!session_.Document().Modified) return true;
  // Yes saves the table: what is still being typed into a cell is checked first.
  if (!CommitCellEdit()) return false;
  const BoxText q = SaveChangesQuestion(profile_);
  switch (ui_.Ask(this, Utf8(q.Text), Utf8(q.Caption), UiServices::Icon::Question,
                  UiServices::Buttons::YesNoCancel)) {
    case UiServices::Answer::No: return true;
    // The calling command goes on only once the job is really saved: a cancelled or failed
    // Save As must not lose the changes the user just asked to keep.
    case UiServices::Answer::Yes: return SaveJobAs();
    default: return false;
  }
}

bool MainWindow::NewJob() { return StartNew(false) != NewOutcome::Cancelled; }

MainWindow::NewOutcome MainWindow::StartNew(bool forDownload) {
  if (session_.NewWouldChangeNothing()) return NewOutcome::Started;
  if (!AskSaveChanges()) return NewOutcome::Cancelled;
  bool recordsKept = false;
  if (AsksBeforeClearing(profile_)) {
    const BoxText q = ClearQuestion(profile_);
    recordsKept = ui_.Ask(this, Utf8(q.Text), Utf8(q.Caption), UiServices::Icon::Question,
                          UiServices::Buttons::YesNo) != UiServices::Answer::Yes;
  }
  // A download appends to the job's lines: keeping the old records there would mix the two
  // jobs, so a No stops the download before anything of the job changes.
  if (recordsKept && forDownload) return NewOutcome::RecordsKept;
  if (!recordsKept) ClearAllRecords();
  session_.StartNewJob();
  ShowSession(JobChange::Renamed);
  return recordsKept ? NewOutcome::RecordsKept : NewOutcome::Started;
}

void MainWindow::OpenJob() {
  if (!AskSaveChanges()) return;
  auto choice = ui_.OpenFileName(
      this, files_->JobDialog(OpenDialogTitle(profile_), OpenDialogFilter(profile_)));
  if (!choice) return;
  files_->RememberJobFolder(choice->Path);
  OpenPath(choice->Path);
}

bool MainWindow::SaveJob() {
  if (!CommitCellEdit()) return false;
  std::string error;
  switch (session_.Save(&error)) {
    case JobSession::SaveResult::Saved:
      files_->RememberRecentFile(session_.Document().FilePath);
      return true;
    case JobSession::SaveResult::NeedsName: return SaveJobAs();
    case JobSession::SaveResult::Failed: break;
  }
  ShowError(error);
  return false;
}

bool MainWindow::SaveJobAs() {
  if (!CommitCellEdit()) return false;
  session_.WriteBack();
  UiServices::FileDialogRequest request = files_->JobDialog(
      SaveDialogTitle(profile_), SaveDialogFilter(profile_, session_.IsListing()));
  request.FileName = FromPath(session_.Document().JobName);
  auto choice = ui_.SaveFileName(this, request);
  if (!choice) return false;
  files_->RememberJobFolder(choice->Path);
  std::string error;
  if (!session_.SaveAs(ToPath(choice->Path), &error)) {
    ShowError(error);
    return false;
  }
  ShowSession(JobChange::Texts);
  files_->RememberRecentFile(session_.Document().FilePath);
  return true;
}

void MainWindow::ExitProgram() { close(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  if (AskSaveChanges())
    event->accept();
  else
    event->ignore();
}

void MainWindow::ShowError(const std::string& message) { ui_.ReportError(this, message); }

// ---------------------------------------------------------------- the records

void MainWindow::SortRecords() {
  if (!CommitCellEdit()) return;
  ChangeRecords(JobChange::Records, [this] { session_.Sort(); });
}

void MainWindow::DeleteRecord() {
  const BoxText q = DeleteQuestion(profile_);
  if (ui_.Ask(this, Utf8(q.Text), Utf8(q.Caption), UiServices::Icon::Question,
              UiServices::Buttons::YesNo) != UiServices::Answer::Yes)
    return;
  ChangeRecords(JobChange::Records, [this] { session_.DeleteRow(CurrentRow()); });
}

void MainWindow::ClearRecords() {
  if (AsksBeforeClearing(profile_)) {
    const BoxText q = ClearQuestion(profile_);
    if (ui_.Ask(this, Utf8(q.Text), Utf8(q.Caption), UiServices::Icon::Question,
                UiServices::Buttons::YesNo) != UiServices::Answer::Yes)
      return;
  }
  ClearAllRecords();
}

void MainWindow::ClearAllRecords() {
  ChangeRecords(JobChange::Cleared, [this] { session_.ClearRecords(); });
}

void MainWindow::FindPoint() {
  const std::optional<int> found =
      session_.FindPoint(CurrentRow(), QStringToGbk(commands_->SearchText()));
  if (!found) return;
  const int row = *found;
  if (row == 0) {
    const BoxText m = NotFoundMessage(profile_);
    ui_.Message(this, Utf8(m.Text), Utf8(m.Caption), UiServices::Icon::None);
    return;
  }
  SelectRowThenColumn(row, 0);
  // The view the job is shown in takes the keys again (the plot when it is shown).
  views_->JobView()->setFocus();
}

void MainWindow::ShowAbout() { ui_.ShowAboutBox(this, profile_, false); }

// ---------------------------------------------------------------- other units' work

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
  ChangeRecords(JobChange::Replaced,
                [&] { session_.AdoptImport(std::move(job->Lines), job->StatusText); });
  ShowImportReport(job->Report);
  if (!job->ReductionReport.empty())
    ShowReductionReport(profile_, job->ReductionReport, QStringLiteral("report.TXT"), ui_, this);
}

void MainWindow::ComputeCoordinates() {
  // The listing stays on screen until the job computed from it replaces it.
  std::optional<ComputedJob> computed = ComputeListingCoordinates(
      profile_, session_.Document().Lines, session_.Document().Unit, ui_, this);
  if (!computed || !AskSaveChanges()) return;
  const QString listing = FromPath(session_.Document().FilePath);
  session_.StartNewJob();
  ChangeRecords(JobChange::Replaced, [&] {
    session_.AdoptImport(std::move(computed->Job.Lines), computed->Job.StatusText);
  });
  ShowImportReport(computed->Job.Report);
  const QString base = listing.isEmpty() ? QString() : QFileInfo(listing).completeBaseName();
  ShowReductionReport(
      profile_, computed->Report,
      (base.isEmpty() ? QStringLiteral("report") : base + QStringLiteral("-report")) +
          QStringLiteral(".TXT"),
      ui_, this);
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
  ChangeRecords(JobChange::Replaced, [&] { session_.EndDownload(std::move(job), result.Kind); });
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

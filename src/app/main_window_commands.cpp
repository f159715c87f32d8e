// MainWindow's commands: the job's files, its records, and the work of other units (Print,
// Export, Import, Define Export Format, Download, Upload). Each asks the user through the
// window's UiServices and leaves the window to ShowSession what the session then holds.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPrinter>

#include "command_table.h"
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
  const NewOutcome asked = AskBeforeNew();
  if (asked == NewOutcome::Cancelled) return asked;
  // A download appends to the job's lines: keeping the old records there would mix the two
  // jobs, so a No stops the download before anything of the job changes.
  if (asked == NewOutcome::RecordsKept && forDownload) return asked;
  ApplyNew(asked);
  return asked == NewOutcome::Unchanged ? NewOutcome::Started : asked;
}

MainWindow::NewOutcome MainWindow::AskBeforeNew() {
  if (session_.NewWouldChangeNothing()) return NewOutcome::Unchanged;
  if (!AskSaveChanges()) return NewOutcome::Cancelled;
  if (AsksBeforeClearing(profile_)) {
    const BoxText q = ClearQuestion(profile_);
    if (ui_.Ask(this, Utf8(q.Text), Utf8(q.Caption), UiServices::Icon::Question,
                UiServices::Buttons::YesNo) != UiServices::Answer::Yes)
      return NewOutcome::RecordsKept;
  }
  return NewOutcome::Started;
}

void MainWindow::ApplyNew(NewOutcome asked) {
  if (asked == NewOutcome::Unchanged || asked == NewOutcome::Cancelled) return;
  if (asked != NewOutcome::RecordsKept) ClearAllRecords();
  session_.StartNewJob();
  ShowSession(JobChange::Renamed);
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
  if (!AskSaveChanges()) {
    event->ignore();
    return;
  }
  files_->KeepWindowPlacement(saveGeometry());
  event->accept();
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
  const NewOutcome asked = AskBeforeNew();
  if (asked == NewOutcome::Cancelled || asked == NewOutcome::RecordsKept) return;
  // The early English edition sets its port up after New, as it always did; the other editions
  // clear the job only once their settings are confirmed, so that a Cancel there leaves it whole.
  const bool newFirst = profile_.SettingsDialog == SettingsDialogKind::PortComponentSetup;
  if (newFirst) ApplyNew(asked);
  // What BeginDownload hands back after New: a coordinate job without lines, in the job's unit.
  JobSession::TransferJob job{DocumentKind::CoordinateJob, session_.Document().Unit, {}};
  if (newFirst) job = session_.BeginDownload();
  TransferRequest request = TransferRequestFor(job, TransferDirection::Download);
  if (!newFirst)
    request.SettingsConfirmed = [this, asked, &job] {
      const CoordUnit chosen = job.Unit;  // the English settings dialog's choice
      ApplyNew(asked);
      job = session_.BeginDownload();
      job.Unit = chosen;
    };
  const std::optional<TransferOutcome> outcome =
      TransferDialog::RunTransfer(profile_, request, ui_, this);
  if (!outcome) return;
  ChangeRecords(JobChange::Replaced,
                [&] { session_.EndDownload(std::move(job), outcome->Result.Kind); });
  SetJobNote(Utf8(outcome->Summary));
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
  const std::optional<TransferOutcome> outcome = TransferDialog::RunTransfer(
      profile_, TransferRequestFor(*job, TransferDirection::Upload), ui_, this);
  session_.EndUpload(*job);
  if (outcome) SetJobNote(Utf8(outcome->Summary));
}

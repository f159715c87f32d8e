// MainWindow's commands: the job's files, its records, and the work of other units (Print,
// Export, Import, Define Export Format, Download, Upload). Each asks the user through the
// window's UiServices and leaves the window to ShowSession what the session then holds.
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinter>

#include "command_table.h"
#include "compute_coordinates.h"
#include "edition/text_catalogue.h"
#include "exchange_commands.h"
#include "file_memory.h"
#include "gbk_text.h"
#include "job/edit_texts.h"
#include "link/document_records.h"
#include "main_window.h"
#include "point_grid_view.h"
#include "print_command.h"
#include "rawconv/raw_records.h"
#include "text/bytes.h"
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
  // A job cut at the table's size is never shortened silently: the lines it did not load stay
  // in its file, or what is shown goes to a new file.
  if (session_.LinesPastCapacity() > 0 && !session_.Document().Untitled) {
    const QString question = Utf8(FillText(profile_, TextId::SaveCutJobQuestion,
                                           std::to_string(session_.LinesPastCapacity())));
    switch (ui_.Ask(this, question, Utf8(Text(profile_, TextId::SaveChangesCaption)),
                    UiServices::Icon::Question, UiServices::Buttons::YesNoCancel)) {
      case UiServices::Answer::Yes: break;
      case UiServices::Answer::No: return SaveJobAsKeeping(false);
      default: return false;
    }
  }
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
  bool keep = false;
  if (session_.LinesPastCapacity() > 0) {
    const QString question = Utf8(FillText(profile_, TextId::SaveAsCutJobQuestion,
                                           std::to_string(session_.LinesPastCapacity())));
    switch (ui_.Ask(this, question, Utf8(Text(profile_, TextId::SaveChangesCaption)),
                    UiServices::Icon::Question, UiServices::Buttons::YesNoCancel)) {
      case UiServices::Answer::Yes: keep = true; break;
      case UiServices::Answer::No: break;
      default: return false;
    }
  }
  return SaveJobAsKeeping(keep);
}

bool MainWindow::SaveJobAsKeeping(bool keepLinesPastCapacity) {
  if (!CommitCellEdit()) return false;
  session_.WriteBack();
  UiServices::FileDialogRequest request = files_->JobDialog(
      SaveDialogTitle(profile_), SaveDialogFilter(profile_, session_.IsListing()));
  request.FileName = FromPath(session_.Document().JobName);
  auto choice = ui_.SaveFileName(this, request);
  if (!choice) return false;
  files_->RememberJobFolder(choice->Path);
  std::string error;
  if (!session_.SaveAs(ToPath(choice->Path), &error, keepLinesPastCapacity)) {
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

// Delete works on every row the selection touches; a selection within one row deletes the
// current row under the question it always had.
void MainWindow::DeleteRecord() {
  const CellBlock block = SelectedBlock();
  const int rows = block.LastRow - block.FirstRow + 1;
  BoxText q = DeleteQuestion(profile_);
  if (rows > 1) {
    std::string first = GbkToUtf8(TrimBytes(session_.Table().Cell(kNameColumn, block.FirstRow)));
    if (first.empty()) first = RowPrefix(profile_) + std::to_string(block.FirstRow);
    q.Text = FillText(profile_, TextId::DeleteRowsQuestion, std::to_string(rows), first);
  }
  if (ui_.Ask(this, Utf8(q.Text), Utf8(q.Caption), UiServices::Icon::Question,
              UiServices::Buttons::YesNo) != UiServices::Answer::Yes)
    return;
  if (rows > 1)
    ChangeRecords(JobChange::Records, [&] { session_.DeleteRows(block.FirstRow, block.LastRow); });
  else
    ChangeRecords(JobChange::Records, [this] { session_.DeleteRow(CurrentRow()); });
}

// Clear asks in every edition: it takes every record at once (Undo brings them back).
void MainWindow::ClearRecords() {
  const BoxText q = AsksBeforeClearing(profile_) ? ClearQuestion(profile_)
                                                 : BoxText{Text(profile_, TextId::ClearAllQuestion),
                                                           Text(profile_, TextId::DeleteCaption)};
  if (ui_.Ask(this, Utf8(q.Text), Utf8(q.Caption), UiServices::Icon::Question,
              UiServices::Buttons::YesNo) != UiServices::Answer::Yes)
    return;
  ClearAllRecords();
}

// ---------------------------------------------------------------- editing the table

CellBlock MainWindow::SelectedBlock() const { return views_->Grid()->SelectedBlock(); }

void MainWindow::UndoChange() {
  std::optional<std::pair<int, int>> cell;
  ChangeRecords(JobChange::Records, [&] { cell = session_.Undo(); });
  if (cell) SelectRowThenColumn(cell->second, cell->first);
}

void MainWindow::RedoChange() {
  std::optional<std::pair<int, int>> cell;
  ChangeRecords(JobChange::Records, [&] { cell = session_.Redo(); });
  if (cell) SelectRowThenColumn(cell->second, cell->first);
}

// The clipboard gets the cells as a spreadsheet takes them (a tab between fields, a line per
// row) and as comma text; one cell alone is its text, as it always was.
void MainWindow::CopyCells() {
  if (!CommitCellEdit()) return;
  const CellBlock block = SelectedBlock();
  const PointTable& table = session_.Table();
  auto* mime = new QMimeData;
  if (block.FirstCol == block.LastCol && block.FirstRow == block.LastRow) {
    mime->setText(GbkToQString(TrimBytes(table.Cell(block.FirstCol, block.FirstRow))));
  } else {
    mime->setText(GbkToQString(CopyCellsText(table, block, '\t')));
    mime->setData(QStringLiteral("text/csv"),
                  GbkToQString(CopyCellsText(table, block, ',')).toUtf8());
  }
  QGuiApplication::clipboard()->setMimeData(mime);
}

void MainWindow::CutCells() {
  if (!CommitCellEdit()) return;
  CopyCells();
  const CellBlock block = SelectedBlock();
  ChangeRecords(JobChange::Records, [&] { session_.EmptyCells(block); });
}

// Lines from a spreadsheet or comma text go in at the current cell, every value checked as a
// typed value is; when any is refused, nothing of the paste is done and the message lists them.
void MainWindow::PasteCells() {
  if (!CommitCellEdit()) return;
  const QString text = QGuiApplication::clipboard()->text();
  if (text.isEmpty()) return;
  PastePlan plan;
  const int col = CurrentCol();
  const int row = CurrentRow();
  ChangeRecords(JobChange::Records, [&] { plan = session_.Paste(col, row, QStringToGbk(text)); });
  if (!plan.Refused.empty()) {
    ui_.Message(this, Utf8(PasteRefusedMessage(profile_, plan.Refused)),
                Utf8(Text(profile_, TextId::OutOfRangeCaption)), UiServices::Icon::Information);
  }
}

void MainWindow::InsertRecordRow() {
  if (!CommitCellEdit()) return;
  bool inserted = false;
  const int row = CurrentRow();
  ChangeRecords(JobChange::Records, [&] { inserted = session_.InsertRow(row); });
  if (!inserted)
    ui_.Message(this, Utf8(Text(profile_, TextId::InsertRowRefused)),
                Utf8(Text(profile_, TextId::OutOfRangeCaption)), UiServices::Icon::Information);
}

void MainWindow::ShowJobNotes(bool justRead) {
  const std::string text = JobNotes(justRead);
  if (text.empty()) return;
  ui_.Message(this, Utf8(text), Utf8(Text(profile_, TextId::OutOfRangeCaption)),
              UiServices::Icon::Information);
}

std::string MainWindow::JobNotes(bool justRead) const {
  std::string text;
  if (session_.IsListing()) return text;
  if (justRead && session_.LinesPastCapacity() > 0)
    text =
        FillText(profile_, TextId::JobCutNote, session_.Document().JobName,
                 std::to_string(session_.LinesPastCapacity()), std::to_string(profile_.MaxRecords));
  const std::string marked = MarkedCellsMessage(profile_, session_.ProblemCells());
  if (!marked.empty()) text += (text.empty() ? "" : "\n\n") + marked;
  return text;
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
  ShowImportReport(job->Report, JobNotes(false));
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
  ShowImportReport(computed->Job.Report, JobNotes(false));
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
  ShowJobNotes(false);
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
  TransferRequest request = TransferRequestFor(*job, TransferDirection::Upload);
  request.SettingsConfirmed = [this] { session_.ConfirmUpload(); };
  const std::optional<TransferOutcome> outcome =
      TransferDialog::RunTransfer(profile_, request, ui_, this);
  if (!outcome) return;  // cancelled in the settings dialog: the job stays as it was
  session_.EndUpload(*job);
  SetJobNote(Utf8(outcome->Summary));
}

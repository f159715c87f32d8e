#include "main_window.h"

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "bevel_panel.h"
#include "edition/text_catalogue.h"
#include "file_memory.h"
#include "gbk_text.h"
#include "listing_view.h"
#include "plot_view.h"
#include "point_grid_view.h"
#include "rawconv/raw_records.h"
#include "screen_fonts.h"
#include "status_panels.h"
#include "text/bytes.h"
#include "window_text.h"

MainWindow::MainWindow(const EditionProfile& profile, UiServices& ui,
                       CommandEnvironment environment, QWidget* parent)
    : QMainWindow(parent),
      profile_(profile),
      ui_(ui),
      environment_(std::move(environment)),
      session_(profile),
      rawUnits_(std::make_unique<RawUnitState>()) {
  Q_INIT_RESOURCE(veltran);
  setObjectName(QStringLiteral("mainWindow"));
  BuildControls();
  BuildToolBar();
  BuildMenus();
  status_ = std::make_unique<StatusPanels>(profile_, statusBar(),
                                           profile_.Texts == TextColumn::Chinese
                                               ? ScreenFont(ScreenFace::SongTi, 15)
                                               : ScreenFont(ScreenFace::TimesNewRoman, 15));
  resize(std::max(600, pointGrid_->width()), 700);
  if (QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  InitialiseWindow();
  files_ = std::make_unique<FileMemory>(profile_, jobMenu_, exitAction_,
                                        [this](const QString& path) { OpenRecentFile(path); });
  setAcceptDrops(true);
}

// The grid and its model are children, destroyed after the session they show: a window still
// open (a close that the leave check refused) goes with the job alive, and they go first.
MainWindow::~MainWindow() {
  pointGrid_->CloseCellEditor();
  pointGrid_->SetHooks(nullptr, nullptr, nullptr, nullptr);
  hide();
  delete pointGrid_;
  delete model_;
}

void MainWindow::InitialiseWindow() {
  ui_.ShowAboutBox(this, profile_, true);

  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &MainWindow::IdleRecount);

  model_->CellsChanged();
  pointGrid_->PlaceAt(0, 1);
  ShowJobTexts();
  status_->SetRow(RowPrefix(profile_));
  ShowJobView();
}

void MainWindow::LoadStartupArguments(const QStringList& arguments) {
  std::vector<std::string> args;
  for (const QString& a : arguments) args.push_back(ToPath(a));
  if (!IsStartupJobArgument(args)) return;
  const std::string path = ToPath(QFileInfo(arguments.first()).absoluteFilePath());
  std::vector<std::string> lines;
  std::string error;
  if (!ReadStartupJob(path, &lines, &error)) {
    ShowError(error);
    return;
  }
  pointGrid_->CloseCellEditor();
  session_.AdoptStartupJob(path, std::move(lines));
  model_->CellsChanged();
  ShowJobTexts();
  files_->RememberJobFolder(FromPath(path));
  files_->RememberRecentFile(path);
}

// ---------------------------------------------------------------- views

void MainWindow::ShowJobTexts() {
  setWindowTitle(Utf8(session_.Caption()));
  status_->SetCount(session_.CountText());
}

void MainWindow::ShowDownloadResult(JobSession::TransferJob job, DocumentKind kind) {
  pointGrid_->CloseCellEditor();
  session_.EndDownload(std::move(job), kind);
  model_->CellsChanged();
  if (kind == DocumentKind::CoordinateJob) {
    ShowJobView();
    ShowJobTexts();
    SelectRowThenColumn(1, 0);
  } else {
    ShowListingView();
    ShowJobTexts();
  }
}

void MainWindow::ShowImportedJob(std::vector<std::string> lines, const std::string& countText) {
  pointGrid_->CloseCellEditor();
  session_.AdoptImport(std::move(lines), countText);
  model_->CellsChanged();
  ShowJobTexts();
  SelectRowThenColumn(1, 0);
}

// ---------------------------------------------------------------- file commands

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
  const bool wasListing = session_.StartNewJob();
  ShowJobTexts();
  SelectRowThenColumn(1, 0);
  if (wasListing) ShowJobView();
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

void MainWindow::OpenPath(const QString& chosen) {
  const std::string path = ToPath(chosen);
  // The file is read before anything of the open job changes, so a file that cannot be read
  // leaves the previous job exactly as it was.
  OpenedFile file;
  std::string error;
  if (!ReadOpenedFile(path, profile_, &file, &error)) {
    ShowError(error);
    return;
  }
  pointGrid_->CloseCellEditor();
  session_.AdoptOpenedFile(path, std::move(file));
  model_->CellsChanged();
  ShowJobTexts();
  if (session_.IsListing()) {
    ShowListingView();
  } else {
    ShowJobView();
    SelectRowThenColumn(1, 0);
  }
  files_->RememberRecentFile(path);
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
  ShowJobTexts();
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

// ---------------------------------------------------------------- record commands

void MainWindow::SortRecords() {
  if (!CommitCellEdit()) return;
  pointGrid_->CloseCellEditor();
  session_.Sort();
  model_->CellsChanged();
  ShowJobTexts();
}

void MainWindow::DeleteRecord() {
  const BoxText q = DeleteQuestion(profile_);
  if (ui_.Ask(this, Utf8(q.Text), Utf8(q.Caption), UiServices::Icon::Question,
              UiServices::Buttons::YesNo) != UiServices::Answer::Yes)
    return;
  pointGrid_->CloseCellEditor();
  session_.DeleteRow(CurrentRow());
  model_->CellsChanged();
  ShowJobTexts();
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
  pointGrid_->CloseCellEditor();
  session_.ClearRecords();
  model_->CellsChanged();
  ShowJobTexts();
  SelectRowThenColumn(1, 0);
}

void MainWindow::FindPoint() {
  const std::optional<int> found =
      session_.FindPoint(CurrentRow(), QStringToGbk(searchBox_->text()));
  if (!found) return;
  const int row = *found;
  if (row == 0) {
    const BoxText m = NotFoundMessage(profile_);
    ui_.Message(this, Utf8(m.Text), Utf8(m.Caption), UiServices::Icon::None);
    return;
  }
  SelectRowThenColumn(row, 0);
  // The view the job is shown in takes the keys again (the plot when it is shown).
  (InPlotView() ? static_cast<QWidget*>(plotView_) : pointGrid_)->setFocus();
}

void MainWindow::ShowAbout() { ui_.ShowAboutBox(this, profile_, false); }

// ---------------------------------------------------------------- grid events

bool MainWindow::CanLeaveCell(int, int) {
  const int col = CurrentCol();
  const int row = CurrentRow();
  const LeaveCheck check = session_.LeaveCell(col, row);
  model_->CellChanged(col, row);
  if (check == LeaveCheck::OutOfRange) {
    const BoxText m = OutOfRangeMessage(profile_);
    ui_.Message(this, Utf8(m.Text), Utf8(m.Caption), UiServices::Icon::Information);
    return false;
  }
  if (check == LeaveCheck::NotANumber) {
    ui_.Message(this, Utf8(Text(profile_, TextId::NotANumberMessage)),
                Utf8(Text(profile_, TextId::OutOfRangeCaption)), UiServices::Icon::Information);
    return false;
  }
  return true;
}

bool MainWindow::CommitCellEdit() {
  if (listingShown_) return true;
  return pointGrid_->CommitEdit();
}

bool MainWindow::GridKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // A modifier alone changes nothing in the table, and a shortcut runs its command; neither is
  // an edit, so Ctrl+N on a job nobody touched has nothing to ask.
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta: return false;
    default: break;
  }
  if (IsMenuShortcut(key, modifiers)) return false;
  session_.KeyInTable();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  for (EnterStep step : EnterSteps(CurrentCol(), CurrentRow(), session_.Table().RowCount())) {
    switch (step) {
      case EnterStep::NextColumn: SelectCell(CurrentCol() + 1, CurrentRow()); break;
      case EnterStep::FirstColumn: SelectCell(0, CurrentRow()); break;
      case EnterStep::NextRow: SelectCell(CurrentCol(), CurrentRow() + 1); break;
    }
  }
  return true;
}

bool MainWindow::GridKeyAllowed(QChar key) {
  const unsigned char byte =
      key.unicode() < 0x80 ? static_cast<unsigned char>(key.unicode()) : 0x80;
  return KeyAllowedInColumn(CurrentCol(), byte);
}

void MainWindow::GridClicked() {
  status_->SetRow(RowPrefix(profile_) + std::to_string(CurrentRow()));
  if (plotView_) plotView_->SetSelectedRow(CurrentRow());
}

void MainWindow::IdleRecount() {
  if (session_.IdleRecount(CurrentRow())) ShowJobTexts();
}

// In the plot view the hint panel tells, while no hint is shown, how many records are left out.
void MainWindow::ShowAppHint(const QString& hint) {
  status_->SetHint(hint.isEmpty() && InPlotView() ? PlotNote() : hint);
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    ShowAppHint(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

// ---------------------------------------------------------------- helpers

bool MainWindow::SelectCell(int col, int row) { return pointGrid_->MoveTo(col, row); }

void MainWindow::SelectRowThenColumn(int row, int col) {
  SelectCell(CurrentCol(), row);
  SelectCell(col, CurrentRow());
}

int MainWindow::CurrentCol() const { return pointGrid_->CurrentCol(); }
int MainWindow::CurrentRow() const { return pointGrid_->CurrentRow(); }

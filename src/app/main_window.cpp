#include "main_window.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "bevel_panel.h"
#include "gbk_text.h"
#include "listing_view.h"
#include "point_grid_view.h"
#include "rawconv/raw_records.h"
#include "screen_fonts.h"
#include "text/bytes.h"

namespace {

std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The menu's shortcuts come before the editing keys of the search box and the cell editor (on
// X11, Ctrl+U, Ctrl+E and others are line-edit keys), except Ctrl+X, which still cuts text there.
class MenuShortcutsFirst : public QObject {
 public:
  explicit MenuShortcutsFirst(QObject* parent) : QObject(parent) {}
  void Add(const QKeySequence& sequence) {
    if (!sequence.isEmpty() && sequence != QKeySequence(QKeySequence::Cut)) keys_.append(sequence);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      auto* key = static_cast<QKeyEvent*>(event);
      const QKeySequence pressed(key->keyCombination());
      for (const QKeySequence& k : keys_)
        if (k == pressed) {
          event->ignore();
          return true;
        }
    }
    return QObject::eventFilter(object, event);
  }

 private:
  QList<QKeySequence> keys_;
};

// Enter in the search box runs Find.
class SearchBoxKeys : public QObject {
 public:
  SearchBoxKeys(MainWindow* form) : QObject(form), form_(form) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) form_->SearchBoxKeyDown(static_cast<QKeyEvent*>(event)->key());
    return QObject::eventFilter(object, event);
  }

 private:
  MainWindow* form_;
};

}  // namespace

MainWindow::MainWindow(const EditionProfile& profile, UiServices& ui, QWidget* parent)
    : QMainWindow(parent),
      profile_(profile),
      ui_(ui),
      session_(profile),
      rawUnits_(std::make_unique<RawUnitState>()) {
  Q_INIT_RESOURCE(veltran);
  setWindowTitle(QStringLiteral("Form1"));
  BuildControls();
  BuildToolBar();
  BuildMenus();
  BuildStatusBar();
  resize(600, 700);
  if (QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  InitialiseWindow();
  InstallCommands();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  toolPanel = new BevelPanel(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::Raised, 1, central);
  toolPanel->setObjectName(QStringLiteral("toolPanel"));
  toolPanel->setFixedHeight(40);
  column->addWidget(toolPanel);

  auto* body = new QWidget(central);
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  model_ = new PointTableModel(session_, this);
  pointGrid = new PointGridView(model_, body);
  pointGrid->setObjectName(QStringLiteral("pointGrid"));
  const bool chinese = profile_.Texts == TextColumn::Chinese;
  pointGrid->setFont(chinese ? ScreenFont(ScreenFace::SongTi, 15)
                               : ScreenFont(ScreenFace::TimesNewRoman, 16));
  pointGrid->horizontalHeader()->setFont(pointGrid->font());
  pointGrid->setFixedWidth(600);
  const int widths[kTableColumns] = {93, 93, 117, 128, 128};
  for (int c = 0; c < kTableColumns; ++c) pointGrid->setColumnWidth(c, widths[c]);
  pointGrid->verticalHeader()->setMinimumSectionSize(10);
  pointGrid->verticalHeader()->setDefaultSectionSize(22);
  pointGrid->horizontalHeader()->setFixedHeight(22);
  pointGrid->SetHooks([this](int col, int r) { return CanLeaveCell(col, r); },
                        [this](int key) { return GridKeyDown(key); },
                        [this](QChar ch) { return GridKeyAllowed(ch); },
                        [this] { GridClicked(); });
  row->addWidget(pointGrid, 0, Qt::AlignLeft);

  listingView = new ListingView(body);
  listingView->setObjectName(QStringLiteral("listingView"));
  listingView->SetWrap(profile_.WrapListing);
  listingView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  listingView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  switch (profile_.Texts) {
    case TextColumn::Chinese: listingView->setFont(ScreenFont(ScreenFace::TimesNewRoman, 14)); break;
    case TextColumn::English: listingView->setFont(ScreenFont(ScreenFace::TimesNewRoman, 15)); break;
    case TextColumn::EarlyEnglish: listingView->setFont(ScreenFont(ScreenFace::SongTi, 16)); break;
  }
  listingView->hide();
  row->addWidget(listingView, 1);

  column->addWidget(body, 1);
  setCentralWidget(central);
}

QToolButton* MainWindow::AddToolButton(ToolButtonId id, const char* icon) {
  auto* button = new QToolButton(toolPanel);
  const std::string hint = ToolButtonHint(profile_, id);
  button->setToolTip(Utf8(ShortHint(hint)));
  button->setStatusTip(Utf8(LongHint(hint)));
  QIcon picture;
  picture.addFile(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(icon)), QSize(28, 28),
                  QIcon::Normal);
  picture.addFile(QStringLiteral(":/toolbar/%1_disabled.png").arg(QLatin1String(icon)),
                  QSize(28, 28), QIcon::Disabled);
  button->setIcon(picture);
  button->setIconSize(QSize(28, 28));
  button->setFixedSize(28, 28);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  toolPanel->layout()->addWidget(button);
  return button;
}

void MainWindow::BuildToolBar() {
  auto* bar = new QHBoxLayout(toolPanel);
  bar->setContentsMargins(6, 4, 6, 4);
  bar->setSpacing(2);
  auto separator = [&] {
    auto* line = new QFrame(toolPanel);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(28);
    bar->addSpacing(4);
    bar->addWidget(line);
    bar->addSpacing(4);
  };
  newButton = AddToolButton(ToolButtonId::New, "new");
  saveButton = AddToolButton(ToolButtonId::Save, "save");
  openButton = AddToolButton(ToolButtonId::Open, "open");
  printButton = AddToolButton(ToolButtonId::Print, "print");
  separator();
  sortButton = AddToolButton(ToolButtonId::Sort, "sort");
  deleteButton = AddToolButton(ToolButtonId::Del, "del");
  clearButton = AddToolButton(ToolButtonId::Clear, "clear");
  separator();
  searchBox = new QLineEdit(toolPanel);
  searchBox->setObjectName(QStringLiteral("searchBox"));
  searchBox->setFixedWidth(120);
  const bool chinese = profile_.Texts == TextColumn::Chinese;
  searchBox->setFont(chinese ? ScreenFont(ScreenFace::SongTi, 18)
                         : ScreenFont(ScreenFace::TimesNewRoman, 16));
  const std::string searchHint = SearchBoxHint(profile_);
  searchBox->setToolTip(Utf8(ShortHint(searchHint)));
  searchBox->setStatusTip(Utf8(LongHint(searchHint)));
  searchBox->installEventFilter(new SearchBoxKeys(this));
  bar->addWidget(searchBox);
  findButton = AddToolButton(ToolButtonId::Find, "find");
  separator();
  downloadButton = AddToolButton(ToolButtonId::Import, "import");
  uploadButton = AddToolButton(ToolButtonId::Export, "export");
  bar->addStretch(1);

  const std::pair<QToolButton*, QString> names[] = {
      {newButton, "newButton"},     {saveButton, "saveButton"},   {openButton, "openButton"},
      {printButton, "printButton"}, {sortButton, "sortButton"},   {deleteButton, "deleteButton"},
      {clearButton, "clearButton"}, {findButton, "findButton"},   {downloadButton, "downloadButton"},
      {uploadButton, "uploadButton"}};
  for (const auto& [button, name] : names) button->setObjectName(name);

  connect(newButton, &QToolButton::clicked, this, [this] { NewJob(); });
  connect(saveButton, &QToolButton::clicked, this, [this] { SaveJob(); });
  connect(openButton, &QToolButton::clicked, this, [this] { OpenJob(); });
  connect(sortButton, &QToolButton::clicked, this, [this] { SortRecords(); });
  connect(deleteButton, &QToolButton::clicked, this, [this] { DeleteRecord(); });
  connect(clearButton, &QToolButton::clicked, this, [this] { ClearRecords(); });
  connect(findButton, &QToolButton::clicked, this, [this] { FindPoint(); });
}

QAction* MainWindow::AddMenuItem(QMenu* menu, MenuItemId id) {
  const MenuItemText item = MenuItemFor(profile_, id);
  if (!item.Present) return nullptr;
  QAction* action = menu->addAction(Utf8(item.Caption));
  if (!item.Shortcut.empty())
    action->setShortcut(QKeySequence(QString::fromStdString(item.Shortcut), QKeySequence::PortableText));
  return action;
}

void MainWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  auto addMenu = [&](MenuItemId id, const char* name) -> QMenu* {
    const MenuItemText item = MenuItemFor(profile_, id);
    if (!item.Present) return nullptr;
    QMenu* menu = bar->addMenu(Utf8(item.Caption));
    menu->setObjectName(QLatin1String(name));
    return menu;
  };
  jobMenu = addMenu(MenuItemId::Job, "jobMenu");
  newAction = AddMenuItem(jobMenu, MenuItemId::JobNew);
  openAction = AddMenuItem(jobMenu, MenuItemId::JobOpen);
  saveAction = AddMenuItem(jobMenu, MenuItemId::JobSave);
  saveAsAction = AddMenuItem(jobMenu, MenuItemId::JobSaveAs);
  jobMenu->addSeparator();
  printAction_ = AddMenuItem(jobMenu, MenuItemId::JobPrint);
  jobMenu->addSeparator();
  importAction_ = AddMenuItem(jobMenu, MenuItemId::JobImport);
  exportAction_ = AddMenuItem(jobMenu, MenuItemId::JobExport);
  jobMenu->addSeparator();
  exitAction = AddMenuItem(jobMenu, MenuItemId::JobExit);

  recordMenu = addMenu(MenuItemId::Record, "recordMenu");
  sortAction = AddMenuItem(recordMenu, MenuItemId::SortRec);
  deleteAction = AddMenuItem(recordMenu, MenuItemId::DelRec);
  clearAction = AddMenuItem(recordMenu, MenuItemId::ClearRec);

  commMenu = addMenu(MenuItemId::Comm, "commMenu");
  downloadAction_ = AddMenuItem(commMenu, MenuItemId::Receive);
  uploadAction_ = AddMenuItem(commMenu, MenuItemId::Send);

  toolsMenu = addMenu(MenuItemId::Tools, "toolsMenu");
  if (toolsMenu) defineFormatAction_ = AddMenuItem(toolsMenu, MenuItemId::DefDataForm);

  helpMenu = addMenu(MenuItemId::Help, "helpMenu");
  aboutAction = AddMenuItem(helpMenu, MenuItemId::HelpAbout);

  connect(newAction, &QAction::triggered, this, [this] { NewJob(); });
  connect(openAction, &QAction::triggered, this, [this] { OpenJob(); });
  connect(saveAction, &QAction::triggered, this, [this] { SaveJob(); });
  connect(saveAsAction, &QAction::triggered, this, [this] { SaveJobAs(); });
  connect(exitAction, &QAction::triggered, this, [this] { ExitProgram(); });
  connect(sortAction, &QAction::triggered, this, [this] { SortRecords(); });
  connect(deleteAction, &QAction::triggered, this, [this] { DeleteRecord(); });
  connect(clearAction, &QAction::triggered, this, [this] { ClearRecords(); });
  connect(aboutAction, &QAction::triggered, this, [this] { ShowAbout(); });

  // The tool buttons of later commands run their menu item and follow its enabled state.
  const std::pair<QToolButton*, QAction*> followers[] = {
      {printButton, printAction_}, {downloadButton, downloadAction_}, {uploadButton, uploadAction_}};
  for (const auto& [button, action] : followers) {
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::enabledChanged, button, &QToolButton::setEnabled);
  }

  auto* shortcutsFirst = new MenuShortcutsFirst(this);
  for (QAction* action : findChildren<QAction*>()) shortcutsFirst->Add(action->shortcut());
  searchBox->installEventFilter(shortcutsFirst);
  pointGrid->SetEditorFilter(shortcutsFirst);
}

void MainWindow::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(false);
  bar->setFont(profile_.Texts == TextColumn::Chinese ? ScreenFont(ScreenFace::SongTi, 15)
                                                     : ScreenFont(ScreenFace::TimesNewRoman, 15));
  const int widths[3] = {360, 100, 120};
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setFixedWidth(widths[i]);
    panels_[static_cast<std::size_t>(i)] = panel;
    bar->addWidget(panel, 0);
  }
}

void MainWindow::InitialiseWindow() {
  ui_.ShowAboutBox(this, profile_, true);

  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &MainWindow::IdleRecount);

  dialogDirectory_ = QCoreApplication::applicationDirPath() + QLatin1Char('/');

  model_->CellsChanged();
  pointGrid->PlaceAt(0, 1);
  ShowJobTexts();
  WritePanel(2, RowPrefix(profile_));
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
  pointGrid->CloseCellEditor();
  session_.AdoptStartupJob(path, std::move(lines));
  model_->CellsChanged();
  ShowJobTexts();
  RememberDirectory(FromPath(path));
}

// ---------------------------------------------------------------- later commands

void MainWindow::InstallCommand(LaterCommand command, std::function<void()> handler) {
  QAction* action = nullptr;
  switch (command) {
    case LaterCommand::Print: action = printAction_; break;
    case LaterCommand::Import: action = importAction_; break;
    case LaterCommand::Export: action = exportAction_; break;
    case LaterCommand::Download: action = downloadAction_; break;
    case LaterCommand::Upload: action = uploadAction_; break;
    case LaterCommand::DefineExportFormat: action = defineFormatAction_; break;
  }
  if (!action) return;
  installed_[command] = std::move(handler);
  disconnect(action, &QAction::triggered, this, nullptr);
  connect(action, &QAction::triggered, this, [this, command] {
    auto it = installed_.find(command);
    if (it != installed_.end() && it->second) it->second();
  });
  UpdateCommandStates();
}

void MainWindow::UpdateCommandStates() {
  const bool job = !listingShown_;
  auto installed = [&](LaterCommand c) { return installed_.count(c) != 0; };
  recordMenu->setEnabled(job);
  for (QAction* a : {sortAction, deleteAction, clearAction}) a->setEnabled(job);
  printAction_->setEnabled(installed(LaterCommand::Print));
  importAction_->setEnabled(job && installed(LaterCommand::Import));
  exportAction_->setEnabled(job && installed(LaterCommand::Export));
  downloadAction_->setEnabled(installed(LaterCommand::Download));
  uploadAction_->setEnabled(job && installed(LaterCommand::Upload));
  if (defineFormatAction_) defineFormatAction_->setEnabled(installed(LaterCommand::DefineExportFormat));
  printButton->setEnabled(printAction_->isEnabled());
  downloadButton->setEnabled(downloadAction_->isEnabled());
  uploadButton->setEnabled(uploadAction_->isEnabled());
  for (QWidget* w : std::initializer_list<QWidget*>{searchBox, sortButton, deleteButton, clearButton,
                                                    findButton})
    w->setEnabled(job);
}

// ---------------------------------------------------------------- views

// Each view takes the focus before the other one hides: a table that loses the focus by hiding
// would otherwise be sent a Tab of its own and move its current cell.
void MainWindow::ShowJobView() {
  listingShown_ = false;
  pointGrid->show();
  if (listingView->isVisible()) pointGrid->setFocus();
  listingView->hide();
  listingView->SetLines(nullptr);
  SetStatusPanels(false);
  UpdateCommandStates();
}

void MainWindow::ShowListingView() {
  listingShown_ = true;
  listingView->SetLines(&session_.Document().Lines);
  listingView->show();
  listingView->setFocus();
  pointGrid->hide();
  SetStatusPanels(true);
  UpdateCommandStates();
}

void MainWindow::SetStatusPanels(bool single) {
  // Panel 0 takes the whole bar in the listing view; the status bar only stretches a widget by
  // the stretch it was added with, so it is added again.
  QStatusBar* bar = statusBar();
  QLabel* hints = panels_[0];
  bar->removeWidget(hints);
  if (single) {
    hints->setMinimumWidth(0);
    hints->setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    hints->setFixedWidth(360);
  }
  bar->insertWidget(0, hints, single ? 1 : 0);
  hints->show();
  panels_[1]->setVisible(!single);
  panels_[2]->setVisible(!single);
}

void MainWindow::ShowJobTexts() {
  setWindowTitle(Utf8(session_.Caption()));
  WritePanel(1, session_.CountText());
}

void MainWindow::ShowDownloadResult(JobSession::TransferJob job, DocumentKind kind) {
  pointGrid->CloseCellEditor();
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
  pointGrid->CloseCellEditor();
  session_.AdoptImport(std::move(lines), countText);
  model_->CellsChanged();
  ShowJobTexts();
  SelectRowThenColumn(1, 0);
}

// ---------------------------------------------------------------- file commands

bool MainWindow::AskSaveChanges() {
  if (!session_.Document().Modified) return true;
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

bool MainWindow::NewJob() {
  if (session_.NewWouldChangeNothing()) return true;
  if (!AskSaveChanges()) return false;
  if (AsksBeforeClearing(profile_)) {
    const BoxText q = ClearQuestion(profile_);
    if (ui_.Ask(this, Utf8(q.Text), Utf8(q.Caption), UiServices::Icon::Question,
                UiServices::Buttons::YesNo) == UiServices::Answer::Yes)
      ClearAllRecords();
  } else {
    ClearAllRecords();
  }
  const bool wasListing = session_.StartNewJob();
  ShowJobTexts();
  SelectRowThenColumn(1, 0);
  if (wasListing) ShowJobView();
  return true;
}

void MainWindow::OpenJob() {
  if (!AskSaveChanges()) return;
  auto choice = ui_.OpenFileName(this, FileRequest(OpenDialogTitle(profile_), OpenDialogFilter(profile_)));
  if (!choice) return;
  RememberDirectory(choice->Path);
  const std::string path = ToPath(choice->Path);
  // The file is read before anything of the open job changes, so a file that cannot be read
  // leaves the previous job exactly as it was.
  OpenedFile file;
  std::string error;
  if (!ReadOpenedFile(path, profile_, &file, &error)) {
    ShowError(error);
    return;
  }
  pointGrid->CloseCellEditor();
  session_.AdoptOpenedFile(path, std::move(file));
  model_->CellsChanged();
  ShowJobTexts();
  if (session_.IsListing()) {
    ShowListingView();
  } else {
    ShowJobView();
    SelectRowThenColumn(1, 0);
  }
}

bool MainWindow::SaveJob() {
  std::string error;
  switch (session_.Save(&error)) {
    case JobSession::SaveResult::Saved: return true;
    case JobSession::SaveResult::NeedsName: return SaveJobAs();
    case JobSession::SaveResult::Failed: break;
  }
  ShowError(error);
  return false;
}

bool MainWindow::SaveJobAs() {
  session_.WriteBack();
  UiServices::FileDialogRequest request = FileRequest(
      SaveDialogTitle(profile_), SaveDialogFilter(profile_, session_.IsListing()));
  request.FileName = FromPath(session_.Document().JobName);
  auto choice = ui_.SaveFileName(this, request);
  if (!choice) return false;
  RememberDirectory(choice->Path);
  std::string error;
  if (!session_.SaveAs(ToPath(choice->Path), &error)) {
    ShowError(error);
    return false;
  }
  ShowJobTexts();
  return true;
}

void MainWindow::ExitProgram() { close(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  if (AskSaveChanges())
    event->accept();
  else
    event->ignore();
}

UiServices::FileDialogRequest MainWindow::FileRequest(const std::string& title,
                                                  const std::string& filter) const {
  UiServices::FileDialogRequest request;
  request.Title = Utf8(title);
  request.Filters = ParseDialogFilter(filter);
  request.Directory = dialogDirectory_;
  return request;
}

void MainWindow::RememberDirectory(const QString& path) {
  const QString dir = QFileInfo(path).absolutePath();
  if (!dir.isEmpty()) dialogDirectory_ = dir + QLatin1Char('/');
}

void MainWindow::ShowError(const std::string& message) { ui_.ReportError(this, message); }

// ---------------------------------------------------------------- record commands

void MainWindow::SortRecords() {
  pointGrid->CloseCellEditor();
  session_.Sort();
  model_->CellsChanged();
  ShowJobTexts();
}

void MainWindow::DeleteRecord() {
  const BoxText q = DeleteQuestion(profile_);
  if (ui_.Ask(this, Utf8(q.Text), Utf8(q.Caption), UiServices::Icon::Question,
              UiServices::Buttons::YesNo) != UiServices::Answer::Yes)
    return;
  pointGrid->CloseCellEditor();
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
  pointGrid->CloseCellEditor();
  session_.ClearRecords();
  model_->CellsChanged();
  ShowJobTexts();
  SelectRowThenColumn(1, 0);
}

void MainWindow::FindPoint() {
  const std::optional<int> found = session_.FindPoint(CurrentRow(), QStringToGbk(searchBox->text()));
  if (!found) return;
  const int row = *found;
  if (row == 0) {
    const BoxText m = NotFoundMessage(profile_);
    ui_.Message(this, Utf8(m.Text), Utf8(m.Caption), UiServices::Icon::None);
    return;
  }
  SelectRowThenColumn(row, 0);
  pointGrid->setFocus();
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
  return true;
}

bool MainWindow::GridKeyDown(int key) {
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
  const unsigned char byte = key.unicode() < 0x80 ? static_cast<unsigned char>(key.unicode()) : 0x80;
  return KeyAllowedInColumn(CurrentCol(), byte);
}

void MainWindow::GridClicked() { WritePanel(2, RowPrefix(profile_) + std::to_string(CurrentRow())); }

void MainWindow::SearchBoxKeyDown(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) FindPoint();
}

void MainWindow::IdleRecount() {
  if (session_.IdleRecount(CurrentRow())) ShowJobTexts();
}

void MainWindow::ShowAppHint(const QString& hint) { panels_[0]->setText(hint); }

bool MainWindow::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    ShowAppHint(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

// ---------------------------------------------------------------- helpers

bool MainWindow::SelectCell(int col, int row) { return pointGrid->MoveTo(col, row); }

void MainWindow::SelectRowThenColumn(int row, int col) {
  SelectCell(CurrentCol(), row);
  SelectCell(col, CurrentRow());
}

int MainWindow::CurrentCol() const { return pointGrid->CurrentCol(); }
int MainWindow::CurrentRow() const { return pointGrid->CurrentRow(); }

QString MainWindow::StatusPanelText(int panel) const { return panels_[static_cast<std::size_t>(panel)]->text(); }

bool MainWindow::StatusBarIsSinglePanel() const { return panels_[1]->isHidden() && panels_[2]->isHidden(); }

void MainWindow::WritePanel(int panel, const std::string& text) {
  panels_[static_cast<std::size_t>(panel)]->setText(Utf8(text));
}



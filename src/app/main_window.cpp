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
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "app_settings.h"
#include "bevel_panel.h"
#include "edition/text_catalogue.h"
#include "gbk_text.h"
#include "listing_view.h"
#include "plot_view.h"
#include "point_grid_view.h"
#include "rawconv/raw_records.h"
#include "screen_fonts.h"
#include "text/bytes.h"
#include "window_text.h"

namespace {

// The menu's shortcuts come before the editing keys of the search box and the cell editor (on
// X11, Ctrl+U, Ctrl+E and others are line-edit keys), except Ctrl+X, which still cuts text there.
// Files dragged over either go on to the window, which opens a job dropped on it, instead of
// landing in the text as their address.
class MenuShortcutsFirst : public QObject {
 public:
  explicit MenuShortcutsFirst(QObject* parent) : QObject(parent) {}
  void Add(const QKeySequence& sequence) {
    if (!sequence.isEmpty() && sequence != QKeySequence(QKeySequence::Cut)) keys_.append(sequence);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
        event->type() == QEvent::Drop) {
      const QMimeData* mime = static_cast<QDropEvent*>(event)->mimeData();
      if (mime && mime->hasUrls()) return true;
    }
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

// Hands every key pressed in the search box to the window (Enter runs Find).
class SearchBoxKeys : public QObject {
 public:
  SearchBoxKeys(QObject* parent, std::function<void(int)> keyDown)
      : QObject(parent), keyDown_(std::move(keyDown)) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) keyDown_(static_cast<QKeyEvent*>(event)->key());
    return QObject::eventFilter(object, event);
  }

 private:
  std::function<void(int)> keyDown_;
};

}  // namespace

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
  BuildStatusBar();
  resize(std::max(600, pointGrid_->width()), 700);
  if (QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  InitialiseWindow();
  RestoreFileSettings();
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

void MainWindow::BuildControls() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  toolPanel_ = new BevelPanel(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::Raised, 1, central);
  toolPanel_->setObjectName(QStringLiteral("toolPanel"));
  toolPanel_->setFixedHeight(40);
  column->addWidget(toolPanel_);

  auto* body = new QWidget(central);
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  model_ = new PointTableModel(session_, this);
  pointGrid_ = new PointGridView(model_, body);
  pointGrid_->setObjectName(QStringLiteral("pointGrid"));
  const bool chinese = profile_.Texts == TextColumn::Chinese;
  pointGrid_->setFont(chinese ? ScreenFont(ScreenFace::SongTi, 15)
                              : ScreenFont(ScreenFace::TimesNewRoman, 16));
  pointGrid_->horizontalHeader()->setFont(pointGrid_->font());
  // The table's own widths, wider where the edition's font needs more to show a whole name or
  // coordinate; the table is 600 pixels wide unless its columns need more.
  pointGrid_->FitColumnsToTexts({93, 93, 117, 128, 128});
  pointGrid_->setFixedWidth(std::max(600, pointGrid_->WidthForColumns()));
  pointGrid_->verticalHeader()->setMinimumSectionSize(10);
  pointGrid_->verticalHeader()->setDefaultSectionSize(22);
  pointGrid_->horizontalHeader()->setFixedHeight(22);
  pointGrid_->SetHooks(
      [this](int col, int r) { return CanLeaveCell(col, r); },
      [this](int key, Qt::KeyboardModifiers modifiers) { return GridKeyDown(key, modifiers); },
      [this](QChar ch) { return GridKeyAllowed(ch); }, [this] { GridClicked(); });
  row->addWidget(pointGrid_, 0, Qt::AlignLeft);

  listingView_ = new ListingView(body);
  listingView_->setObjectName(QStringLiteral("listingView"));
  listingView_->SetWrap(profile_.WrapListing);
  listingView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  listingView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  switch (profile_.Texts) {
    case TextColumn::Chinese:
      listingView_->setFont(ScreenFont(ScreenFace::TimesNewRoman, 14));
      break;
    case TextColumn::English:
      listingView_->setFont(ScreenFont(ScreenFace::TimesNewRoman, 15));
      break;
    case TextColumn::EarlyEnglish: listingView_->setFont(ScreenFont(ScreenFace::SongTi, 16)); break;
  }
  listingView_->hide();
  row->addWidget(listingView_, 1);

  plotView_ = new PlotView(body);
  plotView_->setObjectName(QStringLiteral("plotView"));
  plotView_->setFont(pointGrid_->font());
  plotView_->SetPointClicked([this](int r) { SelectCell(CurrentCol(), r); });
  plotView_->hide();
  row->addWidget(plotView_, 1);
  // Whatever changes the table (a command, a download, an import) is drawn again at once.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] {
    if (!InPlotView()) return;
    RefreshPlot();
    ShowAppHint(QString());
  });

  column->addWidget(body, 1);
  setCentralWidget(central);
}

QToolButton* MainWindow::AddToolButton(ToolButtonId id, const char* icon) {
  return AddToolButton(ToolButtonHint(profile_, id), icon);
}

QToolButton* MainWindow::AddToolButton(const std::string& hint, const char* icon) {
  auto* button = new QToolButton(toolPanel_);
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
  toolPanel_->layout()->addWidget(button);
  return button;
}

void MainWindow::BuildToolBar() {
  auto* bar = new QHBoxLayout(toolPanel_);
  bar->setContentsMargins(6, 4, 6, 4);
  bar->setSpacing(2);
  auto separator = [&] {
    auto* line = new QFrame(toolPanel_);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(28);
    bar->addSpacing(4);
    bar->addWidget(line);
    bar->addSpacing(4);
  };
  newButton_ = AddToolButton(ToolButtonId::New, "new");
  saveButton_ = AddToolButton(ToolButtonId::Save, "save");
  openButton_ = AddToolButton(ToolButtonId::Open, "open");
  printButton_ = AddToolButton(ToolButtonId::Print, "print");
  separator();
  sortButton_ = AddToolButton(ToolButtonId::Sort, "sort");
  deleteButton_ = AddToolButton(ToolButtonId::Del, "del");
  clearButton_ = AddToolButton(ToolButtonId::Clear, "clear");
  separator();
  searchBox_ = new QLineEdit(toolPanel_);
  searchBox_->setObjectName(QStringLiteral("searchBox"));
  searchBox_->setFixedWidth(120);
  const bool chinese = profile_.Texts == TextColumn::Chinese;
  searchBox_->setFont(chinese ? ScreenFont(ScreenFace::SongTi, 18)
                              : ScreenFont(ScreenFace::TimesNewRoman, 16));
  const std::string searchHint = SearchBoxHint(profile_);
  searchBox_->setToolTip(Utf8(ShortHint(searchHint)));
  searchBox_->setStatusTip(Utf8(LongHint(searchHint)));
  searchBox_->installEventFilter(
      new SearchBoxKeys(this, [this](int key) { SearchBoxKeyDown(key); }));
  bar->addWidget(searchBox_);
  findButton_ = AddToolButton(ToolButtonId::Find, "find");
  separator();
  downloadButton_ = AddToolButton(ToolButtonId::Import, "import");
  uploadButton_ = AddToolButton(ToolButtonId::Export, "export");
  // The plot view, on and off (its menu item follows, see BuildMenus).
  separator();
  plotButton_ = AddToolButton(Text(profile_, TextId::HintPlot), "plot");
  plotButton_->setObjectName(QStringLiteral("plotButton"));
  plotButton_->setCheckable(true);
  bar->addStretch(1);

  const std::pair<QToolButton*, QString> names[] = {
      {newButton_, "newButton"},           {saveButton_, "saveButton"},
      {openButton_, "openButton"},         {printButton_, "printButton"},
      {sortButton_, "sortButton"},         {deleteButton_, "deleteButton"},
      {clearButton_, "clearButton"},       {findButton_, "findButton"},
      {downloadButton_, "downloadButton"}, {uploadButton_, "uploadButton"}};
  for (const auto& [button, name] : names) button->setObjectName(name);

  connect(newButton_, &QToolButton::clicked, this, [this] { NewJob(); });
  connect(saveButton_, &QToolButton::clicked, this, [this] { SaveJob(); });
  connect(openButton_, &QToolButton::clicked, this, [this] { OpenJob(); });
  connect(sortButton_, &QToolButton::clicked, this, [this] { SortRecords(); });
  connect(deleteButton_, &QToolButton::clicked, this, [this] { DeleteRecord(); });
  connect(clearButton_, &QToolButton::clicked, this, [this] { ClearRecords(); });
  connect(findButton_, &QToolButton::clicked, this, [this] { FindPoint(); });
}

QAction* MainWindow::AddMenuItem(QMenu* menu, MenuItemId id) {
  const MenuItemText item = MenuItemFor(profile_, id);
  if (!item.Present) return nullptr;
  QAction* action = menu->addAction(Utf8(item.Caption));
  if (!item.Shortcut.empty())
    action->setShortcut(
        QKeySequence(QString::fromStdString(item.Shortcut), QKeySequence::PortableText));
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
  jobMenu_ = addMenu(MenuItemId::Job, "jobMenu");
  newAction_ = AddMenuItem(jobMenu_, MenuItemId::JobNew);
  openAction_ = AddMenuItem(jobMenu_, MenuItemId::JobOpen);
  saveAction_ = AddMenuItem(jobMenu_, MenuItemId::JobSave);
  saveAsAction_ = AddMenuItem(jobMenu_, MenuItemId::JobSaveAs);
  jobMenu_->addSeparator();
  printAction_ = AddMenuItem(jobMenu_, MenuItemId::JobPrint);
  jobMenu_->addSeparator();
  importAction_ = AddMenuItem(jobMenu_, MenuItemId::JobImport);
  exportAction_ = AddMenuItem(jobMenu_, MenuItemId::JobExport);
  jobMenu_->addSeparator();
  exitAction_ = AddMenuItem(jobMenu_, MenuItemId::JobExit);

  recordMenu_ = addMenu(MenuItemId::Record, "recordMenu");
  sortAction_ = AddMenuItem(recordMenu_, MenuItemId::SortRec);
  deleteAction_ = AddMenuItem(recordMenu_, MenuItemId::DelRec);
  clearAction_ = AddMenuItem(recordMenu_, MenuItemId::ClearRec);
  // The plot view: a check item that the tool button mirrors.
  recordMenu_->addSeparator();
  plotAction_ = recordMenu_->addAction(Utf8(Text(profile_, TextId::MenuPlot)));
  plotAction_->setCheckable(true);
  plotAction_->setStatusTip(Utf8(LongHint(Text(profile_, TextId::HintPlot))));
  // The button follows first: a refused switch unchecks the item again from inside the second.
  connect(plotAction_, &QAction::toggled, plotButton_, &QToolButton::setChecked);
  connect(plotAction_, &QAction::toggled, this, [this](bool on) { ShowPlotView(on); });
  connect(plotButton_, &QToolButton::clicked, plotAction_, &QAction::setChecked);

  commMenu_ = addMenu(MenuItemId::Comm, "commMenu");
  downloadAction_ = AddMenuItem(commMenu_, MenuItemId::Receive);
  uploadAction_ = AddMenuItem(commMenu_, MenuItemId::Send);

  toolsMenu_ = addMenu(MenuItemId::Tools, "toolsMenu");
  if (toolsMenu_) defineFormatAction_ = AddMenuItem(toolsMenu_, MenuItemId::DefDataForm);

  helpMenu_ = addMenu(MenuItemId::Help, "helpMenu");
  aboutAction_ = AddMenuItem(helpMenu_, MenuItemId::HelpAbout);

  const std::pair<QAction*, QString> names[] = {{newAction_, "newAction"},
                                                {openAction_, "openAction"},
                                                {saveAction_, "saveAction"},
                                                {saveAsAction_, "saveAsAction"},
                                                {printAction_, "printAction"},
                                                {importAction_, "importAction"},
                                                {exportAction_, "exportAction"},
                                                {exitAction_, "exitAction"},
                                                {sortAction_, "sortAction"},
                                                {deleteAction_, "deleteAction"},
                                                {clearAction_, "clearAction"},
                                                {plotAction_, "plotAction"},
                                                {downloadAction_, "downloadAction"},
                                                {uploadAction_, "uploadAction"},
                                                {defineFormatAction_, "defineFormatAction"},
                                                {aboutAction_, "aboutAction"}};
  for (const auto& [action, name] : names)
    if (action) action->setObjectName(name);

  connect(newAction_, &QAction::triggered, this, [this] { NewJob(); });
  connect(openAction_, &QAction::triggered, this, [this] { OpenJob(); });
  connect(saveAction_, &QAction::triggered, this, [this] { SaveJob(); });
  connect(saveAsAction_, &QAction::triggered, this, [this] { SaveJobAs(); });
  connect(exitAction_, &QAction::triggered, this, [this] { ExitProgram(); });
  connect(sortAction_, &QAction::triggered, this, [this] { SortRecords(); });
  connect(deleteAction_, &QAction::triggered, this, [this] { DeleteRecord(); });
  connect(clearAction_, &QAction::triggered, this, [this] { ClearRecords(); });
  connect(aboutAction_, &QAction::triggered, this, [this] { ShowAbout(); });
  connect(printAction_, &QAction::triggered, this, [this] { PrintJob(); });
  connect(importAction_, &QAction::triggered, this, [this] { ImportJob(); });
  connect(exportAction_, &QAction::triggered, this, [this] { ExportJob(); });
  connect(downloadAction_, &QAction::triggered, this, [this] { DownloadJob(); });
  connect(uploadAction_, &QAction::triggered, this, [this] { UploadJob(); });
  if (defineFormatAction_)
    connect(defineFormatAction_, &QAction::triggered, this, [this] { DefineExportFormat(); });

  // The tool buttons of Print, Download and Upload run their menu item and follow its state.
  const std::pair<QToolButton*, QAction*> followers[] = {{printButton_, printAction_},
                                                         {downloadButton_, downloadAction_},
                                                         {uploadButton_, uploadAction_}};
  for (const auto& [button, action] : followers) {
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::enabledChanged, button, &QToolButton::setEnabled);
  }

  auto* shortcutsFirst = new MenuShortcutsFirst(this);
  for (QAction* action : findChildren<QAction*>()) shortcutsFirst->Add(action->shortcut());
  searchBox_->installEventFilter(shortcutsFirst);
  pointGrid_->SetEditorFilter(shortcutsFirst);
}

void MainWindow::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(false);
  bar->setFont(profile_.Texts == TextColumn::Chinese ? ScreenFont(ScreenFace::SongTi, 15)
                                                     : ScreenFont(ScreenFace::TimesNewRoman, 15));
  // The count and the row panels grow where the font needs more room for a full job's count
  // and last row than they have: cut, 1999 would read 199.
  const int digits = static_cast<int>(std::to_string(profile_.MaxRecords).size());
  const std::vector<std::string> longest[3] = {
      {},
      {PointCountPrefix(profile_), CountPrefix(profile_)},
      {RowPrefix(profile_)},
  };
  const int widths[3] = {360, 100, 120};
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    int width = widths[i];
    for (const std::string& prefix : longest[i])
      for (char digit = '0'; digit <= '9'; ++digit) {
        panel->setText(Utf8(prefix) + QString(digits, QLatin1Char(digit)));
        width = std::max(width, panel->sizeHint().width());
      }
    panel->clear();
    panel->setFixedWidth(width);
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
  pointGrid_->PlaceAt(0, 1);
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
  pointGrid_->CloseCellEditor();
  session_.AdoptStartupJob(path, std::move(lines));
  model_->CellsChanged();
  ShowJobTexts();
  RememberDirectory(FromPath(path));
  RememberRecentFile(path);
}

void MainWindow::UpdateCommandStates() {
  const bool job = !listingShown_;
  recordMenu_->setEnabled(job);
  for (QAction* a :
       {sortAction_, deleteAction_, clearAction_, importAction_, exportAction_, uploadAction_})
    a->setEnabled(job);
  uploadButton_->setEnabled(job);
  for (QWidget* w : std::initializer_list<QWidget*>{searchBox_, sortButton_, deleteButton_,
                                                    clearButton_, findButton_})
    w->setEnabled(job);
  plotAction_->setEnabled(job);
  plotButton_->setEnabled(job);
}

// ---------------------------------------------------------------- views

// One view at a time: the others hide before `shown` appears, since two views side by side even
// for a moment would widen the window for good. A view that has the focus gives it up before it
// hides (a table that loses the focus by hiding would be sent a Tab of its own and move its
// current cell), and the view shown in its place takes it.
void MainWindow::SwitchView(QWidget* shown) {
  bool switched = false;
  QWidget* focus = QApplication::focusWidget();
  for (QWidget* view : {static_cast<QWidget*>(pointGrid_), static_cast<QWidget*>(listingView_),
                        static_cast<QWidget*>(plotView_)}) {
    if (view == shown || view->isHidden()) continue;
    if (focus && (focus == view || view->isAncestorOf(focus))) focus->clearFocus();
    view->hide();
    switched = true;
  }
  shown->show();
  if (switched) shown->setFocus();
}

// The job view is the table or the plot, whichever the user chose last.
void MainWindow::ShowJobView() {
  listingShown_ = false;
  if (plotChosen_) RefreshPlot();
  SwitchView(plotChosen_ ? static_cast<QWidget*>(plotView_) : pointGrid_);
  listingView_->SetLines(nullptr);
  SetStatusPanels(false);
  if (plotChosen_) ShowAppHint(QString());
  UpdateCommandStates();
}

void MainWindow::ShowListingView() {
  const bool wasPlot = InPlotView();
  listingShown_ = true;
  listingView_->SetLines(&session_.Document().Lines);
  SwitchView(listingView_);
  listingView_->setFocus();
  SetStatusPanels(true);
  if (wasPlot) ShowAppHint(QString());
  UpdateCommandStates();
}

void MainWindow::ShowPlotView(bool shown) {
  if (shown == plotChosen_) return;
  if (shown && !listingShown_) {
    // The plot shows the table as it stands: a cell still being typed into is checked first.
    if (!CommitCellEdit()) {
      plotAction_->setChecked(false);
      return;
    }
    pointGrid_->CloseCellEditor();
  }
  plotChosen_ = shown;
  if (listingShown_) return;
  ShowJobView();
  if (shown) plotView_->FitToPoints();
  ShowAppHint(QString());
}

void MainWindow::RefreshPlot() {
  plotView_->SetPoints(session_.Table());
  plotView_->SetSelectedRow(CurrentRow());
}

QString MainWindow::PlotNote() const {
  const int left = plotView_->NotPlotted();
  if (left == 0) return QString();
  if (left == 1) return Utf8(Text(profile_, TextId::PlotOneNotPlotted));
  return Utf8(Text(profile_, TextId::PlotSomeNotPlotted)).arg(left);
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
  auto choice =
      ui_.OpenFileName(this, FileRequest(OpenDialogTitle(profile_), OpenDialogFilter(profile_)));
  if (!choice) return;
  RememberDirectory(choice->Path);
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
  RememberRecentFile(path);
}

bool MainWindow::SaveJob() {
  if (!CommitCellEdit()) return false;
  std::string error;
  switch (session_.Save(&error)) {
    case JobSession::SaveResult::Saved:
      RememberRecentFile(session_.Document().FilePath);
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
  UiServices::FileDialogRequest request =
      FileRequest(SaveDialogTitle(profile_), SaveDialogFilter(profile_, session_.IsListing()));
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
  RememberRecentFile(session_.Document().FilePath);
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
  if (dir.isEmpty()) return;
  dialogDirectory_ = dir + QLatin1Char('/');
  if (settings_) settings_->SetFolder(AppSettings::Dialog::Job, dialogDirectory_);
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

bool MainWindow::IsMenuShortcut(int key, Qt::KeyboardModifiers modifiers) const {
  const QKeySequence pressed(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
  for (const QAction* action : findChildren<QAction*>())
    if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed)
      return true;
  return false;
}

bool MainWindow::GridKeyAllowed(QChar key) {
  const unsigned char byte =
      key.unicode() < 0x80 ? static_cast<unsigned char>(key.unicode()) : 0x80;
  return KeyAllowedInColumn(CurrentCol(), byte);
}

void MainWindow::GridClicked() {
  WritePanel(2, RowPrefix(profile_) + std::to_string(CurrentRow()));
  if (plotView_) plotView_->SetSelectedRow(CurrentRow());
}

void MainWindow::SearchBoxKeyDown(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) FindPoint();
}

void MainWindow::IdleRecount() {
  if (session_.IdleRecount(CurrentRow())) ShowJobTexts();
}

// In the plot view the hint panel tells, while no hint is shown, how many records are left out.
void MainWindow::ShowAppHint(const QString& hint) {
  panels_[0]->setText(hint.isEmpty() && InPlotView() ? PlotNote() : hint);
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

void MainWindow::WritePanel(int panel, const std::string& text) {
  panels_[static_cast<std::size_t>(panel)]->setText(Utf8(text));
}

#include "main_window.h"

#include <algorithm>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include "bevel_panel.h"
#include "command_table.h"
#include "edition/text_catalogue.h"
#include "file_memory.h"
#include "gbk_text.h"
#include "listing_view.h"
#include "menu_mnemonics.h"
#include "plot_view.h"
#include "point_grid_view.h"
#include "rawconv/raw_records.h"
#include "screen_fonts.h"
#include "status_panels.h"
#include "view_stack.h"
#include "window_placement.h"
#include "window_text.h"

namespace {

// The fonts of the window's parts in each edition.
struct WindowFonts {
  QFont Table;  // the table, its header and the plot
  QFont Listing;
  QFont SearchBox;
  QFont StatusBar;
};

QFont FontOf(const WindowFont& font) { return ScreenFont(font.Face, font.PixelSize); }

WindowFonts FontsFor(const EditionProfile& profile) {
  WindowFonts fonts;
  fonts.Table = FontOf(profile.TableFont);
  fonts.Listing =
      ListingScreenFont(profile.ListingFont.PixelSize, profile.Id == EditionId::Chinese);
  fonts.SearchBox = FontOf(profile.SearchBoxFont);
  fonts.StatusBar = FontOf(profile.StatusBarFont);
  return fonts;
}

}  // namespace

// ---------------------------------------------------------------- the window's commands

// Every command of the window: its menu item, tool button, picture, what it runs and, for those
// a listing cannot take, when it may run. Layout() places them.
std::vector<WindowCommand> MainWindow::Commands() {
  const auto job = [this] { return !session_.IsListing(); };
  using Id = CommandId;
  return {
      {Id::New, "new", MenuItemId::JobNew, ToolButtonId::New, "new", [this] { NewJob(); }},
      {Id::Open, "open", MenuItemId::JobOpen, ToolButtonId::Open, "open", [this] { OpenJob(); }},
      {Id::Save, "save", MenuItemId::JobSave, ToolButtonId::Save, "save", [this] { SaveJob(); }},
      {Id::SaveAs, "saveAs", MenuItemId::JobSaveAs, kNoButton, nullptr, [this] { SaveJobAs(); }},
      {Id::Print, "print", MenuItemId::JobPrint, ToolButtonId::Print, "print",
       [this] { PrintJob(); }},
      {Id::Import, "import", MenuItemId::JobImport, kNoButton, nullptr, [this] { ImportJob(); },
       job},
      {Id::Export, "export", MenuItemId::JobExport, kNoButton, nullptr, [this] { ExportJob(); },
       job},
      {Id::Exit, "exit", MenuItemId::JobExit, kNoButton, nullptr, [this] { ExitProgram(); }},
      {Id::Sort, "sort", MenuItemId::SortRec, ToolButtonId::Sort, "sort", [this] { SortRecords(); },
       job},
      {Id::Delete, "delete", MenuItemId::DelRec, ToolButtonId::Del, "del",
       [this] { DeleteRecord(); }, job},
      {Id::Clear, "clear", MenuItemId::ClearRec, ToolButtonId::Clear, "clear",
       [this] { ClearRecords(); }, job},
      // The plot view, on and off: a check item that its tool button mirrors.
      {Id::Plot, "plot", TextId::MenuPlot, TextId::HintPlot, "plot",
       [this] { ShowPlotView(commands_->Action(CommandId::Plot)->isChecked()); }, job, true},
      {Id::Find, "find", kNoItem, ToolButtonId::Find, "find", [this] { FindPoint(); }, job},
      {Id::Download, "download", MenuItemId::Receive, ToolButtonId::Import, "import",
       [this] { DownloadJob(); }},
      {Id::Upload, "upload", MenuItemId::Send, ToolButtonId::Export, "export",
       [this] { UploadJob(); }, job},
      {Id::DefineExportFormat, "defineFormat", MenuItemId::DefDataForm, kNoButton, nullptr,
       [this] { DefineExportFormat(); }},
      {Id::About, "about", MenuItemId::HelpAbout, kNoButton, nullptr, [this] { ShowAbout(); }},
      {Id::ComputeCoordinates, "computeCoordinates", TextId::MenuComputeCoordinates, kNoButton,
       nullptr, [this] { ComputeCoordinates(); }, [this] { return session_.IsListing(); }},
      {Id::Undo, "undo", TextId::MenuUndo, TextId::HintUndo, "undo", [this] { UndoChange(); },
       [this] { return !session_.IsListing() && session_.CanUndo(); }, false, "Ctrl+Z"},
      {Id::Redo, "redo", TextId::MenuRedo, TextId::HintRedo, "redo", [this] { RedoChange(); },
       [this] { return !session_.IsListing() && session_.CanRedo(); }, false,
       "Ctrl+Y;Ctrl+Shift+Z"},
      {Id::Cut, "cut", TextId::MenuCut, kNoButton, nullptr, [this] { CutCells(); }, job, false,
       "Ctrl+X"},
      {Id::Copy, "copy", TextId::MenuCopy, kNoButton, nullptr, [this] { CopyCells(); }, job, false,
       "Ctrl+C"},
      {Id::Paste, "paste", TextId::MenuPaste, kNoButton, nullptr, [this] { PasteCells(); }, job,
       false, "Ctrl+V"},
      {Id::InsertRow, "insertRow", TextId::MenuInsertRow, kNoButton, nullptr,
       [this] { InsertRecordRow(); }, job, false, "Ins"},
  };
}

const CommandLayout& MainWindow::Layout() {
  using enum CommandId;
  constexpr Gap gap = Gap::Separator;
  static const CommandLayout layout{
      {
          {MenuItemId::Job,
           "jobMenu",
           {New, Open, Save, SaveAs, gap, Print, gap, Import, Export, ComputeCoordinates, gap,
            Exit}},
          {MenuItemId::Record,
           "recordMenu",
           {Undo, Redo, gap, Cut, Copy, Paste, gap, InsertRow, Sort, Delete, Clear, gap, Plot}},
          {MenuItemId::Comm, "commMenu", {Download, Upload}},
          {MenuItemId::Tools, "toolsMenu", {DefineExportFormat}},  // none in early English
          {MenuItemId::Help, "helpMenu", {About}},
      },
      {New, Save, Open, Print, gap, Undo, Redo, gap, Sort, Delete, Clear, gap, SearchBoxOf{Find},
       Find, gap, Download, Upload, gap, Plot},
  };
  return layout;
}

// ---------------------------------------------------------------- building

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
  const WindowFonts fonts = FontsFor(profile_);

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* toolPanel =
      new BevelPanel(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::Raised, 1, central);
  toolPanel->setObjectName(QStringLiteral("toolPanel"));
  toolPanel->setFixedHeight(40);
  column->addWidget(toolPanel);
  views_ = new ViewStack(profile_, session_, fonts.Table, fonts.Listing, central);
  views_->Grid()->SetHooks(
      [this](int, int) { return CanLeaveCell(); },
      [this](int key, Qt::KeyboardModifiers modifiers) { return GridKeyDown(key, modifiers); },
      [this](QChar ch) { return GridKeyAllowed(ch); }, [this] { GridClicked(); });
  connect(views_, &ViewStack::PlotRedrawn, this, [this] { ShowAppHint(QString()); });
  // A point picked in the plot says what it is, in the hint panel.
  connect(views_, &ViewStack::PointPicked, this, [this](int row) {
    const PointTable& table = session_.Table();
    QString text = GbkToQString(table.Cell(0, row)).trimmed();
    const QString code = GbkToQString(table.Cell(1, row)).trimmed();
    if (!code.isEmpty()) text += QStringLiteral("  ") + code;
    const char* axes[] = {"N", "E", "Z"};
    for (int col = 2; col < kTableColumns; ++col)
      text += QStringLiteral("  %1 %2").arg(QLatin1String(axes[col - 2]),
                                            GbkToQString(table.Cell(col, row)).trimmed());
    ShowAppHint(text);
  });
  column->addWidget(views_, 1);
  setCentralWidget(central);

  std::vector<WindowCommand> commands = Commands();
  // A command makes what the last transfer or import said stale; switching the view does not.
  for (WindowCommand& c : commands)
    if (c.Id != CommandId::Plot)
      c.Run = [this, run = std::move(c.Run)] {
        SetJobNote(QString());
        run();
      };
  commands_ = new CommandTable(profile_, std::move(commands), Layout(), toolPanel, menuBar(),
                               fonts.SearchBox, this);
  views_->Grid()->SetEditorFilter(commands_->ShortcutsFirst());
  OrderTabStops(toolPanel);
  // A typed cell is a step of the history at once: Undo may run from the next key on.
  connect(&views_->Model(), &QAbstractItemModel::dataChanged, commands_, &CommandTable::Update);
  status_ = std::make_unique<StatusPanels>(profile_, statusBar(), fonts.StatusBar);

  ui_.ShowAboutBox(this, profile_, true);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &MainWindow::IdleRecount);
  views_->Model().CellsChanged();
  views_->Grid()->PlaceAt(0, 1);
  ShowSession(JobChange::Texts);
  status_->SetRow(RowPrefix(profile_));
  views_->ShowJob();
  ViewShown(false);

  files_ = std::make_unique<FileMemory>(profile_, commands_->MenuOf(CommandId::Exit),
                                        commands_->Action(CommandId::Exit),
                                        [this](const QString& path) { OpenRecentFile(path); });
  GiveMnemonics(menuBar());
  AddKeyboardCommands();
  // Where the window stood when it last closed in this edition, or in the middle of the screen;
  // either way all of it on the screen.
  if (!RestorePlacement(this, files_->WindowPlacement()))
    PlaceOnScreen(this, QSize(std::max(600, views_->Grid()->WidthForColumns()), 700));
  setAcceptDrops(true);
}

// Tab goes from the job's view (table, listing or plot: the one shown) to the search box and the
// buttons right of it, then round to those left of it and back to the view; Shift+Tab goes the
// other way. Hidden views and disabled buttons are passed over.
void MainWindow::OrderTabStops(QWidget* toolPanel) {
  std::vector<QWidget*> bar;
  QLayout* tools = toolPanel->layout();
  for (int i = 0; i < tools->count(); ++i)
    if (QWidget* w = tools->itemAt(i)->widget(); w && (w->focusPolicy() & Qt::TabFocus))
      bar.push_back(w);
  const auto search = std::find_if(bar.begin(), bar.end(), [](QWidget* w) {
    return w->objectName() == QLatin1String("searchBox");
  });
  std::rotate(bar.begin(), search, bar.end());
  std::vector<QWidget*> chain = {views_->Grid(), views_->Listing(), views_->Plot()};
  chain.insert(chain.end(), bar.begin(), bar.end());
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Shortcuts of the window's own, for commands the editions' menus give none; none of them is a
// key an edition's menu or the table's editing uses.
void MainWindow::AddKeyboardCommands() {
  commands_->AddShortcut(CommandId::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  commands_->AddShortcut(CommandId::Import, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
  commands_->AddShortcut(CommandId::Export, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  commands_->AddShortcut(CommandId::Plot, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  // Ctrl+F: to the search box, its text selected for the next name; F3: the next match of it.
  auto* findBox = new QAction(this);
  findBox->setObjectName(QStringLiteral("findBoxAction"));
  findBox->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(findBox, &QAction::triggered, this, [this] {
    auto* box = findChild<QLineEdit*>(QStringLiteral("searchBox"));
    if (!box || !box->isEnabled()) return;
    box->setFocus(Qt::ShortcutFocusReason);
    box->selectAll();
  });
  auto* findNext = new QAction(this);
  findNext->setObjectName(QStringLiteral("findNextAction"));
  findNext->setShortcut(QKeySequence(Qt::Key_F3));
  connect(findNext, &QAction::triggered, this, [this] {
    if (session_.IsListing()) return;
    SetJobNote(QString());
    FindPoint();
  });
  addAction(findBox);
  addAction(findNext);
}

// The views and the model go before the session they show: a window still open (a close that
// the leave check refused) goes with the job alive.
MainWindow::~MainWindow() {
  views_->Grid()->CloseCellEditor();
  views_->Grid()->SetHooks(nullptr, nullptr, nullptr, nullptr);
  hide();
  delete views_;
}

// ---------------------------------------------------------------- after a change of the job

void MainWindow::ChangeRecords(JobChange change, const std::function<void()>& apply) {
  views_->Grid()->CloseCellEditor();
  apply();
  ShowSession(change);
}

void MainWindow::ShowSession(JobChange change) {
  if (change != JobChange::Texts && change != JobChange::Renamed) views_->Model().CellsChanged();
  const bool plotWasShown = views_->PlotShown();
  if (views_->FollowSession(change == JobChange::Replaced)) ViewShown(plotWasShown);
  setWindowTitle(Utf8(session_.Caption()));
  status_->SetCount(session_.CountText());
  if (commands_) commands_->Update();
  const bool firstCell = change == JobChange::Renamed || change == JobChange::Cleared ||
                         (change == JobChange::Replaced && !session_.IsListing());
  if (firstCell) SelectRowThenColumn(1, 0);
}

void MainWindow::ViewShown(bool plotWasShown) {
  status_->SetSingle(session_.IsListing());
  if (plotWasShown || views_->PlotShown()) ShowAppHint(QString());
  commands_->Update();
}

bool MainWindow::InPlotView() const { return views_->PlotShown(); }

void MainWindow::ShowPlotView(bool shown) {
  if (shown == views_->PlotChosen()) return;
  if (shown && !session_.IsListing()) {
    // The plot shows the table as it stands: a cell still being typed into is checked first.
    if (!CommitCellEdit()) {
      commands_->SetChecked(CommandId::Plot, false);
      return;
    }
    views_->Grid()->CloseCellEditor();
  }
  views_->ChoosePlot(shown);
  if (session_.IsListing()) return;
  const bool plotWasShown = views_->PlotShown();
  views_->ShowJob();
  ViewShown(plotWasShown);
  if (shown) views_->Plot()->FitToPoints();
  ShowAppHint(QString());
}

// While no hint is shown, the hint panel keeps what the last transfer or import said, and in the
// plot view otherwise tells how many records are left out.
void MainWindow::ShowAppHint(const QString& hint) {
  if (!hint.isEmpty()) {
    status_->SetHint(hint);
  } else if (!jobNote_.isEmpty()) {
    status_->SetHint(jobNote_);
  } else {
    status_->SetHint(InPlotView() ? views_->PlotNote() : QString());
  }
}

void MainWindow::SetJobNote(const QString& note) {
  if (note == jobNote_) return;
  jobNote_ = note;
  ShowAppHint(QString());
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    ShowAppHint(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

// ---------------------------------------------------------------- the table's events

bool MainWindow::CanLeaveCell() {
  const int col = CurrentCol();
  const int row = CurrentRow();
  const LeaveCheck check = session_.LeaveCell(col, row);
  views_->Model().CellChanged(col, row);
  if (check == LeaveCheck::OutOfRange) {
    const BoxText m = OutOfRangeMessage(profile_);
    ui_.Message(this, Utf8(m.Text), Utf8(m.Caption), UiServices::Icon::Information);
    return false;
  }
  if (check == LeaveCheck::NotANumber || check == LeaveCheck::BadCharacter) {
    const TextId text =
        check == LeaveCheck::NotANumber ? TextId::NotANumberMessage : TextId::BadCharacterMessage;
    ui_.Message(this, Utf8(Text(profile_, text)), Utf8(Text(profile_, TextId::OutOfRangeCaption)),
                UiServices::Icon::Information);
    return false;
  }
  return true;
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
  if (commands_->IsShortcut(key, modifiers)) return false;
  if (key == Qt::Key_Escape) {
    // The cell as it was before this edit; the editor then closes as Escape closes it.
    session_.RestoreCell(CurrentCol(), CurrentRow());
    views_->Model().CellChanged(CurrentCol(), CurrentRow());
    commands_->Update();
    return false;
  }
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
  views_->Plot()->SetSelectedRow(CurrentRow());
}

bool MainWindow::CommitCellEdit() {
  if (session_.IsListing()) return true;
  return views_->Grid()->CommitEdit();
}

void MainWindow::IdleRecount() {
  if (session_.IdleRecount(CurrentRow())) ShowSession(JobChange::Texts);
}

bool MainWindow::SelectCell(int col, int row) { return views_->Grid()->MoveTo(col, row); }

void MainWindow::SelectRowThenColumn(int row, int col) {
  SelectCell(CurrentCol(), row);
  SelectCell(col, CurrentRow());
}

int MainWindow::CurrentCol() const { return views_->Grid()->CurrentCol(); }
int MainWindow::CurrentRow() const { return views_->Grid()->CurrentRow(); }

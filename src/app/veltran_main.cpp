/*
 * Main window of the point-table program. It builds a cell grid for coordinate jobs and a
 * read-only listing view, plus a toolbar, menus and a three-panel status bar, and it keeps the
 * open document in doc_ and its cells in table_ (shown through model_). Commands move data between
 * the grid cells and doc_.Lines with TableToLines/LinesToTable and call dialogs only through
 * UiServices. Later commands receive their handlers through InstallCommand, and
 * UpdateCommandStates enables them according to which view is showing. When the event loop is
 * about to wait, IdleRecount refreshes the record count that edits have left pending.
 */
#include "veltran_main.h"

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
#include "rawconv/Jlxrawconv.h"
#include "screen_fonts.h"
#include "text/bytes.h"

namespace {

// File paths travel as std::string in the platform's local 8-bit file-name encoding, and FromPath
// reverses that. Catalogue texts, in contrast, are UTF-8 and go through Utf8.
std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The menu's shortcuts come before the editing keys of the search box and the cell editor (on
// X11, Ctrl+U, Ctrl+E and others are line-edit keys), except Ctrl+X, which still cuts text there.
class MenuShortcutsFirst : public QObject {
 public:
  explicit MenuShortcutsFirst(QObject* parent) : QObject(parent) {}
  // Empty sequences are skipped, and so is Cut, so Ctrl+X still goes to the focused line edit.
  void Add(const QKeySequence& sequence) {
    if (!sequence.isEmpty() && sequence != QKeySequence(QKeySequence::Cut)) keys_.append(sequence);
  }

 protected:
  // Qt sends ShortcutOverride to the focused widget before it checks shortcuts. Ignoring the event
  // and returning true keeps the editor from claiming the key, so the matching menu action's
  // shortcut fires instead.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      auto* key = static_cast<QKeyEvent*>(event);
      // The comparison uses the whole key combination, modifiers included.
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
  // The filter is parented to the form, so it is deleted with the window.
  SearchBoxKeys(TForm1* form) : QObject(form), form_(form) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // Every key press is passed on, so the box still edits normally; Edit1KeyDown acts only on
    // Return or Enter.
    if (event->type() == QEvent::KeyPress) form_->Edit1KeyDown(static_cast<QKeyEvent*>(event)->key());
    return QObject::eventFilter(object, event);
  }

 private:
  TForm1* form_;
};

}  // namespace

TForm1::TForm1(const EditionProfile& profile, UiServices& ui, QWidget* parent)
    : QMainWindow(parent),
      profile_(profile),
      ui_(ui),
      table_(profile.TableRows),
      rawUnits_(std::make_unique<RawUnitState>()) {
  // The toolbar icons are loaded from ":/toolbar/", which needs this resource set registered
  // first.
  Q_INIT_RESOURCE(veltran);
  setWindowTitle(QStringLiteral("Form1"));
  // The order matters: BuildToolBar lays out Panel1, which BuildControls creates. BuildMenus uses
  // the toolbar buttons, Edit1 and StringGrid1. FormCreate writes to the status panels.
  BuildControls();
  BuildToolBar();
  BuildMenus();
  BuildStatusBar();
  resize(600, 700);
  // Centres the 600×700 window in the available area of its screen.
  if (QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  FormCreate();
  // Runs after the menus exist, so handlers can be attached to their actions.
  InstallCommands();
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  Panel1 = new BevelPanel(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::Raised, 1, central);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  // A height of 40 leaves room for the 28-pixel buttons plus the toolbar's 4-pixel top and bottom
  // margins (28 + 8 = 36).
  Panel1->setFixedHeight(40);
  column->addWidget(Panel1);

  auto* body = new QWidget(central);
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  model_ = new PointTableModel(table_, this);
  StringGrid1 = new PointGridView(model_, body);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  const bool chinese = profile_.Texts == TextColumn::Chinese;
  StringGrid1->setFont(chinese ? ScreenFont(ScreenFace::SongTi, 15)
                               : ScreenFont(ScreenFace::TimesNewRoman, 16));
  StringGrid1->horizontalHeader()->setFont(StringGrid1->font());
  StringGrid1->setFixedWidth(600);
  // The five widths add up to 559, which fits inside the grid's fixed width of 600.
  const int widths[kTableColumns] = {93, 93, 117, 128, 128};
  for (int c = 0; c < kTableColumns; ++c) StringGrid1->setColumnWidth(c, widths[c]);
  StringGrid1->verticalHeader()->setMinimumSectionSize(10);
  StringGrid1->verticalHeader()->setDefaultSectionSize(22);
  StringGrid1->horizontalHeader()->setFixedHeight(22);
  // Through these hooks the grid asks the window whether it may leave a cell, passes key downs and
  // typed characters for filtering, and reports clicks.
  StringGrid1->SetHooks([this](int col, int r) { return StringGrid1SelectCell(col, r); },
                        [this](int key) { return StringGrid1KeyDown(key); },
                        [this](QChar ch) { return StringGrid1KeyPress(ch); },
                        [this] { StringGrid1Click(); });
  // The grid keeps its fixed width at the left. The listing gets stretch 1 so that it fills the
  // rest when shown.
  row->addWidget(StringGrid1, 0, Qt::AlignLeft);

  RichEdit1 = new ListingView(body);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->SetWrap(profile_.WrapListing);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  switch (profile_.Texts) {
    case TextColumn::Chinese: RichEdit1->setFont(ScreenFont(ScreenFace::TimesNewRoman, 14)); break;
    case TextColumn::English: RichEdit1->setFont(ScreenFont(ScreenFace::TimesNewRoman, 15)); break;
    case TextColumn::EarlyEnglish: RichEdit1->setFont(ScreenFont(ScreenFace::SongTi, 16)); break;
  }
  // The listing starts hidden; FormCreate's ShowJobView then sets the views, status panels and
  // command states together.
  RichEdit1->hide();
  row->addWidget(RichEdit1, 1);

  column->addWidget(body, 1);
  setCentralWidget(central);
}

// The button joins Panel1's layout, so BuildToolBar must install that layout before the first
// call. The hint text is split into a tooltip and a status tip; the status tip reaches panel 0
// through event(). Normal and disabled icons are loaded from separate files. NoFocus keeps the
// keyboard focus in the grid or the search box.
QToolButton* TForm1::AddToolButton(ToolButtonId id, const char* icon) {
  auto* button = new QToolButton(Panel1);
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
  Panel1->layout()->addWidget(button);
  return button;
}

void TForm1::BuildToolBar() {
  auto* bar = new QHBoxLayout(Panel1);
  bar->setContentsMargins(6, 4, 6, 4);
  bar->setSpacing(2);
  // Each separator is a sunken vertical line with 4 pixels of space on both sides.
  auto separator = [&] {
    auto* line = new QFrame(Panel1);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(28);
    bar->addSpacing(4);
    bar->addWidget(line);
    bar->addSpacing(4);
  };
  Button_New = AddToolButton(ToolButtonId::New, "new");
  Button_Save = AddToolButton(ToolButtonId::Save, "save");
  Button_Open = AddToolButton(ToolButtonId::Open, "open");
  Button_Print = AddToolButton(ToolButtonId::Print, "print");
  separator();
  Button_Sort = AddToolButton(ToolButtonId::Sort, "sort");
  Button_Del = AddToolButton(ToolButtonId::Del, "del");
  Button_Clear = AddToolButton(ToolButtonId::Clear, "clear");
  separator();
  Edit1 = new QLineEdit(Panel1);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setFixedWidth(120);
  const bool chinese = profile_.Texts == TextColumn::Chinese;
  Edit1->setFont(chinese ? ScreenFont(ScreenFace::SongTi, 18)
                         : ScreenFont(ScreenFace::TimesNewRoman, 16));
  const std::string searchHint = SearchBoxHint(profile_);
  Edit1->setToolTip(Utf8(ShortHint(searchHint)));
  Edit1->setStatusTip(Utf8(LongHint(searchHint)));
  Edit1->installEventFilter(new SearchBoxKeys(this));
  bar->addWidget(Edit1);
  Button_Find = AddToolButton(ToolButtonId::Find, "find");
  separator();
  Button_Import = AddToolButton(ToolButtonId::Import, "import");
  Button_Export = AddToolButton(ToolButtonId::Export, "export");
  bar->addStretch(1);

  const std::pair<QToolButton*, QString> names[] = {
      {Button_New, "Button_New"},     {Button_Save, "Button_Save"},   {Button_Open, "Button_Open"},
      {Button_Print, "Button_Print"}, {Button_Sort, "Button_Sort"},   {Button_Del, "Button_Del"},
      {Button_Clear, "Button_Clear"}, {Button_Find, "Button_Find"},   {Button_Import, "Button_Import"},
      {Button_Export, "Button_Export"}};
  for (const auto& [button, name] : names) button->setObjectName(name);

  // Print, Import and Export are not connected here. BuildMenus ties them to menu actions.
  connect(Button_New, &QToolButton::clicked, this, [this] { MenuJobNewClick(); });
  connect(Button_Save, &QToolButton::clicked, this, [this] { MenuJobSaveClick(); });
  connect(Button_Open, &QToolButton::clicked, this, [this] { MenuJobOpenClick(); });
  connect(Button_Sort, &QToolButton::clicked, this, [this] { Button_SortClick(); });
  connect(Button_Del, &QToolButton::clicked, this, [this] { Button_DelClick(); });
  connect(Button_Clear, &QToolButton::clicked, this, [this] { Button_ClearClick(); });
  connect(Button_Find, &QToolButton::clicked, this, [this] { Button_FindClick(); });
}

// Returns nullptr when the edition has no such item. The shortcut text is parsed in the portable
// (untranslated) form.
QAction* TForm1::AddMenuItem(QMenu* menu, MenuItemId id) {
  const MenuItemText item = MenuItemFor(profile_, id);
  if (!item.Present) return nullptr;
  QAction* action = menu->addAction(Utf8(item.Caption));
  if (!item.Shortcut.empty())
    action->setShortcut(QKeySequence(QString::fromStdString(item.Shortcut), QKeySequence::PortableText));
  return action;
}

void TForm1::BuildMenus() {
  QMenuBar* bar = menuBar();
  auto addMenu = [&](MenuItemId id, const char* name) -> QMenu* {
    const MenuItemText item = MenuItemFor(profile_, id);
    if (!item.Present) return nullptr;
    QMenu* menu = bar->addMenu(Utf8(item.Caption));
    menu->setObjectName(QLatin1String(name));
    return menu;
  };
  JOB = addMenu(MenuItemId::Job, "JOB");
  MenuJobNew = AddMenuItem(JOB, MenuItemId::JobNew);
  MenuJobOpen = AddMenuItem(JOB, MenuItemId::JobOpen);
  MenuJobSave = AddMenuItem(JOB, MenuItemId::JobSave);
  MenuJobSaveAs = AddMenuItem(JOB, MenuItemId::JobSaveAs);
  JOB->addSeparator();
  MenuJobPrint_ = AddMenuItem(JOB, MenuItemId::JobPrint);
  JOB->addSeparator();
  MenuJobImport_ = AddMenuItem(JOB, MenuItemId::JobImport);
  MenuJobExport_ = AddMenuItem(JOB, MenuItemId::JobExport);
  JOB->addSeparator();
  MenuJobExit = AddMenuItem(JOB, MenuItemId::JobExit);

  MenuRecord = addMenu(MenuItemId::Record, "MenuRecord");
  MenuSortRec = AddMenuItem(MenuRecord, MenuItemId::SortRec);
  MenuDelRec = AddMenuItem(MenuRecord, MenuItemId::DelRec);
  MenuClearRec = AddMenuItem(MenuRecord, MenuItemId::ClearRec);

  COMM = addMenu(MenuItemId::Comm, "COMM");
  MenuReceive_ = AddMenuItem(COMM, MenuItemId::Receive);
  Menu_Send_ = AddMenuItem(COMM, MenuItemId::Send);

  MenuTools = addMenu(MenuItemId::Tools, "MenuTools");
  if (MenuTools) MenuDefDataForm_ = AddMenuItem(MenuTools, MenuItemId::DefDataForm);

  HELP = addMenu(MenuItemId::Help, "HELP");
  HelpAbout = AddMenuItem(HELP, MenuItemId::HelpAbout);

  connect(MenuJobNew, &QAction::triggered, this, [this] { MenuJobNewClick(); });
  connect(MenuJobOpen, &QAction::triggered, this, [this] { MenuJobOpenClick(); });
  connect(MenuJobSave, &QAction::triggered, this, [this] { MenuJobSaveClick(); });
  connect(MenuJobSaveAs, &QAction::triggered, this, [this] { MenuJobSaveAsClick(); });
  connect(MenuJobExit, &QAction::triggered, this, [this] { MenuJobExitClick(); });
  connect(MenuSortRec, &QAction::triggered, this, [this] { Button_SortClick(); });
  connect(MenuDelRec, &QAction::triggered, this, [this] { Button_DelClick(); });
  connect(MenuClearRec, &QAction::triggered, this, [this] { Button_ClearClick(); });
  connect(HelpAbout, &QAction::triggered, this, [this] { HelpAboutClick(); });

  // The tool buttons of later commands run their menu item and follow its enabled state.
  const std::pair<QToolButton*, QAction*> followers[] = {
      {Button_Print, MenuJobPrint_}, {Button_Import, MenuReceive_}, {Button_Export, Menu_Send_}};
  for (const auto& [button, action] : followers) {
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::enabledChanged, button, &QToolButton::setEnabled);
  }

  auto* shortcutsFirst = new MenuShortcutsFirst(this);
  // Runs after every menu item exists. findChildren searches recursively, so it also reaches the
  // actions owned by the menus. The same filter covers the search box and the grid's cell editor.
  for (QAction* action : findChildren<QAction*>()) shortcutsFirst->Add(action->shortcut());
  Edit1->installEventFilter(shortcutsFirst);
  StringGrid1->SetEditorFilter(shortcutsFirst);
}

void TForm1::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(false);
  bar->setFont(profile_.Texts == TextColumn::Chinese ? ScreenFont(ScreenFace::SongTi, 15)
                                                     : ScreenFont(ScreenFace::TimesNewRoman, 15));
  // Panel 0 shows hints, panel 1 the record count and panel 2 the current row.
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

void TForm1::FormCreate() {
  // Shows the timed About box first, which closes by itself after 1.5 s or at a click.
  ui_.ShowAboutBox(this, profile_, true);

  // aboutToBlock fires each time the event loop is about to wait, so the pending recount runs when
  // the window goes idle.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TForm1::IdleRecount);

  // File dialogs open in the program's directory until RememberDirectory moves them.
  dialogDirectory_ = QCoreApplication::applicationDirPath() + QLatin1Char('/');

  doc_ = JobDocument();
  SetCaption(CoordinateJobCaption(profile_, doc_.JobName));
  ::ClearTable(table_);
  // Row 0 holds the column headers, so the cursor is placed on row 1, the first data row.
  for (int c = 0; c < kTableColumns; ++c) table_.SetCell(c, 0, Utf8ToGbk(TableHeaderText(profile_, c)));
  model_->CellsChanged();
  StringGrid1->PlaceAt(0, 1);
  WritePanel(1, CountPrefix(profile_));
  WritePanel(2, RowPrefix(profile_));
  ShowJobView();
}

// Converts every argument into a local path and lets IsStartupJobArgument decide whether they name
// a job. If reading fails, the error is shown and the empty job from FormCreate stays.
void TForm1::LoadStartupArguments(const QStringList& arguments) {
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
  AdoptStartupJob(doc_, path, std::move(lines));
  LinesToTable();
  SetCaption(CoordinateJobCaption(profile_, doc_.JobName));
  WritePanel(1, PointCountPrefix(profile_) + std::to_string(doc_.Lines.size()));
  RememberDirectory(FromPath(path));
}

// ---------------------------------------------------------------- later commands

void TForm1::InstallCommand(LaterCommand command, std::function<void()> handler) {
  // Maps the command to its menu action. An action the edition does not have (nullptr) means the
  // handler is dropped.
  QAction* action = nullptr;
  switch (command) {
    case LaterCommand::Print: action = MenuJobPrint_; break;
    case LaterCommand::Import: action = MenuJobImport_; break;
    case LaterCommand::Export: action = MenuJobExport_; break;
    case LaterCommand::Download: action = MenuReceive_; break;
    case LaterCommand::Upload: action = Menu_Send_; break;
    case LaterCommand::DefineExportFormat: action = MenuDefDataForm_; break;
  }
  if (!action) return;
  installed_[command] = std::move(handler);
  // A second install for the same command replaces the handler and removes the earlier connection,
  // so a trigger runs exactly one handler. The handler is looked up at trigger time.
  disconnect(action, &QAction::triggered, this, nullptr);
  connect(action, &QAction::triggered, this, [this, command] {
    auto it = installed_.find(command);
    if (it != installed_.end() && it->second) it->second();
  });
  UpdateCommandStates();
}

// job is true only in the grid view. Print, Download and export-format definition are enabled in
// both views; Import, Export and Upload need the grid view, as do the record commands, the search
// box and its buttons. Each command also needs an installed handler.
void TForm1::UpdateCommandStates() {
  const bool job = !listingView_;
  auto installed = [&](LaterCommand c) { return installed_.count(c) != 0; };
  MenuRecord->setEnabled(job);
  for (QAction* a : {MenuSortRec, MenuDelRec, MenuClearRec}) a->setEnabled(job);
  MenuJobPrint_->setEnabled(installed(LaterCommand::Print));
  MenuJobImport_->setEnabled(job && installed(LaterCommand::Import));
  MenuJobExport_->setEnabled(job && installed(LaterCommand::Export));
  MenuReceive_->setEnabled(installed(LaterCommand::Download));
  Menu_Send_->setEnabled(job && installed(LaterCommand::Upload));
  if (MenuDefDataForm_) MenuDefDataForm_->setEnabled(installed(LaterCommand::DefineExportFormat));
  Button_Print->setEnabled(MenuJobPrint_->isEnabled());
  Button_Import->setEnabled(MenuReceive_->isEnabled());
  Button_Export->setEnabled(Menu_Send_->isEnabled());
  for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Button_Sort, Button_Del, Button_Clear,
                                                    Button_Find})
    w->setEnabled(job);
}

// ---------------------------------------------------------------- table and lines

void TForm1::TableToLines() {
  // Every conversion marks the document modified, even when no cell changed.
  doc_.Lines = ::TableToLines(table_, profile_);
  doc_.Modified = true;
}

void TForm1::LinesToTable() {
  // The open cell editor is closed before the cells are replaced underneath it.
  StringGrid1->CloseCellEditor();
  ::LinesToTable(doc_.Lines, table_, profile_);
  model_->CellsChanged();
}

void TForm1::ClearTable() {
  StringGrid1->CloseCellEditor();
  ::ClearTable(table_);
  model_->CellsChanged();
}

void TForm1::RefreshTable() {
  StringGrid1->CloseCellEditor();
  model_->CellsChanged();
}

// ---------------------------------------------------------------- views

// Each view takes the focus before the other one hides: a table that loses the focus by hiding
// would otherwise be sent a Tab of its own and move its current cell.
void TForm1::ShowJobView() {
  listingView_ = false;
  StringGrid1->show();
  if (RichEdit1->isVisible()) StringGrid1->setFocus();
  RichEdit1->hide();
  // Detaches the listing from doc_.Lines, which it shows by pointer (see ShowListingText).
  RichEdit1->SetLines(nullptr);
  SetStatusPanels(false);
  UpdateCommandStates();
}

void TForm1::ShowListingView() {
  // The grid cells are cleared before the listing takes over, which leaves the job view empty.
  ClearTable();
  listingView_ = true;
  ShowListingText();
  RichEdit1->show();
  RichEdit1->setFocus();
  StringGrid1->hide();
  SetStatusPanels(true);
  UpdateCommandStates();
}

void TForm1::SetStatusPanels(bool single) {
  // Panel 0 takes the whole bar in the listing view; the status bar only stretches a widget by
  // the stretch it was added with, so it is added again.
  QStatusBar* bar = statusBar();
  QLabel* hints = panels_[0];
  bar->removeWidget(hints);
  if (single) {
    hints->setMinimumWidth(0);
    hints->setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    // Restores the fixed width of 360 set in BuildStatusBar.
    hints->setFixedWidth(360);
  }
  bar->insertWidget(0, hints, single ? 1 : 0);
  hints->show();
  panels_[1]->setVisible(!single);
  panels_[2]->setVisible(!single);
}

void TForm1::ShowListingText() { RichEdit1->SetLines(&doc_.Lines); }

void TForm1::ShowDownloadResult(DocumentKind kind) {
  doc_.Kind = kind;
  if (kind == DocumentKind::CoordinateJob) {
    LinesToTable();
    ShowJobView();
    // Sorting a downloaded job marks it modified and writes a count; the line below then
    // overwrites that count with the number of lines.
    Button_SortClick();
    WritePanel(1, CountPrefix(profile_) + std::to_string(doc_.Lines.size()));
    SelectRowThenColumn(1, 0);
  } else {
    ShowListingView();
    // A downloaded listing counts as unsaved, so closing or opening another file offers to save
    // it.
    doc_.Modified = true;
    SetCaption(DownloadedListingCaption(profile_, doc_.JobName));
  }
}

void TForm1::ShowImportedJob(const QString& countText) {
  LinesToTable();
  panels_[1]->setText(countText);
  SelectRowThenColumn(1, 0);
  // Untitled sends the next Save to Save As. Modified makes closing offer that save.
  doc_.Untitled = true;
  doc_.Modified = true;
}

// ---------------------------------------------------------------- file commands

bool TForm1::AskSaveChanges() {
  // An unmodified document needs no question. Cancel, or any answer other than Yes or No, stops
  // the calling command.
  if (!doc_.Modified) return true;
  const BoxText q = SaveChangesQuestion(profile_);
  switch (ui_.Ask(this, Utf8(q.Text), Utf8(q.Caption), UiServices::Icon::Question,
                  UiServices::Buttons::YesNoCancel)) {
    case UiServices::Answer::No: return true;
    // The calling command goes on only once the job is really saved: a cancelled or failed
    // Save As must not lose the changes the user just asked to keep.
    case UiServices::Answer::Yes: return MenuJobSaveAsClick();
    default: return false;
  }
}

bool TForm1::MenuJobNewClick() {
  // Returns true so a caller can go on; false means the user cancelled at the save question.
  if (NewWouldChangeNothing(doc_)) return true;
  if (!AskSaveChanges()) return false;
  if (AsksBeforeClearing(profile_)) {
    const BoxText q = ClearQuestion(profile_);
    // If the answer is No, the records stay and only the job itself is restarted by StartNewJob.
    if (ui_.Ask(this, Utf8(q.Text), Utf8(q.Caption), UiServices::Icon::Question,
                UiServices::Buttons::YesNo) == UiServices::Answer::Yes)
      ClearAllRecords();
  } else {
    ClearAllRecords();
  }
  // StartNewJob reports whether a listing was open, so the grid view returns only then.
  const bool wasListing = StartNewJob(doc_);
  SetCaption(CoordinateJobCaption(profile_, doc_.JobName));
  SelectRowThenColumn(1, 0);
  if (wasListing) ShowJobView();
  return true;
}

void TForm1::MenuJobOpenClick() {
  if (!AskSaveChanges()) return;
  auto choice = ui_.OpenFileName(this, FileRequest(OpenDialogTitle(profile_), OpenDialogFilter(profile_)));
  if (!choice) return;
  // The directory is remembered even when the file then fails to read.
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
  ClearTable();
  AdoptOpenedFile(doc_, path, std::move(file));
  SetCaption(JobFileCaption(profile_, doc_.Kind, doc_.JobName));
  if (doc_.Kind == DocumentKind::CoordinateJob) {
    // The grid view is shown before the table is filled and the cursor placed.
    ShowJobView();
    LinesToTable();
    WritePanel(1, CountPrefix(profile_) + std::to_string(doc_.Lines.size()));
    SelectRowThenColumn(1, 0);
  } else {
    ShowListingView();
  }
}

bool TForm1::MenuJobSaveClick() {
  // A coordinate job's cells are copied into lines first. An untitled job goes on to Save As,
  // which copies them again. Modified is cleared only after a successful write.
  if (doc_.Kind == DocumentKind::CoordinateJob) TableToLines();
  if (doc_.Untitled) return MenuJobSaveAsClick();
  std::string error;
  if (!WriteDocumentFile(doc_.FilePath, doc_.Lines, &error)) {
    ShowError(error);
    return false;
  }
  doc_.Modified = false;
  return true;
}

bool TForm1::MenuJobSaveAsClick() {
  const bool listing = doc_.Kind == DocumentKind::ObservationListing;
  // A listing has no grid cells; its lines are written as they are.
  if (!listing) TableToLines();
  UiServices::FileDialogRequest request =
      FileRequest(SaveDialogTitle(profile_), SaveDialogFilter(profile_, listing));
  // The dialog suggests the job name as the file name.
  request.FileName = FromPath(doc_.JobName);
  auto choice = ui_.SaveFileName(this, request);
  if (!choice) return false;
  RememberDirectory(choice->Path);
  const std::string path = ToPath(choice->Path);
  std::string error;
  if (!WriteDocumentFile(path, doc_.Lines, &error)) {
    ShowError(error);
    return false;
  }
  AdoptSavedPath(doc_, path);
  SetCaption(JobFileCaption(profile_, doc_.Kind, doc_.JobName));
  return true;
}

void TForm1::MenuJobExitClick() { close(); }

void TForm1::closeEvent(QCloseEvent* event) {
  // A refused or failed save keeps the window open.
  if (AskSaveChanges())
    event->accept();
  else
    event->ignore();
}

UiServices::FileDialogRequest TForm1::FileRequest(const std::string& title,
                                                  const std::string& filter) const {
  // FilterIndex and FileName keep their defaults; MenuJobSaveAsClick sets the name itself.
  UiServices::FileDialogRequest request;
  request.Title = Utf8(title);
  request.Filters = FileFilterEntries(filter);
  request.Directory = dialogDirectory_;
  return request;
}

void TForm1::RememberDirectory(const QString& path) {
  const QString dir = QFileInfo(path).absolutePath();
  // Keeps the trailing slash so the stored form matches the one set in FormCreate. An empty
  // directory leaves the previous one in place.
  if (!dir.isEmpty()) dialogDirectory_ = dir + QLatin1Char('/');
}

void TForm1::ShowError(const std::string& message) {
  // ErrorBoxText shapes the message before it goes to the error box.
  ui_.ErrorBox(this, Utf8(ErrorBoxText(message)));
}

// ---------------------------------------------------------------- record commands

void TForm1::Button_SortClick() {
  StringGrid1->CloseCellEditor();
  // SortTable sorts the cells and lines together and returns the record count shown in panel 1.
  const int count = SortTable(table_, doc_.Lines, profile_);
  doc_.Modified = true;
  model_->CellsChanged();
  WritePanel(1, CountPrefix(profile_) + std::to_string(count));
}

void TForm1::Button_DelClick() {
  const BoxText q = DeleteQuestion(profile_);
  if (ui_.Ask(this, Utf8(q.Text), Utf8(q.Caption), UiServices::Icon::Question,
              UiServices::Buttons::YesNo) != UiServices::Answer::Yes)
    return;
  StringGrid1->CloseCellEditor();
  // Only the table row is cleared; doc_.Lines is untouched here. The shown count is the line count
  // minus one (for example, 10 lines show 9). The recount pending at idle then corrects it from
  // the table.
  ClearRow(table_, CurrentRow());
  model_->CellsChanged();
  recount_.RecountPending = true;
  // The cast to long long keeps the subtraction signed, so an empty line list gives -1 instead of
  // wrapping around.
  WritePanel(1, CountPrefix(profile_) + std::to_string(static_cast<long long>(doc_.Lines.size()) - 1));
}

void TForm1::Button_ClearClick() {
  if (AsksBeforeClearing(profile_)) {
    const BoxText q = ClearQuestion(profile_);
    if (ui_.Ask(this, Utf8(q.Text), Utf8(q.Caption), UiServices::Icon::Question,
                UiServices::Buttons::YesNo) != UiServices::Answer::Yes)
      return;
  }
  ClearAllRecords();
}

void TForm1::ClearAllRecords() {
  ClearTable();
  doc_.Lines.clear();
  // The records are gone from the job; closing it now must still offer to save that.
  doc_.Modified = true;
  WritePanel(1, ClearedCountText(profile_));
  SelectRowThenColumn(1, 0);
}

void TForm1::Button_FindClick() {
  const QString text = Edit1->text();
  // Nothing happens when the search box is empty or the job has no lines.
  if (text.isEmpty() || doc_.Lines.empty()) return;
  const std::string name = TrimBytes(QStringToGbk(text));
  // The search starts at the current row. A result of 0, which is the header row, means no match.
  const int row = FindPointRow(table_, CurrentRow(), name);
  if (row == 0) {
    const BoxText m = NotFoundMessage(profile_);
    ui_.Message(this, Utf8(m.Text), Utf8(m.Caption), UiServices::Icon::None);
    return;
  }
  SelectRowThenColumn(row, 0);
  StringGrid1->setFocus();
}

void TForm1::HelpAboutClick() { ui_.ShowAboutBox(this, profile_, false); }

// ---------------------------------------------------------------- grid events

bool TForm1::StringGrid1SelectCell(int, int) {
  // The requested target is ignored. The check concerns the cell being left, which is still the
  // current one, and returning false vetoes the move.
  const int col = CurrentCol();
  const int row = CurrentRow();
  const LeaveCheck check = CheckCellOnLeave(table_, col, row);
  model_->CellChanged(col, row);
  if (check == LeaveCheck::OutOfRange) {
    const BoxText m = OutOfRangeMessage(profile_);
    ui_.Message(this, Utf8(m.Text), Utf8(m.Caption), UiServices::Icon::Information);
    return false;
  }
  return true;
}

bool TForm1::StringGrid1KeyDown(int key) {
  // Every key, arrows included, marks the job modified and asks for a recount. Returning false for
  // keys other than Enter leaves them to the grid.
  doc_.Modified = true;
  recount_.RecountPending = true;
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  // Each step reads the current cell again, so the steps chain; for example, FirstColumn followed
  // by NextRow lands on column 0 of the row below.
  for (EnterStep step : EnterSteps(CurrentCol(), CurrentRow(), table_.RowCount())) {
    switch (step) {
      case EnterStep::NextColumn: SelectCell(CurrentCol() + 1, CurrentRow()); break;
      case EnterStep::FirstColumn: SelectCell(0, CurrentRow()); break;
      case EnterStep::NextRow: SelectCell(CurrentCol(), CurrentRow() + 1); break;
    }
  }
  return true;
}

bool TForm1::StringGrid1KeyPress(QChar key) {
  // Every non-ASCII character becomes the single byte 0x80, so KeyAllowedInColumn sees one value
  // for all of them.
  const unsigned char byte = key.unicode() < 0x80 ? static_cast<unsigned char>(key.unicode()) : 0x80;
  return KeyAllowedInColumn(CurrentCol(), byte);
}

void TForm1::StringGrid1Click() { WritePanel(2, RowPrefix(profile_) + std::to_string(CurrentRow())); }

void TForm1::Edit1KeyDown(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) Button_FindClick();
}

void TForm1::IdleRecount() {
  int count = 0;
  // ::IdleRecount decides whether a recount is due and writes panel 1 only when it returns true.
  if (::IdleRecount(recount_, CurrentRow(), table_, profile_, &count))
    WritePanel(1, CountPrefix(profile_) + std::to_string(count));
}

void TForm1::ShowAppHint(const QString& hint) { panels_[0]->setText(hint); }

bool TForm1::event(QEvent* event) {
  // Hover tips from the tool buttons, the search box and the menu items go to panel 0, instead of
  // QMainWindow showing them as a temporary message over the status panels.
  if (event->type() == QEvent::StatusTip) {
    ShowAppHint(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

// ---------------------------------------------------------------- helpers

bool TForm1::SelectCell(int col, int row) { return StringGrid1->MoveTo(col, row); }

// Moves to the row first, keeping the column, and then to the column. Each move passes through the
// grid's select-cell check.
void TForm1::SelectRowThenColumn(int row, int col) {
  SelectCell(CurrentCol(), row);
  SelectCell(col, CurrentRow());
}

int TForm1::CurrentCol() const { return StringGrid1->CurrentCol(); }
int TForm1::CurrentRow() const { return StringGrid1->CurrentRow(); }

QString TForm1::StatusPanelText(int panel) const { return panels_[static_cast<std::size_t>(panel)]->text(); }

// True only when panels 1 and 2 are both hidden, which SetStatusPanels does for the listing view.
bool TForm1::StatusBarIsSinglePanel() const { return panels_[1]->isHidden() && panels_[2]->isHidden(); }

void TForm1::WritePanel(int panel, const std::string& text) {
  panels_[static_cast<std::size_t>(panel)]->setText(Utf8(text));
}

void TForm1::SetCaption(const std::string& caption) { setWindowTitle(Utf8(caption)); }

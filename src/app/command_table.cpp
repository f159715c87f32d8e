// MainWindow's menus and tool bar: how they are built, wired and enabled.
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QToolButton>

#include "bevel_panel.h"
#include "edition/text_catalogue.h"
#include "main_window.h"
#include "point_grid_view.h"
#include "screen_fonts.h"
#include "view_stack.h"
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
  searchBox_->setFont(ScreenFont(profile_.SearchBoxFont.Face, profile_.SearchBoxFont.PixelSize));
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
  views_->Grid()->SetEditorFilter(shortcutsFirst);
}

void MainWindow::UpdateCommandStates() {
  const bool job = !session_.IsListing();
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

bool MainWindow::IsMenuShortcut(int key, Qt::KeyboardModifiers modifiers) const {
  const QKeySequence pressed(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
  for (const QAction* action : findChildren<QAction*>())
    if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed)
      return true;
  return false;
}

void MainWindow::SearchBoxKeyDown(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) FindPoint();
}

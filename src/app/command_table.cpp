/*
 * Builds the main window's menu bar and tool bar from a list of commands and a layout, then wires
 * each command's menu item and tool button so that both run the same function. Construction order
 * matters. The builders first create the buttons, actions and search box held in each Entry, Wire
 * then connects them, and only after that are the actions' shortcuts gathered into the event
 * filters that put them ahead of the text boxes' editing keys. Update re-evaluates every command's
 * Enabled predicate and enables each menu while any of its items is enabled.
 */
#include "command_table.h"

#include <stdexcept>
#include <utility>

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QToolButton>

#include "window_text.h"

namespace {

// The menu's shortcuts come before the editing keys of the search box and the cell editor (on
// X11, Ctrl+U, Ctrl+E and others are line-edit keys), except the keys left to the text box: the
// clipboard's in both (Cut, Copy and Paste work on the text being typed), and Undo and Redo in
// the search box (in a cell, they undo the whole edit of the cell). Files dragged over either go
// on to the window, which opens a job dropped on it, instead of landing in the text as their
// address.
class MenuShortcutsFirst : public QObject {
 public:
  MenuShortcutsFirst(QObject* parent, QList<QKeySequence> leftToTheBox)
      : QObject(parent), leftToTheBox_(std::move(leftToTheBox)) {}
  // Empty sequences and keys left to the box are dropped, so keys_ holds only the shortcuts this
  // filter claims from the box.
  void Add(const QKeySequence& sequence) {
    if (!sequence.isEmpty() && !leftToTheBox_.contains(sequence)) keys_.append(sequence);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // Returning true keeps drag events that carry URLs away from the text box, so it never accepts
    // the drag or inserts the addresses as text.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
        event->type() == QEvent::Drop) {
      const QMimeData* mime = static_cast<QDropEvent*>(event)->mimeData();
      if (mime && mime->hasUrls()) return true;
    }
    // Ignoring a ShortcutOverride lets Qt try the key as a shortcut instead of leaving it to the
    // focused box. Returning true also keeps the box from claiming it, so a matching menu shortcut
    // wins over the box's own binding of the same key.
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
  QList<QKeySequence> leftToTheBox_;
  QList<QKeySequence> keys_;
};

// A standard key can have several bindings on one platform, and every one of them is returned and
// left to the box.
QList<QKeySequence> KeysOf(QKeySequence::StandardKey key) { return QKeySequence::keyBindings(key); }

// Enter in the search box runs its command; the box still gets every key.
class SearchBoxKeys : public QObject {
 public:
  SearchBoxKeys(QObject* parent, std::function<void()> enter)
      : QObject(parent), enter_(std::move(enter)) {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // enter_ runs before the box handles the key. The filter never consumes the event, so the
      // box still receives Enter.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) enter_();
    }
    return QObject::eventFilter(object, event);
  }

 private:
  std::function<void()> enter_;
};

// Edge in pixels of each tool button and its icon; separator lines take the same height.
constexpr int kButtonSize = 28;

// The texts of a command's menu item: from the edition's menus, or its own caption.
MenuItemText ItemText(const EditionProfile& profile, const WindowCommand& command) {
  // A MenuItemId takes its caption and shortcut from the edition and may be absent there. A TextId
  // is always present and has no shortcut. The monostate means no menu item.
  if (const auto* id = std::get_if<MenuItemId>(&command.Item)) return MenuItemFor(profile, *id);
  if (const auto* id = std::get_if<TextId>(&command.Item)) return {true, Text(profile, *id), ""};
  return {false, "", ""};
}

// Returns the "tooltip|status text" hint, later split by ShortHint and LongHint; it is empty for a
// command without a hint.
std::string ButtonHint(const EditionProfile& profile, const WindowCommand& command) {
  if (const auto* id = std::get_if<ToolButtonId>(&command.Hint))
    return ToolButtonHint(profile, *id);
  if (const auto* id = std::get_if<TextId>(&command.Hint)) return Text(profile, *id);
  return std::string();
}

}  // namespace

CommandTable::CommandTable(const EditionProfile& profile, std::vector<WindowCommand> commands,
                           const CommandLayout& layout, QWidget* toolPanel, QMenuBar* menuBar,
                           const QFont& searchFont, QObject* parent)
    : QObject(parent), profile_(profile), toolPanel_(toolPanel) {
  // Wire needs the buttons and actions that the two builders store in each Entry, and the filters
  // below read the actions' shortcuts, so all of these must exist first.
  for (WindowCommand& command : commands) entries_.push_back(Entry{std::move(command)});
  BuildToolBar(layout.ToolBar, searchFont);
  BuildMenus(layout.Menus, menuBar);
  for (Entry& entry : entries_) Wire(entry);

  // Clipboard keys stay with both text boxes. The search box also keeps Undo, Redo and Ctrl+Y, so
  // these edit the search text even where a menu item uses the same key.
  const QList<QKeySequence> clipboard =
      KeysOf(QKeySequence::Cut) + KeysOf(QKeySequence::Copy) + KeysOf(QKeySequence::Paste);
  auto* cellFirst = new MenuShortcutsFirst(this, clipboard);
  auto* searchFirst = new MenuShortcutsFirst(
      this, clipboard + KeysOf(QKeySequence::Undo) + KeysOf(QKeySequence::Redo) +
                QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y"))});
  // Each action's shortcuts, enabled or not, are offered to both filters, and Add drops the ones
  // each box keeps.
  for (const Entry& entry : entries_)
    if (entry.Action)
      for (const QKeySequence& key : entry.Action->shortcuts()) {
        cellFirst->Add(key);
        searchFirst->Add(key);
      }
  for (const Entry& entry : entries_)
    if (entry.SearchBox) entry.SearchBox->installEventFilter(searchFirst);
  // cellFirst is kept for ShortcutsFirst and for the keys AddShortcut adds later.
  shortcutsFirst_ = cellFirst;
}

// This is a linear search, and the first entry with the id wins. A layout that names a command
// missing from the list throws std::logic_error during construction.
const CommandTable::Entry& CommandTable::EntryOf(CommandId id) const {
  for (const Entry& entry : entries_)
    if (entry.Command.Id == id) return entry;
  throw std::logic_error("the layout places a command the table has no entry for");
}

CommandTable::Entry& CommandTable::EntryOf(CommandId id) {
  // Reuses the const search and casts away const, which is valid because *this is non-const here.
  return const_cast<Entry&>(std::as_const(*this).EntryOf(id));
}

void CommandTable::BuildToolBar(const std::vector<ToolSlot>& places, const QFont& searchFont) {
  // The layout is installed on toolPanel_, and the Add methods reach it through
  // toolPanel_->layout(), so the panel must not already have a layout.
  auto* bar = new QHBoxLayout(toolPanel_);
  bar->setContentsMargins(6, 4, 6, 4);
  bar->setSpacing(2);
  for (const ToolSlot& place : places) {
    if (const auto* id = std::get_if<CommandId>(&place)) {
      AddToolButton(EntryOf(*id));
    } else if (const auto* search = std::get_if<SearchBoxOf>(&place)) {
      AddSearchBox(EntryOf(search->Command), searchFont);
    } else {
      // A gap is drawn as a sunken vertical line as tall as a button, with 4 px on either side.
      auto* line = new QFrame(toolPanel_);
      line->setFrameShape(QFrame::VLine);
      line->setFrameShadow(QFrame::Sunken);
      line->setFixedHeight(kButtonSize);
      bar->addSpacing(4);
      bar->addWidget(line);
      bar->addSpacing(4);
    }
  }
  // The trailing stretch keeps the controls packed to the left.
  bar->addStretch(1);
}

void CommandTable::AddToolButton(Entry& entry) {
  const std::string hint = ButtonHint(profile_, entry.Command);
  auto* button = new QToolButton(toolPanel_);
  button->setObjectName(QLatin1String(entry.Command.Name) + QLatin1String("Button"));
  button->setToolTip(Utf8(ShortHint(hint)));
  button->setStatusTip(Utf8(LongHint(hint)));
  const QLatin1String icon(entry.Command.Icon);
  const QSize size(kButtonSize, kButtonSize);
  QIcon picture;
  // The disabled picture is a separate resource. QIcon uses it while the button is disabled and
  // the Normal picture otherwise.
  picture.addFile(QStringLiteral(":/toolbar/%1.png").arg(icon), size, QIcon::Normal);
  picture.addFile(QStringLiteral(":/toolbar/%1_disabled.png").arg(icon), size, QIcon::Disabled);
  button->setIcon(picture);
  button->setIconSize(size);
  button->setFixedSize(size);
  button->setAutoRaise(true);
  // Reached by Tab and run with Space; a click leaves the focus where it was (a cell in edit).
  button->setFocusPolicy(Qt::TabFocus);
  button->setCheckable(entry.Command.Checkable);
  toolPanel_->layout()->addWidget(button);
  entry.Button = button;
}

void CommandTable::AddSearchBox(Entry& entry, const QFont& font) {
  auto* box = new QLineEdit(toolPanel_);
  box->setObjectName(QStringLiteral("searchBox"));
  box->setFixedWidth(120);
  box->setFont(font);
  const std::string hint = SearchBoxHint(profile_);
  box->setToolTip(Utf8(ShortHint(hint)));
  box->setStatusTip(Utf8(LongHint(hint)));
  // The filter is owned by the table and holds a copy of Run, which Enter calls directly. While
  // the command is disabled, Update disables the box, so it gets no keys.
  box->installEventFilter(new SearchBoxKeys(this, entry.Command.Run));
  toolPanel_->layout()->addWidget(box);
  entry.SearchBox = box;
}

void CommandTable::BuildMenus(const std::vector<MenuLayout>& menus, QMenuBar* bar) {
  for (const MenuLayout& layout : menus) {
    const MenuItemText title = MenuItemFor(profile_, layout.Menu);
    // A menu the edition lacks is skipped whole along with its items, so their commands get no
    // Action, and Action() returns null for them.
    if (!title.Present) continue;
    QMenu* menu = bar->addMenu(Utf8(title.Caption));
    menu->setObjectName(QLatin1String(layout.Name));
    std::vector<CommandId> ids;
    for (const MenuSlot& place : layout.Items) {
      if (const auto* id = std::get_if<CommandId>(&place)) {
        AddMenuItem(EntryOf(*id), menu);
        ids.push_back(*id);
      } else {
        menu->addSeparator();
      }
    }
    // Only the commands this menu actually lists are recorded, and Update enables the menu from
    // them.
    menus_.emplace_back(menu, std::move(ids));
  }
}

void CommandTable::AddMenuItem(Entry& entry, QMenu* menu) {
  const MenuItemText item = ItemText(profile_, entry.Command);
  // An item the edition lacks gets no QAction, so Entry.Action and Entry.Menu stay null.
  if (!item.Present) return;
  QAction* action = menu->addAction(Utf8(item.Caption));
  action->setObjectName(QLatin1String(entry.Command.Name) + QLatin1String("Action"));
  // The edition's shortcut is set first. When Keys is given, setShortcuts replaces it with the
  // whole list, so "Ctrl+Y;Ctrl+Shift+Z" gives two shortcuts.
  if (!item.Shortcut.empty())
    action->setShortcut(
        QKeySequence(QString::fromStdString(item.Shortcut), QKeySequence::PortableText));
  if (entry.Command.Keys) {
    QList<QKeySequence> keys;
    for (const QString& key : QString::fromLatin1(entry.Command.Keys).split(QLatin1Char(';')))
      keys.append(QKeySequence(key, QKeySequence::PortableText));
    action->setShortcuts(keys);
  }
  // Only items with a window-own caption get a status tip, taken from the long half of the button
  // hint.
  if (std::holds_alternative<TextId>(entry.Command.Item))
    action->setStatusTip(Utf8(LongHint(ButtonHint(profile_, entry.Command))));
  action->setCheckable(entry.Command.Checkable);
  entry.Action = action;
  entry.Menu = menu;
}

// A tool button runs its command through the menu item, where there is one, so that both run it
// alike; a check item's button shows the item's state.
void CommandTable::Wire(Entry& entry) {
  // The lambdas copy run, so the connections do not depend on where entry sits in entries_.
  const std::function<void()>& run = entry.Command.Run;
  QAction* action = entry.Action;
  QToolButton* button = entry.Button;
  if (!action) {
    if (button) connect(button, &QToolButton::clicked, this, [run] { run(); });
    return;
  }
  if (entry.Command.Checkable) {
    // The button follows first: a refused switch unchecks the item again from inside the second.
    if (button) connect(action, &QAction::toggled, button, &QToolButton::setChecked);
    connect(action, &QAction::toggled, this, [run] { run(); });
    // A click sets the action to the button's new checked value. QAction emits toggled only on a
    // real change, so Run follows each change of state once.
    if (button) connect(button, &QToolButton::clicked, action, &QAction::setChecked);
    return;
  }
  connect(action, &QAction::triggered, this, [run] { run(); });
  if (button) connect(button, &QToolButton::clicked, action, &QAction::trigger);
}

bool CommandTable::Enabled(const Entry& entry) const {
  // A command without an Enabled predicate is always enabled.
  return !entry.Command.Enabled || entry.Command.Enabled();
}

void CommandTable::Update() {
  for (const Entry& entry : entries_) {
    const bool enabled = Enabled(entry);
    if (entry.Action) entry.Action->setEnabled(enabled);
    if (entry.Button) entry.Button->setEnabled(enabled);
    if (entry.SearchBox) entry.SearchBox->setEnabled(enabled);
  }
  // A menu is enabled while at least one of its commands has a menu item and is enabled. For
  // example, a menu holding Cut and Copy greys out when both are disabled.
  for (const auto& [menu, ids] : menus_) {
    bool any = false;
    for (CommandId id : ids) any = any || (EntryOf(id).Action && Enabled(EntryOf(id)));
    menu->setEnabled(any);
  }
}

QAction* CommandTable::Action(CommandId id) const { return EntryOf(id).Action; }

QMenu* CommandTable::MenuOf(CommandId id) const { return EntryOf(id).Menu; }

void CommandTable::SetChecked(CommandId id, bool checked) {
  if (QAction* action = Action(id)) action->setChecked(checked);
}

void CommandTable::AddShortcut(CommandId id, const QKeySequence& keys) {
  QAction* action = Action(id);
  // This only fills a gap: an item that is missing, or that already has a shortcut, keeps what it
  // has.
  if (!action || !action->shortcut().isEmpty()) return;
  action->setShortcut(keys);
  // shortcutsFirst_ is the cellFirst filter built in the constructor, so the cast holds, and the
  // new key now comes before the cell editor's editing keys.
  static_cast<MenuShortcutsFirst*>(shortcutsFirst_)->Add(keys);
}

QString CommandTable::SearchText() const {
  // Returns the text of the first search box, or an empty string if the layout placed none.
  for (const Entry& entry : entries_)
    if (entry.SearchBox) return entry.SearchBox->text();
  return QString();
}

bool CommandTable::IsShortcut(int key, Qt::KeyboardModifiers modifiers) const {
  // The key code and modifiers make a single-chord sequence, so only one-chord shortcuts match,
  // and disabled actions are skipped.
  const QKeySequence pressed(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
  for (const Entry& entry : entries_) {
    const QAction* action = entry.Action;
    if (action && action->isEnabled() && action->shortcuts().contains(pressed)) return true;
  }
  return false;
}

// The main window's commands in one table: for each, its menu item and tool button with their
// texts in the edition, its picture, what it runs and when it may run. The table builds the menu
// bar and the tool bar from a layout that places the commands, and enables every menu item, tool
// button and menu in one step.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <QObject>

#include "edition/edition_profile.h"
#include "edition/text_catalogue.h"
#include "job/window_texts.h"

class QAction;
class QFont;
class QKeySequence;
class QLineEdit;
class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;

enum class CommandId {
  New,
  Open,
  Save,
  SaveAs,
  Print,
  Import,
  Export,
  Exit,
  Sort,
  Delete,
  Clear,
  Plot,
  Find,
  Download,
  Upload,
  DefineExportFormat,
  About,
  ComputeCoordinates,
  // Editing the table.
  Undo,
  Redo,
  Cut,
  Copy,
  Paste,
  InsertRow,
};

// What a command lacks: a menu item, a tool button.
inline constexpr std::monostate kNoItem{};
inline constexpr std::monostate kNoButton{};

struct WindowCommand {
  CommandId Id;
  const char* Name;  // object names: Name + "Action" (menu item), Name + "Button" (tool button)
  // The menu item's caption and shortcut in the edition's menus, or a caption of the window's
  // own (whose item then shows the button's hint in the status bar); none: no menu item.
  std::variant<std::monostate, MenuItemId, TextId> Item;
  // The tool button's hint, "tooltip|status text", in the edition's tool bar or of the window's
  // own; none: no tool button.
  std::variant<std::monostate, ToolButtonId, TextId> Hint;
  const char* Icon;  // the tool button's pictures, :/toolbar/<Icon>.png and <Icon>_disabled.png
  std::function<void()> Run;
  std::function<bool()> Enabled = nullptr;  // null: always
  // A check item: Run follows every change of its state, and its tool button shows the state.
  bool Checkable = false;
  // The shortcuts of an item with a caption of the window's own, in Qt's portable form, ";"
  // between several ("Ctrl+Y;Ctrl+Shift+Z"); null: none.
  const char* Keys = nullptr;
};

// Where the commands stand. A gap is a separator; a search box in the tool bar belongs to the
// command given, which Enter in it runs and whose state it shares.
enum class Gap { Separator };
struct SearchBoxOf {
  CommandId Command;
};
using MenuSlot = std::variant<CommandId, Gap>;
using ToolSlot = std::variant<CommandId, Gap, SearchBoxOf>;
struct MenuLayout {
  MenuItemId Menu;
  const char* Name;  // the menu's object name
  std::vector<MenuSlot> Items;
};
struct CommandLayout {
  std::vector<MenuLayout> Menus;  // left to right, each top to bottom
  std::vector<ToolSlot> ToolBar;  // left to right
};

class CommandTable : public QObject {
 public:
  // Builds the tool bar into `toolPanel` (the search box in `searchFont`), then the menus into
  // `menuBar`. A menu or menu item the edition lacks is left out with its command's item.
  CommandTable(const EditionProfile& profile, std::vector<WindowCommand> commands,
               const CommandLayout& layout, QWidget* toolPanel, QMenuBar* menuBar,
               const QFont& searchFont, QObject* parent);

  // Each menu item, tool button and search box enabled as its command's Enabled says, and each
  // menu while any of its commands is.
  void Update();

  QAction* Action(CommandId id) const;  // null: no menu item in this edition
  QMenu* MenuOf(CommandId id) const;    // the menu that holds the command's item
  void SetChecked(CommandId id, bool checked);
  // A shortcut of the window's own for a menu item the edition gives none; it comes before the
  // text boxes' editing keys as the edition's shortcuts do.
  void AddShortcut(CommandId id, const QKeySequence& keys);
  QString SearchText() const;
  // Whether the key is the shortcut of a command that is enabled now.
  bool IsShortcut(int key, Qt::KeyboardModifiers modifiers) const;
  // The event filter the search box has, for the window's other text box (the cell editor):
  // the commands' shortcuts come before its editing keys, and files dragged over it go on to
  // the window.
  QObject* ShortcutsFirst() const { return shortcutsFirst_; }

 private:
  struct Entry {
    WindowCommand Command;
    QAction* Action = nullptr;
    QMenu* Menu = nullptr;
    QToolButton* Button = nullptr;
    QLineEdit* SearchBox = nullptr;
  };
  Entry& EntryOf(CommandId id);
  const Entry& EntryOf(CommandId id) const;
  void BuildToolBar(const std::vector<ToolSlot>& places, const QFont& searchFont);
  void AddToolButton(Entry& entry);
  void AddSearchBox(Entry& entry, const QFont& font);
  void BuildMenus(const std::vector<MenuLayout>& menus, QMenuBar* bar);
  void AddMenuItem(Entry& entry, QMenu* menu);
  void Wire(Entry& entry);
  bool Enabled(const Entry& entry) const;

  const EditionProfile& profile_;
  std::vector<Entry> entries_;
  QWidget* toolPanel_;
  std::vector<std::pair<QMenu*, std::vector<CommandId>>> menus_;
  QObject* shortcutsFirst_ = nullptr;
};

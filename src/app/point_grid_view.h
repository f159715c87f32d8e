// pointGrid on screen: a Qt table view over the session's PointTable. Every change of the current
// cell (mouse, keys, Tab, commands) first asks the window's leave check, which can refuse it;
// every key reaches the window's key-down handler and the typing filter, in the cell editor too.
// Grid coordinates here are the table's: row 0 is the header, records are rows 1 and up.
#pragma once

#include <array>
#include <functional>

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTableView>

#include "job/job_session.h"
#include "job/table_clipboard.h"

class QLineEdit;

// The table's cells as Qt sees them: GBK bytes shown as Unicode; a cell changes only when the
// shown text was really changed, so bytes that are not valid GBK survive an edit of another cell.
class PointTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit PointTableModel(JobSession& session, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // After the core changed cells behind the model's back.
  void CellsChanged();
  void CellChanged(int col, int row);

 private:
  const PointTable& Table() const { return session_.Table(); }

  JobSession& session_;
};

class PointGridView : public QTableView {
  Q_OBJECT
 public:
  // The leave check: may the current cell be left for (col, row)? It shows its own message.
  using LeaveHook = std::function<bool(int col, int row)>;
  // Every key pressed in the grid or its cell editor; true when the key was used up (Enter).
  using KeyDownHook = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;
  // May this typed character reach the current cell?
  using KeyPressHook = std::function<bool(QChar ch)>;
  // After a click and after every attempt to move the current cell.
  using ClickHook = std::function<void()>;

  PointGridView(PointTableModel* model, QWidget* parent = nullptr);

  void SetHooks(LeaveHook leave, KeyDownHook keyDown, KeyPressHook keyPress, ClickHook click);

  int CurrentCol() const;
  int CurrentRow() const;
  // The block of cells selected (table rows), or the current cell when none is.
  CellBlock SelectedBlock() const;
  // A move asked for by a command; goes through the leave check like any other. True if moved.
  bool MoveTo(int col, int row);
  // Sets the current cell without any check (start-up).
  void PlaceAt(int col, int row);
  // The open cell editor, if any.
  QLineEdit* CellEditor() const;
  // Writes an open editor's text into its cell and closes it (before the core rebuilds cells).
  void CloseCellEditor();
  // Before a command reads the table: the cell being edited (its editor open, or typed into
  // since it became current) goes through the leave check and its editor closes. When the check
  // refuses, the cell stays current and in edit, and the command must not go on.
  bool CommitEdit();
  // The cell editor tells the view that the user changed the current cell's text.
  void MarkCurrentEdited() { currentEdited_ = true; }
  // An event filter every new cell editor gets (the window's shortcut priority).
  void SetEditorFilter(QObject* filter) { editorFilter_ = filter; }
  QObject* EditorFilter() const { return editorFilter_; }

  // Called by the cell editor for its own keys; true when the event was used up.
  bool FilterEditorKey(QKeyEvent* event);
  // The typing filter on a text (every character must be allowed).
  bool TypedTextAllowed(const QString& text) const;

  // Column widths that show, in the view's font, the widest text a cell can hold whole (8 bytes
  // of a name or code, 11 signs of a coordinate); never narrower than `least`. The user can
  // widen or narrow a column afterwards.
  void FitColumnsToTexts(const std::array<int, kTableColumns>& least);
  // The width that shows every column beside the vertical scroll bar.
  int WidthForColumns() const;

 protected:
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  friend class CheckedSelectionModel;
  bool AllowLeaving(const QModelIndex& target);
  // Tab out of the table; true when the key was used up.
  bool TabOut(QKeyEvent* event);
  bool ConsumeApproval(const QModelIndex& target);

  PointTableModel* model_;
  LeaveHook leave_;
  KeyDownHook keyDown_;
  KeyPressHook keyPress_;
  ClickHook click_;
  QPersistentModelIndex approved_;  // a target the leave check has just allowed
  QObject* editorFilter_ = nullptr;
  bool currentEdited_ = false;  // typed into since it became current and not yet committed
};

// The cell editor: a frameless line edit that writes every change into its cell at once, as the
// grid's own editor does, so commands always see what the user typed.
class PointCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit PointCellDelegate(PointGridView* view);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  PointGridView* view_;
};

#include "point_grid_view.h"

#include <algorithm>

#include <QColor>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include "gbk_text.h"
#include "job/edit_texts.h"

PointTableModel::PointTableModel(JobSession& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {}

int PointTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Table().RowCount() - 1;
}

int PointTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kTableColumns;
}

QVariant PointTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  const int col = index.column();
  const int row = index.row() + 1;
  if (role == Qt::DisplayRole || role == Qt::EditRole) return GbkToQString(Table().Cell(col, row));
  if (role != Qt::ForegroundRole && role != Qt::ToolTipRole) return QVariant();
  // A value the table would not take if typed, that came from a file, an import or a download:
  // shown in red, with what is wrong in its tooltip. A cell being typed into is checked on
  // leaving instead.
  if (Table().Typed(col, row)) return QVariant();
  const CellProblem problem = session_.ProblemAt(col, row);
  if (problem == CellProblem::None) return QVariant();
  if (role == Qt::ForegroundRole) return QColor(Qt::red);
  return QString::fromStdString(MarkedCellTip(session_.Profile(), problem));
}

bool PointTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const int col = index.column();
  const int row = index.row() + 1;
  const QString text = value.toString();
  // An editor closing over an untouched cell hands back the text it was shown; that must not
  // turn bytes that are not valid GBK into question marks.
  if (text == GbkToQString(Table().Cell(col, row))) return true;
  session_.EditCell(col, row, QStringToGbk(text));
  emit dataChanged(index, index);
  return true;
}

QVariant PointTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kTableColumns) return QVariant();
  if (role == Qt::DisplayRole) return GbkToQString(Table().Cell(section, 0));
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  return QVariant();
}

Qt::ItemFlags PointTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void PointTableModel::CellsChanged() {
  emit dataChanged(index(0, 0), index(rowCount() - 1, kTableColumns - 1));
  emit headerDataChanged(Qt::Horizontal, 0, kTableColumns - 1);
}

void PointTableModel::CellChanged(int col, int row) {
  const QModelIndex i = index(row - 1, col);
  emit dataChanged(i, i);
}

// Every change of the current cell passes here, whatever caused it; moves the view has already
// checked (keys, mouse, commands) carry an approval so that the check runs once per attempt.
class CheckedSelectionModel : public QItemSelectionModel {
 public:
  CheckedSelectionModel(QAbstractItemModel* model, PointGridView* view)
      : QItemSelectionModel(model, view), view_(view) {}

  void setCurrentIndex(const QModelIndex& index,
                       QItemSelectionModel::SelectionFlags command) override {
    if (index.isValid() && currentIndex().isValid() && index != currentIndex() &&
        !view_->ConsumeApproval(index) && !view_->AllowLeaving(index)) {
      return;
    }
    view_->approved_ = QPersistentModelIndex();
    QItemSelectionModel::setCurrentIndex(index, command);
  }

 private:
  PointGridView* view_;
};

PointGridView::PointGridView(PointTableModel* model, QWidget* parent)
    : QTableView(parent), model_(model) {
  setModel(model);
  setSelectionModel(new CheckedSelectionModel(model, this));
  setItemDelegate(new PointCellDelegate(this));
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(true);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  verticalHeader()->hide();
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void PointGridView::SetHooks(LeaveHook leave, KeyDownHook keyDown, KeyPressHook keyPress,
                             ClickHook click) {
  leave_ = std::move(leave);
  keyDown_ = std::move(keyDown);
  keyPress_ = std::move(keyPress);
  click_ = std::move(click);
}

int PointGridView::CurrentCol() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.column() : 0;
}

int PointGridView::CurrentRow() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() + 1 : 1;
}

CellBlock PointGridView::SelectedBlock() const {
  const QModelIndexList cells = selectionModel()->selectedIndexes();
  if (cells.isEmpty()) return {CurrentCol(), CurrentRow(), CurrentCol(), CurrentRow()};
  CellBlock block{kTableColumns, model_->rowCount() + 1, -1, 0};
  for (const QModelIndex& cell : cells) {
    block.FirstCol = std::min(block.FirstCol, cell.column());
    block.LastCol = std::max(block.LastCol, cell.column());
    block.FirstRow = std::min(block.FirstRow, cell.row() + 1);
    block.LastRow = std::max(block.LastRow, cell.row() + 1);
  }
  return block;
}

bool PointGridView::MoveTo(int col, int row) {
  const QModelIndex target = model_->index(row - 1, col);
  if (!target.isValid()) return false;
  if (target == currentIndex()) {
    if (click_) click_();
    return true;
  }
  if (!AllowLeaving(target)) return false;
  selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
  approved_ = QPersistentModelIndex();
  scrollTo(target);
  return currentIndex() == target;
}

void PointGridView::PlaceAt(int col, int row) {
  const QModelIndex target = model_->index(row - 1, col);
  approved_ = target;
  selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
  approved_ = QPersistentModelIndex();
  scrollTo(target);
}

QLineEdit* PointGridView::CellEditor() const {
  return qobject_cast<QLineEdit*>(indexWidget(currentIndex()));
}

void PointGridView::CloseCellEditor() {
  if (QLineEdit* editor = CellEditor()) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  currentEdited_ = false;
}

bool PointGridView::CommitEdit() {
  const QModelIndex current = currentIndex();
  if (!current.isValid() || (!CellEditor() && !currentEdited_)) return true;
  if (QLineEdit* editor = CellEditor()) commitData(editor);
  if (leave_ && !leave_(current.column(), current.row() + 1)) {
    if (click_) click_();
    // The message may have taken the focus and closed the editor; the user stays in the cell.
    if (!CellEditor()) edit(current);
    if (QLineEdit* editor = CellEditor()) editor->setFocus();
    return false;
  }
  CloseCellEditor();
  return true;
}

bool PointGridView::AllowLeaving(const QModelIndex& target) {
  const bool allowed = !leave_ || leave_(target.column(), target.row() + 1);
  if (allowed) {
    approved_ = target;
  } else if (click_) {
    click_();
  }
  return allowed;
}

bool PointGridView::ConsumeApproval(const QModelIndex& target) {
  if (!approved_.isValid() || approved_ != target) return false;
  approved_ = QPersistentModelIndex();
  return true;
}

namespace {

// The widest text of `count` copies of one of `signs`, in pixels.
int WidestRun(const QFontMetrics& metrics, const QString& signs, int count) {
  int widest = 0;
  for (QChar sign : signs)
    widest = std::max(widest, metrics.horizontalAdvance(QString(count, sign)));
  return widest;
}

}  // namespace

void PointGridView::FitColumnsToTexts(const std::array<int, kTableColumns>& least) {
  const QFontMetrics metrics(font());
  QString printable;
  for (char c = 0x21; c < 0x7F; ++c) printable += QLatin1Char(c);
  // A name or code holds 8 bytes: 8 ASCII signs, or 4 two-byte GBK signs (ideographs and the
  // full-width forms are all one width in a CJK face).
  const int name =
      std::max(WidestRun(metrics, printable, static_cast<int>(kNameWidth)),
               WidestRun(metrics, QString::fromUtf8("测国Ｗ"), static_cast<int>(kNameWidth / 2)));
  // A coordinate as the leave check writes it: digits, point, sign, and the general number
  // form's exponent.
  const int coordinate =
      WidestRun(metrics, QStringLiteral("0123456789.-+E"), static_cast<int>(kCoordinateWidth));
  // The style keeps a margin on both sides of a cell's text, and the grid line takes a pixel.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  for (int col = 0; col < kTableColumns; ++col) {
    const int text = col == kNameColumn || col == kCodeColumn ? name : coordinate;
    setColumnWidth(col, std::max(least[static_cast<std::size_t>(col)], text + 2 * margin + 2));
  }
}

int PointGridView::WidthForColumns() const {
  int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  for (int col = 0; col < kTableColumns; ++col) width += columnWidth(col);
  return width;
}

bool PointGridView::TypedTextAllowed(const QString& text) const {
  if (!keyPress_) return true;
  for (QChar ch : text)
    if (!keyPress_(ch)) return false;
  return true;
}

QModelIndex PointGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  const QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
  const QModelIndex current = currentIndex();
  if (target.isValid() && current.isValid() && target != current && !AllowLeaving(target))
    return current;
  return target;
}

void PointGridView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex target = indexAt(event->position().toPoint());
  if (target.isValid() && currentIndex().isValid() && target != currentIndex() &&
      !AllowLeaving(target)) {
    // The press took the focus from an open cell editor, which closed it; the user stays in the
    // cell to correct it, so the editor comes back.
    event->accept();
    edit(currentIndex());
    return;
  }
  QTableView::mousePressEvent(event);
  approved_ = QPersistentModelIndex();
  if (click_) click_();
}

void PointGridView::keyPressEvent(QKeyEvent* event) {
  if (keyDown_ && keyDown_(event->key(), event->modifiers())) {
    event->accept();
    return;
  }
  if (TabOut(event)) return;
  if (!TypedTextAllowed(event->text())) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
  approved_ = QPersistentModelIndex();
}

void PointGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  currentEdited_ = false;
  QTableView::currentChanged(current, previous);
  if (click_) click_();
}

// Tab and Shift+Tab move from cell to cell. Ctrl+Tab and Ctrl+Shift+Tab leave the table for the
// next control (the search box) and the one before it, and so do Tab in the last cell and
// Shift+Tab in the first. The cell is checked first, as for any move out of it.
bool PointGridView::TabOut(QKeyEvent* event) {
  const int key = event->key();
  if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return false;
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  const bool back = key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
  const QModelIndex current = currentIndex();
  const bool atEnd =
      current.isValid() && (back ? current.row() == 0 && current.column() == 0
                                 : current.row() == model()->rowCount() - 1 &&
                                       current.column() == model()->columnCount() - 1);
  if (!(modifiers & Qt::ControlModifier) && !atEnd) return false;
  event->accept();
  if (CommitEdit()) QWidget::focusNextPrevChild(!back);
  return true;
}

bool PointGridView::FilterEditorKey(QKeyEvent* event) {
  if (keyDown_ && keyDown_(event->key(), event->modifiers())) return true;
  if (TabOut(event)) return true;
  // Left and Right move the caret inside the text and the current cell at its ends.
  if (auto* editor = CellEditor();
      editor && !editor->hasSelectedText() && event->modifiers() == Qt::NoModifier &&
      ((event->key() == Qt::Key_Left && editor->cursorPosition() == 0) ||
       (event->key() == Qt::Key_Right && editor->cursorPosition() == editor->text().size()))) {
    keyPressEvent(event);
    return true;
  }
  return !TypedTextAllowed(event->text());
}

PointCellDelegate::PointCellDelegate(PointGridView* view)
    : QStyledItemDelegate(view), view_(view) {}

QWidget* PointCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex&) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  editor->setFont(view_->font());
  if (view_->EditorFilter()) editor->installEventFilter(view_->EditorFilter());
  auto* self = const_cast<PointCellDelegate*>(this);
  connect(editor, &QLineEdit::textEdited, self, [self, editor] {
    self->view_->MarkCurrentEdited();
    emit self->commitData(editor);
  });
  return editor;
}

void PointCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (!line) return;
  const QString text = index.data(Qt::EditRole).toString();
  if (line->text() != text) line->setText(text);
}

bool PointCellDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    if (view_->FilterEditorKey(static_cast<QKeyEvent*>(event))) return true;
  } else if (event->type() == QEvent::InputMethod) {
    // Text from an input method is typed text too: what the column does not take is dropped.
    auto* ime = static_cast<QInputMethodEvent*>(event);
    if (!ime->commitString().isEmpty()) {
      QString kept;
      for (QChar ch : ime->commitString())
        if (view_->TypedTextAllowed(QString(ch))) kept += ch;
      ime->setCommitString(kept, ime->replacementStart(), ime->replacementLength());
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

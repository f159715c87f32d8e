// Editing a surveyor can trust, in the window of each edition: Undo and Redo, rows to and from a
// spreadsheet through the clipboard, Insert row, values from a file that never trap the cursor,
// and a job longer than the table that is never saved shorter without the user's word.
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMimeData>

#include "window_fixture.h"

namespace {

using Answer = UiServices::Answer;

class Editing : public EditionWindowTest {
 protected:
  void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
  void Redo() { Key(Qt::Key_Y, Qt::ControlModifier); }
  // Selects whole rows first..last (table rows) as a drag over them would.
  void SelectRows(int first, int last) {
    PointGridView* grid = Probe().pointGrid();
    ASSERT_TRUE(Probe().SelectCell(0, first));
    const QItemSelection rows(grid->model()->index(first - 1, 0),
                              grid->model()->index(last - 1, kTableColumns - 1));
    grid->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
  }
  std::string Text(TextId id) const { return ::Text(Profile(), id); }
  std::vector<std::string> SavedLines(const QString& name) const {
    return SplitLines(ReadFile(name));
  }
};

TEST_P(Editing, UndoAndRedoOfATypedValue) {
  Start(GetParam(), {WriteFile("u.BDT", NumberedJob(3))});
  TypeAt(2, 1, "55");
  Key(Qt::Key_Down);
  EXPECT_EQ(Cell(2, 1), "55");
  EXPECT_TRUE(form->Document().Modified);
  EXPECT_TRUE(Probe().undoButton()->isEnabled());

  Undo();
  EXPECT_EQ(Cell(2, 1), "1.000");
  EXPECT_FALSE(form->Document().Modified);  // back at the state of the file
  EXPECT_EQ(Probe().CurrentRow(), 1);
  EXPECT_FALSE(Probe().undoAction()->isEnabled());
  Redo();
  EXPECT_EQ(Cell(2, 1), "55");
  EXPECT_TRUE(form->Document().Modified);
  Undo();
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Cell(2, 1), "55");
  EXPECT_EQ(Messages(), 0);
}

// Undo while the cell is still being typed into takes the whole edit back.
TEST_P(Editing, UndoAndEscapeInTheCellEditor) {
  Start(GetParam(), {WriteFile("u.BDT", NumberedJob(2))});
  TypeAt(2, 2, "77");
  ASSERT_NE(Probe().pointGrid()->CellEditor(), nullptr);
  Undo();
  EXPECT_EQ(Cell(2, 2), "2.000");
  EXPECT_FALSE(form->Document().Modified);

  TypeAt(2, 1, "9.");
  EXPECT_EQ(Cell(2, 1), "9.");
  Key(Qt::Key_Escape);
  EXPECT_EQ(Cell(2, 1), "1.000");
  EXPECT_EQ(Probe().pointGrid()->CellEditor(), nullptr);
  EXPECT_FALSE(form->Document().Modified);
  Key(Qt::Key_Down);
  EXPECT_EQ(Probe().CurrentRow(), 2);
  EXPECT_EQ(Messages(), 0);
}

TEST_P(Editing, ClearDeleteOfThreeRowsAndSortAreEachOneUndo) {
  Start(GetParam(), {WriteFile("c.BDT", NumberedJob(5))});
  ui.answers.push_back(Answer::Yes);
  Probe().clearAction()->trigger();
  ASSERT_EQ(Messages(), 1);  // Clear asks in every edition
  EXPECT_EQ(ui.Last().text.toStdString(), Text(TextId::ClearAllQuestion));
  EXPECT_EQ(Cell(0, 1), "");
  Undo();
  EXPECT_EQ(Cell(0, 5), "P5");
  EXPECT_EQ(form->Document().Lines.size(), 5u);
  EXPECT_FALSE(form->Document().Modified);

  SelectRows(2, 4);
  ui.answers.push_back(Answer::Yes);
  Probe().deleteAction()->trigger();
  ASSERT_EQ(Messages(), 2);
  EXPECT_EQ(ui.Last().text.toStdString(),
            EditionText(Profile(), "确定要删除从 P2 起的 3 条记录吗?",
                        "Do you really want to delete 3 records, from P2 on?"));
  EXPECT_EQ(Cell(0, 1), "P1");
  EXPECT_EQ(Cell(0, 2), "");
  EXPECT_EQ(Cell(0, 4), "");
  EXPECT_EQ(Cell(0, 5), "P5");
  Probe().sortAction()->trigger();
  EXPECT_EQ(Cell(0, 2), "P5");
  Undo();
  EXPECT_EQ(Cell(0, 2), "");
  EXPECT_EQ(Cell(0, 5), "P5");
  Undo();
  EXPECT_EQ(Cell(0, 3), "P3");
  EXPECT_FALSE(form->Document().Modified);
}

TEST_P(Editing, SelectAllAndCopyGiveSpreadsheetLinesInTableOrder) {
  Start(GetParam(), {WriteFile("a.BDT", Job({{"P1", "TREE", "100.5", "200", "3"},
                                             {"P2", "", "101", "201", "4"}}))});
  Probe().pointGrid()->setFocus();
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_EQ(mime->text(), QStringLiteral("P1\tTREE\t100.5\t200\t3\nP2\t\t101\t201\t4\n"));
  EXPECT_EQ(QString::fromUtf8(mime->data(QStringLiteral("text/csv"))),
            QStringLiteral("P1,TREE,100.5,200,3\nP2,,101,201,4\n"));
  EXPECT_FALSE(form->Document().Modified);
}

TEST_P(Editing, TwoSpreadsheetRowsPastedAtAnEmptyRowAreSavedAsTwoLines) {
  Start(GetParam(), {WriteFile("p.BDT", NumberedJob(1))});
  ASSERT_TRUE(Probe().SelectCell(0, 2));
  QGuiApplication::clipboard()->setText(
      QStringLiteral("A\tK\t10.50\t20\t30\r\nB\t\t11\t21\t31\r\n"));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(2, 2), "10.5");
  EXPECT_EQ(Messages(), 0);
  ASSERT_TRUE(form->SaveJob());
  EXPECT_EQ(SavedLines("p.BDT"),
            (std::vector<std::string>{MakeJobLine("P1", "", "1.000", "2.000", "3.000"),
                                      MakeJobLine("A", "K", "10.5", "20", "30"),
                                      MakeJobLine("B", "", "11", "21", "31")}));
  Undo();
  EXPECT_EQ(Cell(0, 2), "");
}

TEST_P(Editing, APasteWithANonNumberIsRefusedWhole) {
  Start(GetParam(), {WriteFile("p.BDT", NumberedJob(1))});
  ASSERT_TRUE(Probe().SelectCell(0, 2));
  QGuiApplication::clipboard()->setText(QStringLiteral("A\t\t1\t2\t3\nB\t\tabc\t5\t6\n"));
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Messages(), 1);
  EXPECT_EQ(ui.Last().text.toStdString(),
            EditionText(Profile(), "以下数据不能粘贴，表格未作任何改动：\n第3行 N：abc（不是数字）",
                        "Nothing was pasted: these values cannot go into the table.\n"
                        "Row 3, N: abc (not a number)"));
  EXPECT_EQ(Cell(0, 2), "");
  EXPECT_EQ(Cell(0, 3), "");
  EXPECT_FALSE(form->Document().Modified);
  EXPECT_FALSE(Probe().undoAction()->isEnabled());
}

// A comma in a name would split the record in every comma file: typed (pasted into the cell
// editor) it cannot be left.
TEST_P(Editing, ANameWithACommaCannotBeLeft) {
  Start(GetParam());
  TypeAt(0, 1, "X");
  Probe().pointGrid()->CellEditor()->insert(QStringLiteral(",Y"));
  Key(Qt::Key_Down);
  ASSERT_EQ(Messages(), 1);
  EXPECT_EQ(ui.Last().text.toStdString(), Text(TextId::BadCharacterMessage));
  EXPECT_EQ(Probe().CurrentRow(), 1);
}

TEST_P(Editing, InsertOpensAnEmptyRowAboveTheCurrentOne) {
  Start(GetParam(), {WriteFile("i.BDT", NumberedJob(3))});
  ASSERT_TRUE(Probe().SelectCell(1, 2));
  Key(Qt::Key_Insert);
  EXPECT_EQ(Cell(0, 1), "P1");
  EXPECT_EQ(Cell(0, 2), "");
  EXPECT_EQ(Cell(0, 3), "P2");
  EXPECT_EQ(Cell(0, 4), "P3");
  Undo();
  EXPECT_EQ(Cell(0, 2), "P2");
  EXPECT_FALSE(form->Document().Modified);
}

TEST_P(Editing, CutEmptiesTheSelectionAndUndoBringsItBack) {
  Start(GetParam(), {WriteFile("x.BDT", NumberedJob(3))});
  SelectRows(1, 2);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(Cell(0, 1), "");
  EXPECT_EQ(Cell(4, 2), "");
  EXPECT_EQ(Cell(0, 3), "P3");
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("P1\t\t1.000\t2.000\t3.000\nP2\t\t2.000\t2.000\t3.000\n"));
  Undo();
  EXPECT_EQ(Cell(0, 1), "P1");
  EXPECT_EQ(Messages(), 0);
}

// Values from the file that the table would not take if typed are marked and listed once when
// the job opens; moving through them, saving and closing never asks about them.
TEST_P(Editing, ValuesFromTheFileNeverTrap) {
  const QString path =
      WriteFile("t.BDT", Job({{"P1", "", "12000000.00", "2", "3"}, {"P2", "", "abc", "2", "3"}}));
  Start(GetParam(), {path});
  ASSERT_EQ(Messages(), 1);
  EXPECT_TRUE(ui.Last().text.contains(QStringLiteral("12000000.00")));
  EXPECT_TRUE(ui.Last().text.contains(QStringLiteral("abc")));
  ui.calls.clear();

  const QModelIndex marked = Probe().pointGrid()->model()->index(0, 2);
  EXPECT_EQ(marked.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(marked.data(Qt::ToolTipRole).toString().isEmpty());
  EXPECT_FALSE(Probe().pointGrid()->model()->index(0, 3).data(Qt::ForegroundRole).isValid());

  ASSERT_TRUE(Probe().SelectCell(2, 1));
  Key(Qt::Key_Down);
  Key(Qt::Key_Up);
  Key(Qt::Key_Right);
  ASSERT_TRUE(Probe().SelectCell(2, 2));
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(SavedLines("t.BDT").size(), 2u);
  EXPECT_EQ(Cell(2, 1), "12000000.00");
  EXPECT_EQ(Messages(), 0);
  EXPECT_FALSE(form->Document().Modified);

  // Edited, the cell is checked as anything typed; Escape gives the file's value back.
  TypeAt(2, 2, "12000000");
  Key(Qt::Key_Down);
  ASSERT_EQ(Messages(), 1);
  EXPECT_EQ(Probe().CurrentRow(), 2);
  Key(Qt::Key_Escape);
  EXPECT_EQ(Cell(2, 2), "abc");
  Key(Qt::Key_Down);
  EXPECT_EQ(Probe().CurrentRow(), 3);
  EXPECT_TRUE(form->close());
  EXPECT_EQ(Messages(), 1);
}

// 2100 lines: the table holds 1999 (999 in the early English edition); the rest is said when the
// job opens and never cut from the file unless the user says so.
TEST_P(Editing, ALongJobIsNeverSavedShorterWithoutAWord) {
  std::string bytes;
  for (int i = 1; i <= 2100; ++i)
    bytes += MakeJobLine("P" + std::to_string(i), "", "1", "2", "3") + "\r\n";
  const QString path = WriteFile("long.BDT", bytes);
  Start(GetParam());
  OpenThroughMenu(path);
  const std::string left = std::to_string(2100 - Profile().MaxRecords);
  ASSERT_EQ(Messages(), 1);
  EXPECT_TRUE(ui.Last().text.contains(QString::fromStdString(left)));

  TypeAt(2, 1, "5");
  ui.answers.push_back(Answer::Cancel);
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadFile("long.BDT"), bytes);
  EXPECT_TRUE(ui.Last().text.contains(QString::fromStdString(left)));

  ui.answers.push_back(Answer::Yes);  // keep them in the file
  Key(Qt::Key_S, Qt::ControlModifier);
  std::vector<std::string> saved = SavedLines("long.BDT");
  ASSERT_EQ(saved.size(), 2100u);
  EXPECT_EQ(saved[0], MakeJobLine("P1", "", "5", "2", "3"));
  EXPECT_EQ(saved[2099], MakeJobLine("P2100", "", "1", "2", "3"));

  ui.answers.push_back(Answer::No);  // what is shown, as a new file
  ui.files.push_back(Path("shown.BDT"));
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(SavedLines("shown.BDT").size(), static_cast<std::size_t>(Profile().MaxRecords));
  EXPECT_EQ(SavedLines("long.BDT").size(), 2100u);
  EXPECT_EQ(form->Document().JobName, "shown.BDT");
}

VELTRAN_ALL_EDITIONS(Editing);

}  // namespace

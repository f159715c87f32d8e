// Editing in the table as a user does it: typing, leaving cells, Enter, the mouse, and the record
// commands Find, Sort, Delete and Clear with their messages.
#include <QInputMethodEvent>
#include <QLineEdit>

#include "window_fixture.h"

namespace {

using Answer = UiServices::Answer;

// Tests on this fixture pass their edition to Start themselves. The EditionWindowTest fixtures
// below read theirs from GetParam and are run for every edition through VELTRAN_ALL_EDITIONS.
class Typing : public WindowTest {};

TEST_F(Typing, EachColumnTakesOnlyItsCharacters) {
  Start(EditionId::Chinese);
  // In the name column the point, minus and space of "P.- 1" are dropped, and so is the Chinese
  // sign typed after, leaving "P1".
  TypeAt(0, 2, "P.- 1");
  Type(QString::fromUtf8("点"));
  EXPECT_EQ(Cell(0, 2), "P1");
  // In a coordinate column the letter, space and exponent letter are dropped. Digits, point and
  // minus stay even where they make no number.
  TypeAt(2, 1, "a 1.-5e");
  EXPECT_EQ(Cell(2, 1), "1.-5");  // typed, but not a number: it could not be left like this
  EXPECT_TRUE(form->Document().Modified);
}

TEST_F(Typing, AnInputMethodCannotSlipCharactersPast) {
  Start(EditionId::Chinese);
  TypeAt(0, 1, "A");
  QLineEdit* editor = Probe().pointGrid()->CellEditor();
  ASSERT_NE(editor, nullptr);
  QInputMethodEvent commit;
  // Committed input-method text goes through the same filter as keys: of "点B2号" only B and 2 pass,
  // appended after the A already typed.
  commit.setCommitString(QString::fromUtf8("点B2号"));
  QApplication::sendEvent(editor, &commit);
  EXPECT_EQ(Cell(0, 1), "AB2");
}

// Only a change of a cell changes the job: moving around leaves it as it was.
TEST_F(Typing, MovingAroundLeavesTheJobUnmodified) {
  Start(EditionId::English, {WriteFile("a.BDT", NumberedJob(2))});
  EXPECT_FALSE(form->Document().Modified);
  // Moving from row 1 to row 2 touches no value, so the job stays unmodified while the row panel
  // follows the cursor.
  Key(Qt::Key_Down);
  EXPECT_FALSE(form->Document().Modified);
  EXPECT_EQ(Probe().CurrentRow(), 2);
  EXPECT_EQ(Panel(2), "Row:2");
}

TEST_F(Typing, LeavingANameCutsItToEightCharacters) {
  Start(EditionId::English);
  // Ten letters typed; leaving by Right keeps the first eight.
  TypeAt(0, 1, "ABCDEFGHIJ");
  Key(Qt::Key_Right);
  EXPECT_EQ(Cell(0, 1), "ABCDEFGH");
}

TEST_F(Typing, LeavingACoordinateRewritesItsNumber) {
  Start(EditionId::English);
  // Leaving rewrites "12.340" as "12.34", and Return moves on to column 3. A lone "-" is then
  // taken as 0 with no message.
  TypeAt(2, 1, "12.340");
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(2, 1), "12.34");
  EXPECT_EQ(Probe().CurrentCol(), 3);
  TypeAt(3, 1, "-");
  Key(Qt::Key_Tab);
  EXPECT_EQ(Cell(3, 1), "0");
  EXPECT_EQ(Messages(), 0);
}

class OutOfRange : public EditionWindowTest {};

// The move is refused before it happens, with one message per attempted move.
TEST_P(OutOfRange, EnterInTheLastColumnTriesTwiceAndStays) {
  Start(GetParam());
  // 10000000.5 is refused, so the cell keeps the text as typed and the cursor stays at column 4,
  // row 5.
  TypeAt(4, 5, "10000000.5");
  Key(Qt::Key_Return);
  ASSERT_EQ(Messages(), 2);
  // EditionText picks the Chinese or English text by the edition's profile; some calls give a
  // third text for another edition.
  EXPECT_EQ(ui.Last().text.toStdString(),
            EditionText(Profile(),
                        "输入的坐标数据超出最大范围:\n(-999999.999m~9999999.999m)\n请重新输入!",
                        "Over range！\nPlease input again."));
  EXPECT_EQ(ui.Last().caption.toStdString(), EditionText(Profile(), "提示", "Warning"));
  EXPECT_EQ(ui.Last().icon, UiServices::Icon::Information);
  EXPECT_EQ(Probe().CurrentCol(), 4);
  EXPECT_EQ(Probe().CurrentRow(), 5);
  EXPECT_EQ(Cell(4, 5), "10000000.5");
}

TEST_P(OutOfRange, KeysAndTheMouseAreRefusedOnceEach) {
  Start(GetParam());
  TypeAt(2, 3, "-1000000.001");
  Key(Qt::Key_Down);
  EXPECT_EQ(Messages(), 1);
  // Model rows start at 0, so index 6 is table row 7; a click there is one more refused move.
  const QRect elsewhere =
      Probe().pointGrid()->visualRect(Probe().pointGrid()->model()->index(6, 0));
  QTest::mouseClick(Probe().pointGrid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    elsewhere.center());
  EXPECT_EQ(Messages(), 2);
  EXPECT_EQ(Probe().CurrentRow(), 3);
  EXPECT_EQ(Probe().CurrentCol(), 2);
  // Corrected to the bound itself, the cell can be left.
  QLineEdit* editor = Probe().pointGrid()->CellEditor();
  ASSERT_NE(editor, nullptr);
  // Selecting all makes the typing replace the refused value instead of adding to it.
  editor->selectAll();
  Type("-1000000");
  Key(Qt::Key_Down);
  EXPECT_EQ(Messages(), 2);
  EXPECT_EQ(Probe().CurrentRow(), 4);
  EXPECT_EQ(Cell(2, 3), "-1000000");
}

VELTRAN_ALL_EDITIONS(OutOfRange);

TEST_F(Typing, EnterInTheLastColumnOfTheLastRowGoesToColumnZero) {
  Start(EditionId::EarlyEnglish);
  // Row 999 is the early English edition's last row. Enter in its last column stays on that row at
  // column 0, while from row 7 it goes down to row 8.
  ASSERT_TRUE(Probe().SelectCell(4, 999));
  Key(Qt::Key_Return);
  EXPECT_EQ(Probe().CurrentRow(), 999);
  EXPECT_EQ(Probe().CurrentCol(), 0);
  ASSERT_TRUE(Probe().SelectCell(4, 7));
  Key(Qt::Key_Return);
  EXPECT_EQ(Probe().CurrentRow(), 8);
  EXPECT_EQ(Probe().CurrentCol(), 0);
}

class Find : public EditionWindowTest {};

TEST_P(Find, WrapsAroundAndReportsAMissingName) {
  Start(GetParam(), {WriteFile("f.BDT", Job({{"P1", "", "1", "2", "3"},
                                             {"Q", "", "1", "2", "3"},
                                             {"p1", "", "1", "2", "3"}}))});
  Probe().searchBox()->setText("p1");
  // Starting from row 1, the search finds row 3 first. The next search wraps round to P1 in row 1,
  // so case is not compared.
  form->FindPoint();
  EXPECT_EQ(Probe().CurrentRow(), 3);
  form->FindPoint();
  EXPECT_EQ(Probe().CurrentRow(), 1);
  EXPECT_EQ(Probe().CurrentCol(), 0);
  EXPECT_EQ(Messages(), 0);
  // The spaces around Q are trimmed before searching.
  Probe().searchBox()->setText(" Q ");
  form->FindPoint();
  EXPECT_EQ(Probe().CurrentRow(), 2);
  // No match gives one message and leaves the cursor on row 2.
  Probe().searchBox()->setText("ZZ");
  form->FindPoint();
  ASSERT_EQ(Messages(), 1);
  EXPECT_EQ(ui.Last().text.toStdString(), EditionText(Profile(), "当前文件中无此点号。",
                                                      "No matched record found.", "No Found."));
  EXPECT_EQ(ui.Last().caption.toStdString(), EditionText(Profile(), "提示", "Message"));
  EXPECT_EQ(ui.Last().icon, UiServices::Icon::None);
  EXPECT_EQ(Probe().CurrentRow(), 2);
}

VELTRAN_ALL_EDITIONS(Find);

TEST_F(Typing, FindFromTheOnlyMatchGoesRoundToItself) {
  Start(EditionId::English, {WriteFile("f.BDT", NumberedJob(5))});
  // The only match is the current row, so the search wraps round to it and gives no message. Enter
  // in the search box runs Find and hands the keyboard to the table.
  ASSERT_TRUE(Probe().SelectCell(0, 4));
  Probe().searchBox()->setText("P4");
  Probe().searchBox()->setFocus();
  Key(Qt::Key_Return);  // Enter in the search box
  EXPECT_EQ(Probe().CurrentRow(), 4);
  EXPECT_EQ(Messages(), 0);
  EXPECT_TRUE(Probe().pointGrid()->hasFocus());
}

TEST_F(Typing, FindDoesNothingWithoutTextOrLines) {
  Start(EditionId::English);
  TypeAt(0, 5, "P1");  // typed but never written back: the job has no lines
  Probe().searchBox()->setText("P1");
  form->FindPoint();
  Probe().searchBox()->clear();
  form->FindPoint();
  EXPECT_EQ(Messages(), 0);
  // Neither search moved the cursor or said anything.
  EXPECT_EQ(Probe().CurrentRow(), 5);
}

TEST_F(Typing, FindFromAnOutOfRangeCellIsRefusedTwiceAndSaysNothingMore) {
  Start(EditionId::English, {WriteFile("f.BDT", NumberedJob(5))});
  // 99999999 in row 2 is refused. Find tries to leave the cell twice and shows the refusal each
  // time, but never the no-match message.
  TypeAt(3, 2, "99999999");
  Probe().searchBox()->setText("P4");
  form->FindPoint();
  EXPECT_EQ(Messages(), 2);
  EXPECT_EQ(ui.Last().text, QString::fromUtf8("Over range！\nPlease input again."));
  EXPECT_EQ(Probe().CurrentRow(), 2);
  EXPECT_EQ(Probe().CurrentCol(), 3);
}

class Records : public EditionWindowTest {};

TEST_P(Records, DeleteEmptiesTheRowAndSortClosesIt) {
  Start(GetParam(), {WriteFile("d.BDT", NumberedJob(8))});
  ASSERT_TRUE(Probe().SelectCell(1, 5));
  // Each queued answer goes to the next question shown. No leaves row 5 as it was.
  ui.answers.push_back(Answer::No);
  Probe().deleteAction()->trigger();
  EXPECT_EQ(Cell(0, 5), "P5");
  ui.answers.push_back(Answer::Yes);
  form->DeleteRecord();
  ASSERT_EQ(Messages(), 2);
  EXPECT_EQ(ui.Last().text.toStdString(), EditionText(Profile(), "确定要删除该记录吗?",
                                                      "Do you really want to delete this record?"));
  EXPECT_EQ(ui.Last().caption.toStdString(), EditionText(Profile(), "确认", "Message", "Dromik"));
  EXPECT_EQ(ui.Last().icon, UiServices::Icon::Question);
  // Yes empties row 5 but keeps it among the job's 8 lines; only the total drops to 7.
  EXPECT_EQ(Cell(0, 5), "");
  EXPECT_EQ(Cell(2, 5), "");
  EXPECT_EQ(form->Document().Lines.size(), 8u);
  EXPECT_EQ(Panel(1).toStdString(), EditionText(Profile(), "总数:", "Total:") + std::string("7"));
  EXPECT_TRUE(form->Document().Modified);  // a change Undo takes back

  // Sort closes the gap: P6 moves up to row 5, row 8 empties, the lines drop to 7, and the cursor
  // stays at column 1, row 5.
  form->SortRecords();
  EXPECT_EQ(Cell(0, 5), "P6");
  EXPECT_EQ(Cell(0, 8), "");
  EXPECT_EQ(form->Document().Lines.size(), 7u);
  EXPECT_EQ(Probe().CurrentRow(), 5);
  EXPECT_EQ(Probe().CurrentCol(), 1);
  EXPECT_TRUE(form->Document().Modified);
}

TEST_P(Records, ClearEmptiesTableAndLines) {
  Start(GetParam(), {WriteFile("c.BDT", NumberedJob(4))});
  // The cursor sits at column 3, row 3; after Clear it is back at column 0, row 1.
  ASSERT_TRUE(Probe().SelectCell(3, 3));
  // Clear asks in every edition.
  ui.answers.push_back(Answer::No);
  form->ClearRecords();
  EXPECT_EQ(Cell(0, 1), "P1");
  ui.answers.push_back(Answer::Yes);
  Probe().clearAction()->trigger();
  EXPECT_EQ(Messages(), 2);
  EXPECT_EQ(Cell(0, 1), "");
  EXPECT_TRUE(form->Document().Lines.empty());
  EXPECT_EQ(Panel(1).toStdString(), EditionText(Profile(), "点号总数:0", "Total:0"));
  EXPECT_EQ(Probe().CurrentRow(), 1);
  EXPECT_EQ(Probe().CurrentCol(), 0);
}

VELTRAN_ALL_EDITIONS(Records);

TEST_F(Typing, SortRunsFromInsideTheCellEditor) {
  Start(EditionId::English);
  // Row 3 gets S, 1 and 2; the 3 is still in the open editor.
  TypeAt(0, 3, "S");
  TypeAt(2, 3, "1");
  TypeAt(3, 3, "2");
  TypeAt(4, 3, "3");
  ASSERT_NE(Probe().pointGrid()->CellEditor(), nullptr);
  // Ctrl+U sorts. The value being typed is taken first, so the whole record moves to row 1 and the
  // total is 1.
  Key(Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 1), "S");
  EXPECT_EQ(Cell(4, 1), "3");
  EXPECT_EQ(Cell(0, 3), "");
  EXPECT_EQ(Panel(1), "Total:1");
}

TEST_F(Typing, TheIdleRecountFollowsTheUserToAnotherRow) {
  Start(EditionId::English, {WriteFile("r.BDT", NumberedJob(3))});
  ASSERT_TRUE(Probe().SelectCell(2, 2));
  Probe().IdleRecount();
  ui.answers.push_back(Answer::Yes);
  form->DeleteRecord();
  EXPECT_EQ(Panel(1), "Total:2");
  // Row 2 was emptied, so the total is 2. Typing a name there, and then moving up, still counts
  // only 2.
  TypeAt(0, 2, "X");
  Probe().IdleRecount();
  EXPECT_EQ(Panel(1), "Total:2");  // still on the edited row
  Key(Qt::Key_Up);
  Probe().IdleRecount();
  EXPECT_EQ(Panel(1), "Total:2");
  TypeAt(2, 2, "5");
  TypeAt(3, 2, "5");
  TypeAt(4, 2, "5");
  // With all three coordinates filled in and the row left, the recount reaches 3.
  Key(Qt::Key_Down);
  Probe().IdleRecount();
  EXPECT_EQ(Panel(1), "Total:3");
}

}  // namespace

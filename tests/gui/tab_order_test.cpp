// The keyboard's way round the window: Tab from the table to the search box and the tool
// buttons and back, Tab and Shift+Tab between the table's cells, Ctrl+Tab out of the table.
#include <vector>

#include <QApplication>
#include <QLineEdit>

#include "window_fixture.h"

namespace {

class TabOrder : public EditionWindowTest {
 protected:
  void StartWithJob() { Start(GetParam(), {WriteFile("tab.BDT", NumberedJob(3))}); }

  // What has the keyboard: a control's name; a cell editor counts as the table.
  std::string Focused() const {
    QWidget* w = QApplication::focusWidget();
    if (!w) return {};
    if (Probe().pointGrid()->isAncestorOf(w)) return "pointGrid";
    return w->objectName().toStdString();
  }

  // The names Tab (or Shift+Tab) passes through, `count` presses from where the focus is.
  std::vector<std::string> Walk(int count, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    std::vector<std::string> seen;
    for (int i = 0; i < count; ++i) {
      Key(Qt::Key_Tab, modifiers);
      seen.push_back(Focused());
    }
    return seen;
  }
};

// A job just opened: nothing to undo or redo, so those two buttons are passed over. Once in the
// table, Tab goes on from cell to cell.
const std::vector<std::string> kFromSearchBox = {
    "findButton",  "downloadButton", "uploadButton", "plotButton", "newButton",
    "saveButton",  "openButton",     "printButton",  "sortButton", "deleteButton",
    "clearButton", "pointGrid",      "pointGrid",
};

TEST_P(TabOrder, TabGoesFromTheSearchBoxRoundTheButtonsToTheTableAndShiftTabBack) {
  StartWithJob();
  Probe().searchBox()->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(Focused(), "searchBox");
  EXPECT_EQ(Walk(int(kFromSearchBox.size())), kFromSearchBox);
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Focused(), "searchBox");

  // Back from the search box: the table, at its current cell (the second, after the Tab
  // above); back a cell to the first, and from the first cell out to the buttons from the right.
  const std::vector<std::string> back = {"pointGrid", "pointGrid", "clearButton", "deleteButton"};
  EXPECT_EQ(Walk(int(back.size()), Qt::ShiftModifier), back);
}

TEST_P(TabOrder, AnEditMakesUndoATabStop) {
  StartWithJob();
  TypeAt(0, 1, "Q");
  Key(Qt::Key_Return);
  Probe().searchBox()->setFocus();
  QApplication::processEvents();
  const std::vector<std::string> expected = {"findButton", "downloadButton", "uploadButton",
                                             "plotButton", "newButton",      "saveButton",
                                             "openButton", "printButton",    "undoButton"};
  EXPECT_EQ(Walk(int(expected.size())), expected);
}

// Inside the table Tab and Shift+Tab go from cell to cell, also from an open cell editor;
// Ctrl+Tab leaves for the search box from any cell, Ctrl+Shift+Tab for the last button.
TEST_P(TabOrder, TabMovesBetweenCellsAndCtrlTabLeavesTheTable) {
  StartWithJob();
  ASSERT_TRUE(Probe().SelectCell(1, 2));
  Probe().pointGrid()->setFocus();
  Key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), "pointGrid");
  EXPECT_EQ(Probe().CurrentCol(), 2);
  EXPECT_EQ(Probe().CurrentRow(), 2);
  Key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(Probe().CurrentCol(), 1);
  EXPECT_EQ(Probe().CurrentRow(), 2);

  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Focused(), "searchBox");
  Key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(Focused(), "pointGrid");
  EXPECT_EQ(Probe().CurrentCol(), 1);  // the table's current cell is where it was
  EXPECT_EQ(Probe().CurrentRow(), 2);

  // From a cell being typed into: the value is taken as leaving it by a move takes it.
  TypeAt(3, 1, "-");
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Focused(), "searchBox");
  EXPECT_EQ(Cell(3, 1), "0");
  EXPECT_EQ(Messages(), 0);

  Probe().pointGrid()->setFocus();
  Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Focused(), "clearButton");
}

// Tab in the table's last cell and Shift+Tab in its first leave the table, so that Tab alone
// goes all the way round.
TEST_P(TabOrder, TabPastTheLastCellAndShiftTabBeforeTheFirstLeaveTheTable) {
  StartWithJob();
  const int lastRow = Profile().MaxRecords;
  ASSERT_TRUE(Probe().SelectCell(4, lastRow));
  Probe().pointGrid()->setFocus();
  Key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), "searchBox");

  ASSERT_TRUE(Probe().SelectCell(0, 1));
  Probe().pointGrid()->setFocus();
  Key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(Focused(), "clearButton");

  // Typed into the last cell: the value goes with the Tab.
  TypeAt(4, lastRow, "7");
  Key(Qt::Key_Tab);
  EXPECT_EQ(Focused(), "searchBox");
  EXPECT_EQ(Cell(4, lastRow), "7");
}

// A value the table refuses keeps the keyboard in its cell: the message, and no way out.
TEST_P(TabOrder, ARefusedValueKeepsTheKeyboardInItsCell) {
  StartWithJob();
  TypeAt(2, 1, "10000000.5");
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Messages(), 1);
  EXPECT_EQ(Focused(), "pointGrid");
  EXPECT_EQ(Probe().CurrentCol(), 2);
  EXPECT_EQ(Probe().CurrentRow(), 1);
  EXPECT_EQ(Cell(2, 1), "10000000.5");
}

// The buttons Tab reaches run with Space: a name typed into the search box, Tab, Space finds it.
TEST_P(TabOrder, SpaceRunsTheButtonTabReached) {
  StartWithJob();
  Probe().searchBox()->setFocus();
  QApplication::processEvents();
  Type("P3");
  Key(Qt::Key_Tab);
  ASSERT_EQ(Focused(), "findButton");
  Key(Qt::Key_Space);
  EXPECT_EQ(Probe().CurrentRow(), 3);
  EXPECT_EQ(Focused(), "pointGrid");  // Find gives the table the keyboard
}

VELTRAN_ALL_EDITIONS(TabOrder);

}  // namespace

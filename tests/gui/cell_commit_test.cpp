// What is still being typed into a cell when the user runs a command, text pasted into a
// coordinate cell that is not a number, keys that are not edits, and the early English download
// whose New keeps the old records.
#include <cctype>
#include <functional>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolButton>

#include "window_fixture.h"

namespace {

using Answer = UiServices::Answer;

const char* const kOverRangeEnglish = "Over range！\nPlease input again.";

class PendingEdit : public WindowTest {
 protected:
  // A job with a file, and row 3 complete but for N, which is being typed when the test begins.
  void StartTyping(const QString& n) {
    Start(EditionId::English, {WriteFile("a.BDT", original)});
    TypeAt(0, 3, "P3");
    TypeAt(3, 3, "2");
    TypeAt(4, 3, "3");
    TypeAt(2, 3, n);
    ASSERT_NE(Probe().pointGrid()->CellEditor(), nullptr);
    ASSERT_EQ(Messages(), 0);
  }

  const std::string original = NumberedJob(2);
};

struct TableCommand {
  const char* label;
  std::function<void(WindowTest&, MainWindowProbe)> run;
};
void PrintTo(const TableCommand& c, std::ostream* os) { *os << c.label; }

class RefusedPendingEdit : public PendingEdit, public ::testing::WithParamInterface<TableCommand> {
 public:
  // Key() is protected; the table's rows press keys through this.
  void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) { Key(key, modifiers); }
};

// Every command that reads the table checks the cell being typed into as leaving it would; an out
// of range value stops the command before it asks, writes or changes anything, and the user is
// left in the cell with its editor.
TEST_P(RefusedPendingEdit, StopsTheCommandAndStaysInTheCell) {
  StartTyping("99999999.5");
  GetParam().run(*this, Probe());
  ASSERT_EQ(Messages(), 1);  // the out-of-range message and no question after it
  EXPECT_EQ(ui.Last().text, QString::fromUtf8(kOverRangeEnglish));
  EXPECT_EQ(ui.calls.size(), 2u);  // the About box at start, then that message: no dialog
  EXPECT_EQ(ReadFile("a.BDT"), original);
  EXPECT_EQ(Cell(2, 3), "99999999.5");
  EXPECT_EQ(Cell(0, 3), "P3");  // not sorted away, not cleared
  EXPECT_EQ(form->Document().Lines.size(), 2u);
  EXPECT_EQ(form->Document().JobName, "a.BDT");
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(Probe().CurrentCol(), 2);
  EXPECT_EQ(Probe().CurrentRow(), 3);
  QLineEdit* editor = Probe().pointGrid()->CellEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "99999999.5");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RefusedPendingEdit,
    ::testing::Values(
        TableCommand{"SaveButton", [](WindowTest&, MainWindowProbe p) { p.saveButton()->click(); }},
        TableCommand{"SaveMenu", [](WindowTest&, MainWindowProbe p) { p.saveAction()->trigger(); }},
        TableCommand{"CtrlS",
                     [](WindowTest& t, MainWindowProbe) {
                       static_cast<RefusedPendingEdit&>(t).PressKey(Qt::Key_S, Qt::ControlModifier);
                     }},
        TableCommand{"SaveAs", [](WindowTest&, MainWindowProbe p) { p.saveAsAction()->trigger(); }},
        TableCommand{"Export", [](WindowTest&, MainWindowProbe p) { p.exportAction()->trigger(); }},
        TableCommand{"UploadF10",
                     [](WindowTest& t, MainWindowProbe) {
                       static_cast<RefusedPendingEdit&>(t).PressKey(Qt::Key_F10, Qt::NoModifier);
                     }},
        TableCommand{"Print", [](WindowTest&, MainWindowProbe p) { p.printButton()->click(); }},
        TableCommand{"SortCtrlU",
                     [](WindowTest& t, MainWindowProbe) {
                       static_cast<RefusedPendingEdit&>(t).PressKey(Qt::Key_U, Qt::ControlModifier);
                     }},
        TableCommand{"SortButton", [](WindowTest&, MainWindowProbe p) { p.sortButton()->click(); }},
        TableCommand{"New", [](WindowTest&, MainWindowProbe p) { p.newButton()->click(); }},
        TableCommand{"Open", [](WindowTest&, MainWindowProbe p) { p.openButton()->click(); }},
        TableCommand{"Import", [](WindowTest&, MainWindowProbe p) { p.importAction()->trigger(); }},
        TableCommand{"Exit", [](WindowTest&, MainWindowProbe p) { p.exitAction()->trigger(); }},
        TableCommand{"DownloadF9",
                     [](WindowTest& t, MainWindowProbe) {
                       static_cast<RefusedPendingEdit&>(t).PressKey(Qt::Key_F9, Qt::NoModifier);
                     }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PendingEdit, SaveWritesTheTypedValueAsLeavingWouldRewriteIt) {
  StartTyping("12.340");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Messages(), 0);
  EXPECT_EQ(Cell(2, 3), "12.34");
  EXPECT_EQ(ReadFile("a.BDT"), original + MakeJobLine("P3", "", "12.34", "2", "3") + "\r\n");
  EXPECT_FALSE(form->Document().Modified);
}

TEST_F(PendingEdit, OnceCorrectedTheCommandRunsAgain) {
  StartTyping("99999999.5");
  Key(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(Messages(), 1);
  QLineEdit* editor = Probe().pointGrid()->CellEditor();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  Type("9999999");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Messages(), 1);
  EXPECT_EQ(ReadFile("a.BDT"), original + MakeJobLine("P3", "", "9999999", "2", "3") + "\r\n");
}

// Focus taken from the editor closes it without the check; the text is still the one typed.
TEST_F(PendingEdit, AnEditorClosedByTheFocusIsCheckedAllTheSame) {
  StartTyping("99999999.5");
  Probe().searchBox()->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(Probe().pointGrid()->CellEditor(), nullptr);
  Probe().saveButton()->click();
  EXPECT_EQ(Messages(), 1);
  EXPECT_EQ(ReadFile("a.BDT"), original);
  EXPECT_NE(Probe().pointGrid()->CellEditor(), nullptr);
}

// ---------------------------------------------------------------- text that is not a number

struct NotANumberCase {
  EditionId edition;
  const char* pasted;
};
void PrintTo(const NotANumberCase& c, std::ostream* os) {
  *os << EditionName(c.edition) << " " << c.pasted;
}

class PastedNotANumber : public WindowTest, public ::testing::WithParamInterface<NotANumberCase> {};

TEST_P(PastedNotANumber, IsRefusedWithItsOwnMessage) {
  const NotANumberCase& c = GetParam();
  const EditionProfile& profile = EditionProfileFor(c.edition);
  Start(c.edition);
  TypeAt(3, 4, "1");
  QLineEdit* editor = Probe().pointGrid()->CellEditor();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
  // Ctrl+V as a keyboard sends it: the control character 0x16, which the typing filter lets by.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
  QApplication::sendEvent(editor, &press);
  QApplication::processEvents();
  ASSERT_EQ(Cell(3, 4), c.pasted);

  Key(Qt::Key_Down);
  ASSERT_EQ(Messages(), 1);
  EXPECT_EQ(ui.Last().text.toStdString(),
            EditionText(profile, "输入的坐标数据不是数字!\n请重新输入!",
                        "Not a number！\nPlease input again."));
  EXPECT_EQ(ui.Last().caption.toStdString(), EditionText(profile, "提示", "Warning"));
  EXPECT_EQ(ui.Last().icon, UiServices::Icon::Information);
  EXPECT_EQ(Probe().CurrentRow(), 4);
  EXPECT_EQ(Probe().CurrentCol(), 3);
  EXPECT_EQ(Cell(3, 4), c.pasted);

  // A command that reads the table is refused the same way.
  Probe().sortButton()->click();
  EXPECT_EQ(Messages(), 2);
  EXPECT_EQ(Cell(3, 4), c.pasted);
}

std::vector<NotANumberCase> NotANumberCases() {
  std::vector<NotANumberCase> cases;
  for (EditionId e : {EditionId::Chinese, EditionId::English, EditionId::EarlyEnglish})
    for (const char* text : {"3456032,166", "N512165.55", "1.2.3", "--1", "1e5x"})
      cases.push_back({e, text});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, PastedNotANumber, ::testing::ValuesIn(NotANumberCases()),
                         [](const auto& info) {
                           std::string name = EditionName(info.param.edition) + "_";
                           for (const char* p = info.param.pasted; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name + "_" + std::to_string(info.index);
                         });

TEST_F(PendingEdit, APastedNumberIsRewrittenAsBefore) {
  Start(EditionId::English);
  TypeAt(2, 2, "49.900");
  Key(Qt::Key_Down);
  EXPECT_EQ(Cell(2, 2), "49.9");
  TypeAt(2, 3, "1e3");
  Key(Qt::Key_Down);
  EXPECT_EQ(Messages(), 0);
}

// ---------------------------------------------------------------- keys that are not edits

struct QuietKey {
  const char* label;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};
void PrintTo(const QuietKey& k, std::ostream* os) { *os << k.label; }

class QuietKeys : public WindowTest {
 protected:
  // The editor opened as a double click opens it, which is no key.
  void OpenEditorWithTheMouse(int col, int row) {
    PointGridView* grid = Probe().pointGrid();
    ASSERT_TRUE(Probe().SelectCell(col, row));
    grid->edit(grid->currentIndex());
    QApplication::processEvents();
  }
  void PressAlone(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyPress(KeyTarget(), key, modifiers);
    QTest::keyRelease(KeyTarget(), key, modifiers);
    QApplication::processEvents();
  }
};

class KeysThatAreNotEdits : public QuietKeys, public ::testing::WithParamInterface<QuietKey> {};

// In the grid and in an open cell editor alike.
TEST_P(KeysThatAreNotEdits, LeaveTheJobUnmodified) {
  const QuietKey& k = GetParam();
  Start(EditionId::English, {WriteFile("k.BDT", NumberedJob(2))});
  PressAlone(k.key, k.modifiers);
  EXPECT_FALSE(form->Document().Modified);
  OpenEditorWithTheMouse(2, 2);
  ASSERT_NE(Probe().pointGrid()->CellEditor(), nullptr);
  ASSERT_FALSE(form->Document().Modified);
  PressAlone(k.key, k.modifiers);
  EXPECT_FALSE(form->Document().Modified);
  // A key that changes the cell does mark it (sent to the grid itself: Alt alone may have woken
  // the menu bar, which takes the focus).
  Probe().pointGrid()->setFocus();
  TypeAt(0, 1, "Q");
  EXPECT_TRUE(form->Document().Modified);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysThatAreNotEdits,
                         ::testing::Values(QuietKey{"Shift", Qt::Key_Shift, Qt::ShiftModifier},
                                           QuietKey{"Ctrl", Qt::Key_Control, Qt::ControlModifier},
                                           QuietKey{"Alt", Qt::Key_Alt, Qt::AltModifier},
                                           QuietKey{"Meta", Qt::Key_Meta, Qt::MetaModifier}),
                         [](const auto& info) { return std::string(info.param.label); });

class ShortcutOnAnUntouchedJob : public QuietKeys, public ::testing::WithParamInterface<bool> {};

// A user's Ctrl+N: Ctrl goes down first, then N with Ctrl held. The job was not touched, so New
// has nothing to ask.
TEST_P(ShortcutOnAnUntouchedJob, CtrlNAsksNothing) {
  Start(EditionId::English, {WriteFile("k.BDT", NumberedJob(2))});
  if (GetParam()) {
    OpenEditorWithTheMouse(1, 2);
    ASSERT_NE(Probe().pointGrid()->CellEditor(), nullptr);
  }
  QTest::keyPress(KeyTarget(), Qt::Key_Control, Qt::NoModifier);
  QTest::keyClick(KeyTarget(), Qt::Key_N, Qt::ControlModifier);
  QTest::keyRelease(KeyTarget(), Qt::Key_Control, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(Messages(), 0);
  EXPECT_EQ(form->Document().JobName, "Job2");
  EXPECT_FALSE(form->Document().Modified);
}

INSTANTIATE_TEST_SUITE_P(Where, ShortcutOnAnUntouchedJob, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "InTheCellEditor" : "InTheGrid");
});

// ---------------------------------------------------------------- the early English download

TEST_F(PendingEdit, NoToDeletingAllRecordsKeepsTheDownloadFromStarting) {
  Start(EditionId::EarlyEnglish, {WriteFile("d.BDT", NumberedJob(3))});
  ui.answers.push_back(Answer::No);  // Do you really want to delete all records?
  Key(Qt::Key_F9);
  ASSERT_EQ(Messages(), 1);
  EXPECT_EQ(ui.Last().text, "Do you really want to delete all records?");
  EXPECT_EQ(ui.Count(FakeUi::Kind::Progress), 0);
  EXPECT_EQ(ui.Count(FakeUi::Kind::Dialog), 0);
  EXPECT_EQ(form->Document().JobName, "d.BDT");
  EXPECT_EQ(form->windowTitle(), "d.BDT--TS Coord. data file");
  EXPECT_EQ(form->Document().Lines.size(), 3u);
  EXPECT_EQ(Cell(0, 3), "P3");
  EXPECT_FALSE(form->Document().Untitled);
  EXPECT_FALSE(form->Document().Modified);
}

// New by itself goes on with the records kept, as it always has.
TEST_F(PendingEdit, NoToDeletingAllRecordsInANewKeepsThemUnderTheNewName) {
  Start(EditionId::EarlyEnglish, {WriteFile("d.BDT", NumberedJob(3))});
  ui.answers.push_back(Answer::No);
  Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Messages(), 1);
  EXPECT_EQ(form->Document().JobName, "Job2");
  EXPECT_EQ(Cell(0, 3), "P3");
}

}  // namespace

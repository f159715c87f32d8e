// The main window as each edition builds it: start-up, menus, the two views, hints, the commands
// behind the menu items and buttons, closing.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include "app/listing_view.h"

#include "window_fixture.h"

namespace {

// Each test runs once per edition, through the VELTRAN_ALL_EDITIONS instantiation at the end of
// this group; GetParam() gives the EditionId that Start builds the window for.
class Startup : public EditionWindowTest {};

TEST_P(Startup, ShowsTheEmptyJobWithTheEditionsTexts) {
  Start(GetParam());
  const bool chinese = GetParam() == EditionId::Chinese;
  EXPECT_EQ(form->windowTitle(), chinese ? QString::fromUtf8("Job1--全站仪坐标记录文件")
                                         : QString("Job1--TS Coord. data file"));
  // The About box shown at start-up is recorded once and marked timed, unlike the one Help/About
  // opens later, which HelpAboutStaysUntilClicked checks is not timed.
  ASSERT_EQ(ui.Count(FakeUi::Kind::About), 1);
  EXPECT_TRUE(ui.Of(FakeUi::Kind::About)[0].timed);
  EXPECT_EQ(Panel(0), "");
  EXPECT_EQ(Panel(1), chinese ? QString::fromUtf8("总数:") : QString("Total:"));
  EXPECT_EQ(Panel(2), chinese ? QString::fromUtf8("当前行:") : QString("Row:"));
  EXPECT_EQ(Probe().pointGrid()->model()->rowCount(), Profile().TableRows - 1);
  EXPECT_EQ(Probe().pointGrid()->model()->headerData(0, Qt::Horizontal).toString(),
            chinese ? QString::fromUtf8(" 点    名") : QString("        PT"));
  EXPECT_EQ(Probe().pointGrid()->model()->headerData(4, Qt::Horizontal).toString(),
            chinese ? QString::fromUtf8("       Z") : QString("             Z"));
  EXPECT_EQ(Probe().CurrentRow(), 1);
  EXPECT_EQ(Probe().CurrentCol(), 0);
  EXPECT_TRUE(Probe().pointGrid()->isVisible());
  EXPECT_FALSE(Probe().listingView()->isVisible());
  EXPECT_FALSE(form->Document().Modified);
  EXPECT_TRUE(form->Document().Untitled);
}

TEST_P(Startup, MenusFollowTheEdition) {
  Start(GetParam());
  struct Item {
    QAction* action;
    const char* zh;
    const char* en;
    const char* early;
    const char* key;
  };
  // Each row gives the action, its expected caption in the Chinese, English and early English
  // editions, and its shortcut in PortableText form; an empty key means the action has no
  // shortcut.
  const Item items[] = {
      {Probe().newAction(), "新    建 ", "New", "New", "Ctrl+N"},
      {Probe().saveAsAction(), "另 存 为", "Save as...", "Save as", "Ctrl+Shift+S"},
      {Probe().printAction(), "打    印", "Print", "Print", "Ctrl+P"},
      {Probe().importAction(), "导    入", "Import...", "Import", "Ctrl+Shift+I"},
      // Ctrl+X cuts in the table.
      {Probe().exitAction(), "退    出", "Exit", "Exit", ""},
      {Probe().sortAction(), "整   理", "Update", "Update", "Ctrl+U"},
      {Probe().clearAction(), "清   空", "Clear", "Clear", "Ctrl+L"},
      {Probe().downloadAction(), "接 收 ", "Download...", "Download", "F9"},
      {Probe().uploadAction(), "发 送 ", "Upload...", "Upload", "F10"},
      {Probe().aboutAction(), "关    于", "About Software...", "About Software", ""},
  };
  // ASSERT_NE inside the loop ends the whole test at the first action the probe cannot find,
  // before its text is read through a null pointer.
  for (const Item& item : items) {
    ASSERT_NE(item.action, nullptr);
    EXPECT_EQ(PlainCaption(item.action->text()).toStdString(),
              EditionText(Profile(), item.zh, item.en, item.early));
    // Comparing the PortableText form keeps the check independent of the platform's native key
    // names.
    EXPECT_EQ(item.action->shortcut().toString(QKeySequence::PortableText).toStdString(), item.key);
  }
  QStringList menus;
  for (QAction* a : form->menuBar()->actions()) menus << PlainCaption(a->text());
  // Only the early English edition lacks a Tools menu; there the define-format action and the
  // Tools menu are both absent, which the probe reports as nullptr because findChild finds no
  // object of that name.
  switch (GetParam()) {
    case EditionId::Chinese:
      EXPECT_EQ(menus, QString::fromUtf8("文  件|记  录|通  讯|工  具|帮  助").split('|'));
      ASSERT_NE(Probe().defineFormatAction(), nullptr);
      EXPECT_EQ(PlainCaption(Probe().defineFormatAction()->text()),
                QString::fromUtf8("自定义导出数据格式"));
      // In the Chinese edition this item has no shortcut, while the English edition binds it to
      // Ctrl+D.
      EXPECT_TRUE(Probe().defineFormatAction()->shortcut().isEmpty());
      break;
    case EditionId::English:
      EXPECT_EQ(menus, QString("File|Record|Communication|Tools|Help").split('|'));
      ASSERT_NE(Probe().defineFormatAction(), nullptr);
      EXPECT_EQ(Probe().defineFormatAction()->shortcut(), QKeySequence("Ctrl+D"));
      break;
    case EditionId::EarlyEnglish:
      EXPECT_EQ(menus, QString("File|Record|Communication|Help").split('|'));
      EXPECT_EQ(Probe().defineFormatAction(), nullptr);
      EXPECT_EQ(Probe().toolsMenu(), nullptr);
      break;
  }
}

TEST_P(Startup, EveryCommandWorksAsTheViewsAllow) {
  Start(GetParam());
  std::vector<QAction*> commands = {Probe().printAction(), Probe().importAction(),
                                    Probe().exportAction(), Probe().downloadAction(),
                                    Probe().uploadAction()};
  // The define-format action exists only in editions that have it, so it is checked only when
  // findChild finds it.
  if (Probe().defineFormatAction()) commands.push_back(Probe().defineFormatAction());
  for (QAction* a : commands) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
  for (QToolButton* b : {Probe().printButton(), Probe().downloadButton(), Probe().uploadButton()})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

  // A listing can still be printed and replaced by a download, and the export layout edited.
  OpenThroughMenu(WriteFile("obs.TXT", "HA 90.0000\r\n"));
  // After a listing (.TXT) is opened, only import, export and upload need the table and are
  // disabled; print, download and define-format stay usable.
  for (QAction* a : commands) {
    const bool jobOnly =
        a == Probe().importAction() || a == Probe().exportAction() || a == Probe().uploadAction();
    EXPECT_EQ(a->isEnabled(), !jobOnly) << a->text().toStdString();
  }
  EXPECT_TRUE(Probe().printButton()->isEnabled());
  EXPECT_TRUE(Probe().downloadButton()->isEnabled());
  // The upload button follows the upload action, while the print and download buttons stay enabled
  // as their actions do.
  EXPECT_FALSE(Probe().uploadButton()->isEnabled());
}

TEST_P(Startup, HintsOfTheToolBar) {
  Start(GetParam());
  const bool chinese = GetParam() == EditionId::Chinese;
  EXPECT_EQ(Probe().newButton()->toolTip(), chinese ? QString::fromUtf8("新建") : QString("New"));
  EXPECT_EQ(Probe().newButton()->statusTip(),
            chinese ? QString::fromUtf8("新建工作文件") : QString("Creat a new job file"));
  // The search box hint is present in the Chinese and early English editions and empty in the
  // English one.
  EXPECT_EQ(Probe().searchBox()->toolTip(),
            GetParam() == EditionId::English ? QString() : QString::fromUtf8("键入点号名搜索"));
}

// A full job's count and its last row are shown whole in the status bar, in the edition's
// font: a panel cut at a digit would show 199 for 1999 records.
TEST_P(Startup, TheStatusBarShowsAFullJobsCountAndLastRowWhole) {
  // A job of exactly MaxRecords records, with the last row made current, gives both count and row
  // panels their widest number.
  Start(GetParam(), {WriteFile("full.BDT", NumberedJob(Profile().MaxRecords))});
  Probe().SelectCell(0, Profile().MaxRecords);
  const QString count = QString::number(Profile().MaxRecords);
  ASSERT_TRUE(Panel(1).endsWith(count)) << Panel(1).toStdString();
  ASSERT_TRUE(Panel(2).endsWith(count)) << Panel(2).toStdString();
  for (int i : {1, 2}) {
    const auto* panel = form->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
    ASSERT_NE(panel, nullptr);
    // A size hint wider than the label would mean the text is cut; the second check keeps the
    // label inside the status bar itself.
    EXPECT_LE(panel->sizeHint().width(), panel->width()) << panel->text().toStdString();
    EXPECT_LE(panel->geometry().right(), form->statusBar()->width()) << i;
  }
  // The widths the window always had, where they are enough.
  if (GetParam() == EditionId::English) {
    // The fixed 100 and 120 pixel widths are asserted only for the English edition, where they
    // hold the widest count and row.
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->width(), 100);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("StatusPanel2"))->width(), 120);
  }
}

VELTRAN_ALL_EDITIONS(Startup);

// Unlike Startup this fixture is not parameterised: each test names its edition in Start.
class StartupArgument : public WindowTest {};

TEST_F(StartupArgument, OpensTheJobAndSaveWritesItBack) {
  const QString path = WriteFile("a.BDT", Job({{"A1", "ROAD", "100.000", "200.000", "10.000"},
                                               {"A2", "", "101.000", "201.000", "11.000"}}));
  Start(EditionId::English, {path});
  EXPECT_EQ(form->windowTitle(), "a.BDT--TS Coord. data file");
  EXPECT_EQ(Cell(0, 2), "A2");
  EXPECT_EQ(Panel(1), "Total:2");
  EXPECT_FALSE(form->Document().Untitled);
  TypeAt(4, 2, "12.5");
  // A titled job is saved in place by Ctrl+S: no Save dialog is recorded and the file is
  // rewritten.
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ui.Count(FakeUi::Kind::Save), 0);
  // The typed 12.5 is written as typed, not padded to three decimals like the other values.
  EXPECT_EQ(ReadFile("a.BDT"), Job({{"A1", "ROAD", "100.000", "200.000", "10.000"},
                                    {"A2", "", "101.000", "201.000", "12.5"}}));
  EXPECT_FALSE(form->Document().Modified);
}

TEST_F(StartupArgument, ChineseWritesThePointCount) {
  Start(EditionId::Chinese, {WriteFile("测量.BDT", NumberedJob(3))});
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("测量.BDT--全站仪坐标记录文件"));
  // With a job loaded, the Chinese count panel reads 点号总数:, unlike the 总数: the empty job shows.
  EXPECT_EQ(Panel(1), QString::fromUtf8("点号总数:3"));
}

TEST_F(StartupArgument, OtherArgumentsStartTheEmptyJob) {
  const QString lower = WriteFile("a.bdt", NumberedJob(2));
  const QString upper = WriteFile("b.BDT", NumberedJob(2));
  // A lowercase .bdt extension, two arguments, and a .txt file each leave the empty Job1 in place
  // of the named file.
  for (const QStringList& args : {QStringList{lower}, QStringList{upper, upper},
                                  QStringList{WriteFile("c.txt", NumberedJob(2))}}) {
    Start(EditionId::English, args);
    EXPECT_EQ(form->windowTitle(), "Job1--TS Coord. data file");
    EXPECT_EQ(Cell(0, 1), "");
    // TearDown between runs makes each Start build a fresh window.
    TearDown();
  }
}

TEST_F(StartupArgument, AMissingFileIsReportedAndTheEmptyJobStarts) {
  const QString missing = Path("gone.BDT");
  Start(EditionId::English, {missing});
  ASSERT_EQ(ui.Count(FakeUi::Kind::Error), 1);
  // The message names the full path as given, not only the file name.
  EXPECT_EQ(ui.Of(FakeUi::Kind::Error)[0].text, "Cannot open file " + missing + ".");
  EXPECT_EQ(form->windowTitle(), "Job1--TS Coord. data file");
}

// The job named at start-up is read as Open reads it: what the table cannot hold is counted, said
// once, and kept in the file by Save when the user says so.
TEST_F(StartupArgument, LinesBeyondTheCapacityAreSaidAndKept) {
  // In the early English edition the table holds 999 records, so 1500 lines leave 1500 - 999 = 501
  // unloaded.
  Start(EditionId::EarlyEnglish, {WriteFile("big.BDT", NumberedJob(1500))});
  ASSERT_EQ(Messages(), 1);
  EXPECT_EQ(
      ui.Last().text,
      "The file big.BDT has 501 lines more than the table holds (999). They were not loaded.");
  EXPECT_EQ(form->Document().Lines.size(), 999u);
  EXPECT_EQ(Panel(1), "Total:999");
  EXPECT_EQ(Cell(0, 999), "P999");
  // Answering Yes to the save question keeps the unloaded lines: the file stays byte for byte the
  // original 1500 records.
  ui.answers.push_back(UiServices::Answer::Yes);
  ASSERT_TRUE(form->SaveJob());
  EXPECT_EQ(ReadFile("big.BDT"), NumberedJob(1500));
}

class Views : public WindowTest {};

TEST_F(Views, AListingDisablesTheTableCommands) {
  // A download runs to a port that cannot be opened.
  WriteFile("Commpara", "[ComPort1]\r\nPort=" + PathBytes("no-such-port") + "\r\n");
  Start(EditionId::English);
  int downloads = 0, uploads = 0;
  // The counters show whether F9 and F10 reach the actions, since a disabled action emits no
  // triggered signal.
  QObject::connect(Probe().downloadAction(), &QAction::triggered, [&] { ++downloads; });
  QObject::connect(Probe().uploadAction(), &QAction::triggered, [&] { ++uploads; });
  EXPECT_TRUE(Probe().uploadAction()->isEnabled());
  EXPECT_TRUE(Probe().uploadButton()->isEnabled());

  OpenThroughMenu(WriteFile("obs.TXT", "HA 90.0000\r\nVA 45.0000\r\n"));
  EXPECT_EQ(form->windowTitle(), "obs.TXT");
  EXPECT_TRUE(form->InListingView());
  EXPECT_TRUE(Probe().listingView()->isVisible());
  EXPECT_FALSE(Probe().pointGrid()->isVisible());
  ASSERT_EQ(Probe().listingView()->LineCount(), 2);
  EXPECT_EQ(Probe().listingView()->LineText(1), "VA 45.0000");
  EXPECT_TRUE(Probe().StatusBarIsSinglePanel());
  EXPECT_FALSE(Probe().recordMenu()->isEnabled());
  EXPECT_FALSE(Probe().sortAction()->isEnabled());
  EXPECT_FALSE(Probe().importAction()->isEnabled());
  EXPECT_FALSE(Probe().uploadAction()->isEnabled());
  EXPECT_TRUE(Probe().downloadAction()->isEnabled());
  for (QWidget* w : std::initializer_list<QWidget*>{Probe().searchBox(), Probe().sortButton(),
                                                    Probe().deleteButton(), Probe().clearButton(),
                                                    Probe().findButton(), Probe().uploadButton()})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(Probe().downloadButton()->isEnabled());
  EXPECT_TRUE(Probe().saveAction()->isEnabled());

  // Upload is disabled in the listing, so F10 does nothing.
  Key(Qt::Key_F10);
  EXPECT_EQ(uploads, 0);
  // The queued handler accepts the port settings dialog the download opens before it fails on the
  // port.
  ui.dialogs.push_back([](QDialog&) { return int(QDialog::Accepted); });  // the port settings
  Key(Qt::Key_F9);
  EXPECT_EQ(downloads, 1);
  // The offscreen platform leaves no window active when the transfer dialog has closed.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

  // Answering No drops the empty job the download left, so NewJob proceeds without saving.
  ui.answers.push_back(UiServices::Answer::No);  // the download's empty job is not kept
  ASSERT_TRUE(form->NewJob());
  EXPECT_FALSE(form->InListingView());
  EXPECT_TRUE(Probe().pointGrid()->isVisible());
  EXPECT_FALSE(Probe().StatusBarIsSinglePanel());
  EXPECT_TRUE(Probe().uploadAction()->isEnabled());
  Key(Qt::Key_F10);
  EXPECT_EQ(uploads, 1);
}

// Each edition is started in a fresh window after TearDown, so the listing's wrap setting comes
// from that edition alone.
TEST_F(Views, TheEarlyEnglishListingWraps) {
  Start(EditionId::EarlyEnglish);
  EXPECT_TRUE(Probe().listingView()->Wraps());
  TearDown();
  Start(EditionId::Chinese);
  EXPECT_FALSE(Probe().listingView()->Wraps());
}

TEST_F(Views, HintsReachTheStatusBarInBothViews) {
  Start(EditionId::English);
  // Sending the status-tip event directly stands in for the mouse resting on the button.
  QStatusTipEvent tip(Probe().saveButton()->statusTip());
  QApplication::sendEvent(Probe().saveButton(), &tip);
  EXPECT_EQ(Panel(0), "Save the active job file");
  OpenThroughMenu(WriteFile("obs.TXT", "X\r\n"));
  QStatusTipEvent findTip(Probe().openButton()->statusTip());
  QApplication::sendEvent(Probe().openButton(), &findTip);
  EXPECT_EQ(Panel(0), "Open an existing job file");
  // An empty tip clears the hint panel, as when the mouse leaves the button.
  QStatusTipEvent none{QString()};
  QApplication::sendEvent(Probe().openButton(), &none);
  EXPECT_EQ(Panel(0), "");
}

TEST_F(Views, AVeryLongListingLineIsShownCutButKeptWhole) {
  Start(EditionId::English);
  // 300000 characters is far beyond what the view shows of one line, so the displayed text is cut
  // below 20000 while the document keeps the line whole.
  const std::string longLine(300000, 'A');
  OpenThroughMenu(WriteFile("long.TXT", "first\r\n" + longLine + "\r\nlast\r\n"));
  EXPECT_EQ(form->Document().Lines.at(1), longLine);
  ASSERT_EQ(Probe().listingView()->LineCount(), 3);
  EXPECT_LT(Probe().listingView()->LineText(1).size(), 20000);
  EXPECT_EQ(Probe().listingView()->LineText(2), "last");
  Probe().listingView()->repaint();  // lays out what is in sight
  // The queued file name answers the Save As dialog; the copy must equal the original bytes, long
  // line included.
  ui.files.push_back(Path("copy.TXT"));
  ASSERT_TRUE(form->SaveJobAs());
  EXPECT_EQ(ReadFile("copy.TXT"), "first\r\n" + longLine + "\r\nlast\r\n");
}

TEST_F(Views, TheListingShowsGbkAndCopiesWholeLines) {
  Start(EditionId::Chinese);
  // The second line holds a byte that cannot be decoded, which the view shows as U+FFFD.
  OpenThroughMenu(WriteFile("obs.TXT", "\xB2\xE2\xD5\xBE B2\r\nbad \xB2\r\nlast\r\n"));
  EXPECT_EQ(Probe().listingView()->LineText(0), QString::fromUtf8("测站 B2"));
  EXPECT_TRUE(Probe().listingView()->LineText(1).contains(QChar(0xFFFD)));
  EXPECT_TRUE(Probe().listingView()->hasFocus());
  // Ctrl+A selects every line, and the copied text joins them with \n rather than the file's \r\n.
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Probe().listingView()->SelectedText(),
            QString::fromUtf8("测站 B2\nbad ") + QChar(0xFFFD) + QString("\nlast"));
  Probe().listingView()->repaint();
}

TEST_F(Views, CommandsRunFromMenuAndButton) {
  Start(EditionId::Chinese);
  int prints = 0;  // an empty job: Print has nothing to print and asks nothing
  QObject::connect(Probe().printAction(), &QAction::triggered, [&] { ++prints; });
  EXPECT_TRUE(Probe().printAction()->isEnabled());
  EXPECT_TRUE(Probe().printButton()->isEnabled());
  // The button click and Ctrl+P both trigger the same print action, so the count reaches 2.
  Probe().printButton()->click();
  Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(prints, 2);
}

TEST_F(Views, HelpAboutStaysUntilClicked) {
  Start(EditionId::English);
  Probe().aboutAction()->trigger();
  // The second About is the one from the menu, after the one shown at start-up.
  ASSERT_EQ(ui.Count(FakeUi::Kind::About), 2);
  EXPECT_FALSE(ui.Last().timed);
}

class Closing : public WindowTest {};

TEST_F(Closing, CancelInTheQuestionKeepsTheWindowOpen) {
  Start(EditionId::English);
  // Typing and then moving down commits the edit, so the job is modified and closing must ask.
  TypeAt(0, 1, "P");
  Key(Qt::Key_Down);
  ui.answers.push_back(UiServices::Answer::Cancel);
  Probe().exitAction()->trigger();
  EXPECT_TRUE(form->isVisible());
  ASSERT_EQ(Messages(), 1);
  EXPECT_EQ(ui.Last().caption, "Message");
  EXPECT_EQ(ui.Last().buttons, UiServices::Buttons::YesNoCancel);
  // Answering No discards the change, so close() succeeds and hides the window.
  ui.answers.push_back(UiServices::Answer::No);
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(form->isVisible());
}

}  // namespace

namespace {

// What an import leaves to the main window once its lines are in the job.
class ImportResult : public WindowTest {};

// The import replaces the opened five-record job: only I1 is left, and the job is untitled and
// modified, so it needs a name to be saved.
TEST_F(ImportResult, AnImportFillsTheTableAndNeedsAName) {
  Start(EditionId::Chinese, {WriteFile("old.BDT", NumberedJob(5))});
  ui.files.push_back(WriteFile("in.pts", "I1,2,1,3\r\n"));  // name, E, N, Z
  // Filter index 0 chooses the first format offered by the import file dialog.
  ui.filterIndexes.push_back(0);
  Probe().importAction()->trigger();
  EXPECT_EQ(Cell(0, 1), "I1");
  EXPECT_EQ(Cell(0, 2), "");
  EXPECT_EQ(Panel(1), QString::fromUtf8("点号总数:1"));
  EXPECT_TRUE(form->Document().Untitled);
  EXPECT_TRUE(form->Document().Modified);
}

}  // namespace

// The window's files beyond Open and Save: the File menu's recent-files list, a job dropped
// onto the window, the folders and formats the file dialogs keep between runs (in the user's
// configuration folder, never in Commpara), and what the window says after an import.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "window_fixture.h"

namespace {

class WindowFiles : public WindowTest {
 protected:
  // The recent entries' paths (their status-bar texts), newest first.
  QStringList RecentEntries() const {
    QStringList paths;
    for (QAction* a : Probe().recentActions()) paths << a->statusTip();
    return paths;
  }
  QStringList RecentNumbers() const {
    QStringList numbers;
    for (QAction* a : Probe().recentActions()) numbers << a->text().section(QLatin1Char(' '), 0, 0);
    return numbers;
  }
  // The File menu from Export on: its texts, "-" for a visible separator.
  QStringList MenuTail() const {
    QStringList items;
    bool afterExport = false;
    for (QAction* a : Probe().jobMenu()->actions()) {
      afterExport = afterExport || a == Probe().exportAction();
      if (!afterExport || !a->isVisible()) continue;
      const bool recent = a->objectName() == QLatin1String("recentFile");
      items << (a->isSeparator() ? QStringLiteral("-")
                : recent         ? a->text()
                                 : PlainCaption(a->text()));
    }
    return items;
  }
  // A new window of the same edition, as the next run of the program.
  void Restart(EditionId edition) {
    if (form->Document().Modified) ui.answers.push_front(UiServices::Answer::No);
    form->close();
    form.reset();
    Start(edition);
  }
  // A file dragged onto `widget` and dropped there, as the application delivers it. File
  // managers offer the path as plain text too, which a line edit would take.
  static void DropAt(QWidget* widget, const QString& path) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    mime.setText(path);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    QApplication::processEvents();
  }
  // A drag of `paths` over the window and, when it is taken, the drop; true when taken.
  bool Drop(const QStringList& paths) {
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    QApplication::processEvents();  // the file opens once the drop is over
    return drop.isAccepted();
  }
};

TEST_F(WindowFiles, OpenedAndSavedFilesAreListedNewestFirstAboveExit) {
  Start(EditionId::English);
  // Without recent files the menu is as it always was: Import, Export, Compute coordinates,
  // separator, Exit.
  EXPECT_EQ(MenuTail(), (QStringList{"Export...", "Compute coordinates...", "-", "Exit"}));

  OpenThroughMenu(WriteFile("a.BDT", NumberedJob(2)));
  OpenThroughMenu(WriteFile("b.TXT", "listing\r\n"));
  ui.files.push_back(Path("c.BDT"));
  ASSERT_TRUE(form->SaveJobAs());
  EXPECT_EQ(RecentEntries(), (QStringList{Path("c.BDT"), Path("b.TXT"), Path("a.BDT")}));
  EXPECT_EQ(RecentNumbers(), (QStringList{"&1", "&2", "&3"}));
  EXPECT_EQ(MenuTail(),
            (QStringList{"Export...", "Compute coordinates...", "-", "&1 " + Path("c.BDT"),
                         "&2 " + Path("b.TXT"), "&3 " + Path("a.BDT"), "-", "Exit"}));

  // Save under the job's own name moves it up as well.
  OpenThroughMenu(Path("a.BDT"));
  OpenThroughMenu(Path("b.TXT"));
  ASSERT_TRUE(form->SaveJob());  // a listing saved where it was
  EXPECT_EQ(RecentEntries(), (QStringList{Path("b.TXT"), Path("a.BDT"), Path("c.BDT")}));
}

TEST_F(WindowFiles, AnEntryShowsAnAmpersandAndShortensALongPath) {
  Start(EditionId::English);
  OpenThroughMenu(WriteFile("R&D.BDT", ""));
  const QString deep = QStringLiteral("a-rather-long-folder-name/").repeated(6);
  QDir(dir.path()).mkpath(deep);
  OpenThroughMenu(WriteFile(deep + "far.BDT", ""));
  const QString shortOne = Probe().recentActions().at(1)->text();
  EXPECT_EQ(shortOne, "&2 " + Path("R&&D.BDT"));
  const QString longOne = Probe().recentActions().at(0)->text();
  EXPECT_TRUE(longOne.startsWith("&1 /")) << longOne.toStdString();
  EXPECT_TRUE(longOne.endsWith("/far.BDT")) << longOne.toStdString();
  EXPECT_LT(longOne.size(), Path(deep + "far.BDT").size());
  EXPECT_EQ(Probe().recentActions().at(0)->statusTip(), Path(deep + "far.BDT"));
}

TEST_F(WindowFiles, TheListKeepsEightAndMovesARepeatToTheTop) {
  Start(EditionId::Chinese);
  for (int i = 1; i <= 9; ++i) OpenThroughMenu(WriteFile(QStringLiteral("j%1.BDT").arg(i), ""));
  QStringList expected;
  for (int i = 9; i >= 2; --i) expected << Path(QStringLiteral("j%1.BDT").arg(i));
  EXPECT_EQ(RecentEntries(), expected);

  OpenThroughMenu(Path("j4.BDT"));
  expected.removeAll(Path("j4.BDT"));
  expected.prepend(Path("j4.BDT"));
  EXPECT_EQ(RecentEntries(), expected);
  EXPECT_EQ(RecentNumbers().last(), "&8");
}

TEST_F(WindowFiles, AnEntryOpensItsFileThroughTheSaveQuestion) {
  Start(EditionId::English);
  OpenThroughMenu(WriteFile("a.BDT", NumberedJob(2)));
  OpenThroughMenu(WriteFile("b.BDT", NumberedJob(3)));
  TypeAt(0, 1, "X");
  ASSERT_TRUE(form->Document().Modified);

  ui.answers.push_back(UiServices::Answer::Cancel);
  Probe().recentActions().at(1)->trigger();
  EXPECT_EQ(form->Document().FilePath, PathBytes("b.BDT"));
  EXPECT_EQ(Cell(0, 1), "X");

  ui.answers.push_back(UiServices::Answer::No);
  Probe().recentActions().at(1)->trigger();
  EXPECT_EQ(form->Document().FilePath, PathBytes("a.BDT"));
  EXPECT_EQ(Cell(0, 2), "P2");
  EXPECT_EQ(Cell(0, 3), "");
  EXPECT_EQ(ui.Count(FakeUi::Kind::Open), 2);  // only the two opens through the menu
  EXPECT_EQ(RecentEntries(), (QStringList{Path("a.BDT"), Path("b.BDT")}));
}

TEST_F(WindowFiles, AMissingFileLeavesTheListWithAMessage) {
  Start(EditionId::Chinese);
  OpenThroughMenu(WriteFile("gone.BDT", NumberedJob(1)));
  OpenThroughMenu(WriteFile("here.BDT", NumberedJob(2)));
  TypeAt(0, 1, "X");  // modified: the job stays, and nothing is asked about it
  ASSERT_TRUE(QFile::remove(Path("gone.BDT")));

  Probe().recentActions().at(1)->trigger();
  ASSERT_EQ(ui.Count(FakeUi::Kind::Ask), 1);
  const FakeUi::Call& message = ui.Last();
  EXPECT_EQ(
      message.text,
      QString::fromUtf8("文件 %1 已不存在，已从最近使用的文件列表中删除。").arg(Path("gone.BDT")));
  EXPECT_EQ(message.caption, QString::fromUtf8("提示"));
  EXPECT_EQ(message.icon, UiServices::Icon::Information);
  EXPECT_EQ(message.buttons, UiServices::Buttons::Ok);
  EXPECT_EQ(RecentEntries(), (QStringList{Path("here.BDT")}));
  EXPECT_EQ(form->Document().FilePath, PathBytes("here.BDT"));
  EXPECT_EQ(Cell(0, 1), "X");

  Restart(EditionId::Chinese);
  EXPECT_EQ(RecentEntries(), (QStringList{Path("here.BDT")}));
}

TEST_F(WindowFiles, TheListOutlivesTheWindowInTheConfigurationFolderOnly) {
  Start(EditionId::EarlyEnglish);
  OpenThroughMenu(WriteFile("a.BDT", NumberedJob(2)));
  OpenThroughMenu(WriteFile("b.BDT", NumberedJob(3)));
  Restart(EditionId::EarlyEnglish);
  EXPECT_EQ(RecentEntries(), (QStringList{Path("b.BDT"), Path("a.BDT")}));
  Probe().recentActions().at(1)->trigger();
  EXPECT_EQ(form->Document().FilePath, PathBytes("a.BDT"));
  EXPECT_EQ(form->Table().Cell(0, 2), "P2");

  // Each edition keeps its own list; the settings file is in the configuration folder, and
  // Commpara, which belongs to the port and the export layout, is not written.
  Restart(EditionId::English);
  EXPECT_TRUE(RecentEntries().isEmpty());
  EXPECT_TRUE(QFile::exists(configDir.filePath("veltran/veltran.ini")));
  EXPECT_FALSE(QFile::exists(Path("Commpara")));
}

TEST_F(WindowFiles, ADroppedJobOpensThroughTheSaveQuestion) {
  Start(EditionId::English, {WriteFile("old.BDT", NumberedJob(2))});
  const QString dropped = WriteFile("new.BDT", NumberedJob(3));
  TypeAt(0, 1, "X");

  ui.answers.push_back(UiServices::Answer::Cancel);
  EXPECT_TRUE(Drop({dropped}));
  ASSERT_EQ(ui.Count(FakeUi::Kind::Ask), 1);
  EXPECT_EQ(ui.Last().buttons, UiServices::Buttons::YesNoCancel);
  EXPECT_EQ(form->Document().FilePath, PathBytes("old.BDT"));
  EXPECT_EQ(Cell(0, 1), "X");
  EXPECT_TRUE(form->Document().Modified);

  ui.answers.push_back(UiServices::Answer::No);
  EXPECT_TRUE(Drop({dropped}));
  EXPECT_EQ(form->Document().FilePath, PathBytes("new.BDT"));
  EXPECT_EQ(Cell(0, 3), "P3");
  EXPECT_FALSE(form->Document().Modified);
  EXPECT_EQ(form->windowTitle(), "new.BDT--TS Coord. data file");
  EXPECT_EQ(RecentEntries().first(), dropped);
  EXPECT_EQ(ui.Count(FakeUi::Kind::Open), 0);

  // Over the search box or the cell being edited the file goes on to the window instead of
  // into the text.
  TypeAt(1, 2, "K");
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  ui.answers.push_back(UiServices::Answer::Cancel);
  DropAt(editor, dropped);
  EXPECT_EQ(editor->text(), "K");
  ui.answers.push_back(UiServices::Answer::Cancel);
  DropAt(Probe().searchBox(), dropped);
  EXPECT_EQ(Probe().searchBox()->text(), "");
  EXPECT_EQ(ui.Count(FakeUi::Kind::Ask), 4);  // each drop reached the window's question
  EXPECT_EQ(Cell(1, 2), "K");

  // A listing opens as Open opens it; nothing else is taken.
  ui.answers.push_back(UiServices::Answer::No);
  EXPECT_TRUE(Drop({WriteFile("meas.TXT", "line\r\n")}));
  EXPECT_TRUE(form->InListingView());
  EXPECT_FALSE(Drop({WriteFile("points.pts", "A,1,2,3\r\n")}));
  EXPECT_FALSE(Drop({Path("meas.TXT"), Path("new.BDT")}));
  EXPECT_FALSE(Drop({dir.path()}));
  EXPECT_EQ(form->Document().FilePath, PathBytes("meas.TXT"));
}

TEST_F(WindowFiles, TheDialogsOpenWhereTheLastRunLeftThem) {
  QDir(dir.path()).mkpath("jobs");
  QDir(dir.path()).mkpath("in");
  QDir(dir.path()).mkpath("out");
  Start(EditionId::Chinese);
  OpenThroughMenu(WriteFile("jobs/a.BDT", NumberedJob(2)));
  ui.files.push_back(WriteFile("in/p.TXT", "A1,,1,2,3\r\n"));
  ui.filterIndexes.push_back(4);  // comma text
  Probe().importAction()->trigger();
  ui.files.push_back(Path("out/x.DXF"));
  ui.filterIndexes.push_back(5);  // DXF
  Probe().exportAction()->trigger();

  Restart(EditionId::Chinese);
  ui.files.push_back(std::nullopt);
  form->OpenJob();
  EXPECT_EQ(ui.Last().request.Directory, Path("jobs") + "/");
  ui.files.push_back(std::nullopt);
  Probe().importAction()->trigger();
  EXPECT_EQ(ui.Last().request.Directory, Path("in"));
  EXPECT_EQ(ui.Last().request.FilterIndex, 4);
  ui.files.push_back(std::nullopt);
  Probe().exportAction()->trigger();
  EXPECT_EQ(ui.Last().request.Directory, Path("out"));
  EXPECT_EQ(ui.Last().request.FilterIndex, 5);

  // The English edition lists other formats and keeps its own choices: its dialogs start
  // where the program's folder is, on the first entry.
  Restart(EditionId::English);
  ui.files.push_back(std::nullopt);
  Probe().importAction()->trigger();
  EXPECT_EQ(ui.Last().request.FilterIndex, 0);
  EXPECT_NE(ui.Last().request.Directory, Path("in"));
}

TEST_F(WindowFiles, TheUserDefinedEntryIsKeptLikeAnyOther) {
  Start(EditionId::Chinese);
  ui.files.push_back(Path("x.usr"));
  ui.filterIndexes.push_back(6);  // the user-defined layout
  Probe().exportAction()->trigger();
  ui.files.push_back(std::nullopt);
  Probe().exportAction()->trigger();
  EXPECT_EQ(ui.Last().request.FilterIndex, 6);
}

TEST_F(WindowFiles, AnImportSaysWhatBecameOfTheFile) {
  Start(EditionId::English);
  ui.files.push_back(WriteFile("in.TXT", "Name,Code,N,E,Z\r\n\r\nA1,,1,2,3\r\n"));
  ui.filterIndexes.push_back(1);
  Probe().importAction()->trigger();
  EXPECT_EQ(Panel(1), "Total:3");
  EXPECT_EQ(Panel(0), "Records: 2; Lines without name or coordinate: 1");
  ASSERT_EQ(ui.Count(FakeUi::Kind::Ask), 1);
  // The title line's coordinates are no numbers: the table marks them, and the same message
  // lists them.
  EXPECT_EQ(ui.Last().text,
            "The first line looks like column titles; it was imported as a record\n\n"
            "These values would not be accepted if typed. They are shown in red and stay as they "
            "are until you edit them:\n"
            "Row 1, N: N (not a number)\nRow 1, E: E (not a number)\nRow 1, Z: Z (not a number)");
  EXPECT_EQ(ui.Last().caption, "Import");
  EXPECT_EQ(ui.Last().icon, UiServices::Icon::Information);

  // A plain file asks nothing.
  ui.answers.push_back(UiServices::Answer::No);
  ui.files.push_back(WriteFile("ok.TXT", "A1,,1,2,3\r\n"));
  ui.filterIndexes.push_back(1);
  Probe().importAction()->trigger();
  EXPECT_EQ(Panel(0), "Records: 1");
  EXPECT_EQ(ui.Count(FakeUi::Kind::Ask), 2);  // the save question only
}

TEST_F(WindowFiles, AUtf8ImportIsConvertedAndTheLostCharactersCounted) {
  Start(EditionId::Chinese);
  ui.files.push_back(
      WriteFile("u.TXT", "\xEF\xBB\xBF测试,路,1,2,3\r\nA\xF0\x9F\x98\x80,,4,5,6\r\n"));
  ui.filterIndexes.push_back(4);
  Probe().importAction()->trigger();
  EXPECT_EQ(Cell(0, 1), "\xB2\xE2\xCA\xD4");
  EXPECT_EQ(Cell(1, 1), "\xC2\xB7");
  EXPECT_EQ(Cell(0, 2), "A?");
  ASSERT_EQ(ui.Count(FakeUi::Kind::Ask), 1);
  EXPECT_EQ(ui.Last().text, QString::fromUtf8("UTF-8 文件中有 1 个字符 GBK 没有，已换成“?”"));
}

}  // namespace

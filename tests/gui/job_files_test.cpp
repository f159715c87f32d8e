// New, Open, Save, Save As and the save-changes question, through the scripted dialogs.
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "app/listing_view.h"

#include "window_fixture.h"

namespace {

using Answer = UiServices::Answer;

class NewJob : public WindowTest {};

// An unmodified fresh job asks nothing and keeps its name Job1.
TEST_F(NewJob, OnTheFreshJobDoesNothing) {
  Start(EditionId::English);
  ASSERT_TRUE(form->NewJob());
  EXPECT_EQ(Messages(), 0);
  EXPECT_EQ(form->Document().JobName, "Job1");
}

// After a typed cell New asks to save. No discards the edit and gives Job2 with an empty table,
// the cursor on row 1, column 0, unmodified and untitled.
TEST_F(NewJob, AfterEditingAsksAndNoGivesTheNextEmptyJob) {
  Start(EditionId::Chinese);
  // TypeAt and Cell take the column first, then the row.
  TypeAt(0, 1, "P1");
  ui.answers.push_back(Answer::No);
  ASSERT_TRUE(form->NewJob());
  ASSERT_EQ(Messages(), 1);
  EXPECT_EQ(ui.Last().text, QString::fromUtf8("您要保存对工作文件所作的更改吗？"));
  EXPECT_EQ(ui.Last().caption, QString::fromUtf8("提示"));
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Job2--全站仪坐标记录文件"));
  EXPECT_EQ(Cell(0, 1), "");
  EXPECT_EQ(Panel(1), QString::fromUtf8("点号总数:0"));
  EXPECT_EQ(Probe().CurrentRow(), 1);
  EXPECT_EQ(Probe().CurrentCol(), 0);
  EXPECT_FALSE(form->Document().Modified);
  EXPECT_TRUE(form->Document().Untitled);
}

// Both questions are answered No. The last one asks whether to delete all records, and No keeps
// both lines although the title moves to Job2.
TEST_F(NewJob, EarlyEnglishAsksBeforeClearingAndNoKeepsTheRecords) {
  Start(EditionId::EarlyEnglish, {WriteFile("a.BDT", NumberedJob(2))});
  TypeAt(1, 1, "K");
  ui.answers = {Answer::No, Answer::No};
  ASSERT_TRUE(form->NewJob());
  ASSERT_EQ(Messages(), 2);
  EXPECT_EQ(ui.Last().text, "Do you really want to delete all records?");
  EXPECT_EQ(ui.Last().caption, "Dromik");
  EXPECT_EQ(form->windowTitle(), "Job2--TS Coord. data file");
  EXPECT_EQ(Cell(0, 2), "P2");
  EXPECT_EQ(form->Document().Lines.size(), 2u);
}

// Cancel stops New, and the job keeps its name, cell and modified flag.
TEST_F(NewJob, CancelInTheQuestionStopsNew) {
  Start(EditionId::English);
  TypeAt(0, 1, "P1");
  ui.answers.push_back(Answer::Cancel);
  EXPECT_FALSE(form->NewJob());
  EXPECT_EQ(form->Document().JobName, "Job1");
  EXPECT_EQ(Cell(0, 1), "P1");
  EXPECT_TRUE(form->Document().Modified);
}

// Yes runs Save As; when that is cancelled the user has not agreed to lose the changes, so the
// command that asked must not go on.
class SaveFirst : public WindowTest {};

// Each of the three commands gets Yes, then a cancelled Save As, and each stops.
TEST_F(SaveFirst, CancelledSaveAsStopsNewOpenAndExit) {
  Start(EditionId::English);
  TypeAt(0, 1, "P1");
  ui.answers.push_back(Answer::Yes);
  ui.files.push_back(std::nullopt);
  EXPECT_FALSE(form->NewJob());
  EXPECT_EQ(form->Document().JobName, "Job1");
  EXPECT_EQ(Cell(0, 1), "P1");
  EXPECT_TRUE(form->Document().Modified);

  ui.answers.push_back(Answer::Yes);
  ui.files.push_back(std::nullopt);
  form->OpenJob();
  // OpenJob never reaches its own open dialog.
  EXPECT_EQ(ui.Count(FakeUi::Kind::Open), 0);

  ui.answers.push_back(Answer::Yes);
  ui.files.push_back(std::nullopt);
  // close() returns false and the window stays visible.
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
}

// A path in a folder that does not exist: Save As fails with one error, and New stops on the old
// job.
TEST_F(SaveFirst, AFailedSaveAsStopsTheCommandToo) {
  Start(EditionId::English);
  TypeAt(0, 1, "P1");
  ui.answers.push_back(Answer::Yes);
  ui.files.push_back(Path("no/such/folder/x.BDT"));
  EXPECT_FALSE(form->NewJob());
  EXPECT_EQ(ui.Count(FakeUi::Kind::Error), 1);
  EXPECT_EQ(form->Document().JobName, "Job1");
}

// Yes and a path: the typed line is saved, and New then gives Job2 with an empty table.
TEST_F(SaveFirst, SavedThenTheCommandGoesOn) {
  Start(EditionId::English);
  TypeAt(0, 1, "P1");
  TypeAt(2, 1, "1");
  TypeAt(3, 1, "2");
  TypeAt(4, 1, "3");
  ui.answers.push_back(Answer::Yes);
  ui.files.push_back(Path("kept.BDT"));
  ASSERT_TRUE(form->NewJob());
  EXPECT_EQ(ReadFile("kept.BDT"), Job({{"P1", "", "1", "2", "3"}}));
  EXPECT_EQ(form->Document().JobName, "Job2");
  EXPECT_EQ(Cell(0, 1), "");
}

class SaveJob : public WindowTest {};

// An untitled save proposes the job name Job1 and offers two filters. Row 3 lacks its coordinates
// and is left out of the file.
TEST_F(SaveJob, UntitledSaveAsksForANameAndWritesTheTable) {
  Start(EditionId::English);
  TypeAt(0, 1, "A");
  TypeAt(2, 1, "12.340");
  TypeAt(3, 1, "5");
  TypeAt(4, 1, "6");
  TypeAt(0, 3, "B");  // incomplete: not saved
  ui.files.push_back(Path("new.BDT"));
  ASSERT_TRUE(form->SaveJob());
  const FakeUi::Call save = ui.Of(FakeUi::Kind::Save).at(0);
  EXPECT_EQ(save.request.FileName, "Job1");
  EXPECT_EQ(save.request.Title, "Save as");
  ASSERT_EQ(save.request.Filters.size(), 2u);
  EXPECT_EQ(save.request.Filters[0].Description, "TS coord. data file(*.BDT)");
  EXPECT_EQ(save.request.Filters[0].Extension, "BDT");
  EXPECT_EQ(save.request.Filters[1].Description, "Text(*.TXT)");
  // 12.340 was checked when the cell was left for E.
  EXPECT_EQ(ReadFile("new.BDT"), Job({{"A", "", "12.34", "5", "6"}}));
  EXPECT_EQ(form->windowTitle(), "new.BDT--TS Coord. data file");
  EXPECT_FALSE(form->Document().Modified);
  EXPECT_FALSE(form->Document().Untitled);
  EXPECT_EQ(form->Document().FilePath, PathBytes("new.BDT"));
}

// The previous file is written first, outside the program, so its bytes can be compared after the
// failed save.
TEST_F(SaveJob, AFailedWriteKeepsThePreviousFileAndTheChanges) {
  const QString name = "a.BDT";
  const std::string previous = NumberedJob(2);
  { std::ofstream(PathBytes(name), std::ios::binary) << previous; }
  Start(EditionId::Chinese, {Path(name)});
  TypeAt(4, 1, "9");
  // The disk fills up halfway through the new bytes (a file size limit stands in for it).
  rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // A soft limit of 4 bytes makes the write fail early. SIGXFSZ is ignored so the write returns an
  // error instead of ending the process, and both settings are restored before any check.
  const rlimit small{4, limit.rlim_max};
  const auto previousAction = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = form->SaveJob();
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, previousAction);
  EXPECT_FALSE(saved);
  ASSERT_EQ(ui.Count(FakeUi::Kind::Error), 1);
  // The error names the file; the old bytes remain, and the job stays modified.
  EXPECT_EQ(ui.Last().text, "Cannot create file " + Path(name) + ".");
  EXPECT_TRUE(form->Document().Modified);
  EXPECT_EQ(ReadFile(name), previous);
}

// The typed row C becomes a third line although nothing was saved, and name, title and the
// untitled flag stay as they were.
TEST_F(SaveJob, CancelledSaveAsChangesNothingButTheLines) {
  Start(EditionId::English, {WriteFile("a.BDT", NumberedJob(2))});
  TypeAt(0, 3, "C");
  TypeAt(2, 3, "1");
  TypeAt(3, 3, "1");
  TypeAt(4, 3, "1");
  ui.files.push_back(std::nullopt);
  EXPECT_FALSE(form->SaveJobAs());
  EXPECT_EQ(form->Document().JobName, "a.BDT");
  EXPECT_EQ(form->windowTitle(), "a.BDT--TS Coord. data file");
  EXPECT_FALSE(form->Document().Untitled);
  EXPECT_EQ(form->Document().Lines.size(), 3u);
}

TEST_F(SaveJob, AListingIsSavedUnderTheListingFilterAndCaption) {
  // One pass per edition; TearDown at the end of each pass lets the next Start begin from scratch.
  for (EditionId id : {EditionId::Chinese, EditionId::English, EditionId::EarlyEnglish}) {
    Start(id);
    OpenThroughMenu(WriteFile("obs.TXT", "line 1\r\nline 2"));
    ui.files.push_back(Path("copy.TXT"));
    ASSERT_TRUE(form->SaveJobAs());
    const FakeUi::Call save = ui.Last();
    ASSERT_EQ(save.request.Filters.size(), 1u);
    EXPECT_EQ(
        save.request.Filters[0].Description,
        EditionText(EditionProfileFor(id), "文本文件(*.TXT)", "Text file(*.TXT)", "Text(*.TXT)"));
    EXPECT_EQ(form->windowTitle(), "copy.TXT");
    // The listing is written with a CR LF added after its last line.
    EXPECT_EQ(ReadFile("copy.TXT"), "line 1\r\nline 2\r\n");
    TearDown();
  }
}

// Bytes that are not text survive a save untouched: only the write-back's rules change a line.
TEST_F(SaveJob, BytesThatAreNotGbkSurviveEditingElsewhere) {
  const std::string odd = MakeJobLine("\xFF\xFE\x80Z", "\xA3", "1.000", "2.000", "3.000");
  Start(EditionId::Chinese, {WriteFile("odd.BDT", odd + "\r\n" + NumberedJob(1))});
  TypeAt(4, 2, "4");
  ASSERT_TRUE(form->SaveJob());
  // Only the edited line is rebuilt; the odd line's bytes are written back as they were.
  EXPECT_EQ(ReadFile("odd.BDT"),
            odd + "\r\n" + MakeJobLine("P1", "", "1.000", "2.000", "4") + "\r\n");
}

// The early English write-back used to copy coordinates uncut: a typed value of 15 digits
// pushed E and Z out of their columns.
TEST_F(SaveJob, EarlyEnglishCutsLongCoordinatesLikeTheOtherEditions) {
  Start(EditionId::EarlyEnglish, {WriteFile("e.BDT", Job({{"A", "", "1", "2000.5", "30.25"}}))});
  // The cell keeps all 15 digits after Tab, but the saved N is cut to 12345.67890, and E and Z
  // stay as they were.
  TypeAt(2, 1, "12345.678901234");
  Key(Qt::Key_Tab);
  EXPECT_EQ(Cell(2, 1), "12345.678901234");
  ASSERT_TRUE(form->SaveJob());
  const PointRecord r = SplitJobLine(SplitLines(ReadFile("e.BDT")).at(0));
  EXPECT_EQ(r.N, "12345.67890");
  EXPECT_EQ(r.E, "2000.5");
  EXPECT_EQ(r.Z, "30.25");
}

// Save by its shortcut while the name cell's editor still holds more than 8 characters.
TEST_F(SaveJob, ANameStillBeingEditedCannotShiftTheLine) {
  Start(EditionId::English, {WriteFile("n.BDT", Job({{"A", "CODE", "1", "2", "3"}}))});
  // Twelve characters are typed and the editor is still open when Ctrl+S arrives; the saved name
  // keeps eight, and the other fields stay in place.
  TypeAt(0, 1, "ABCDEFGHIJKL");
  ASSERT_NE(Probe().pointGrid()->CellEditor(), nullptr);
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadFile("n.BDT"), Job({{"ABCDEFGH", "CODE", "1", "2", "3"}}));
}

class OpenJob : public EditionWindowTest {};

TEST_P(OpenJob, AJobFileIsCutToTheCapacity) {
  Start(GetParam());
  // A 2500-line job is cut to the edition's MaxRecords: the status shows that count, the last row
  // is P<max>, the job is unmodified and the cursor is on row 1.
  OpenThroughMenu(WriteFile("big.BDT", NumberedJob(2500)));
  const int max = Profile().MaxRecords;
  EXPECT_EQ(form->Document().Lines.size(), static_cast<std::size_t>(max));
  EXPECT_EQ(Panel(1).toStdString(),
            EditionText(Profile(), "总数:", "Total:") + std::to_string(max));
  EXPECT_EQ(Cell(0, max), "P" + std::to_string(max));
  EXPECT_EQ(form->windowTitle().toStdString(),
            "big.BDT" + std::string(EditionText(Profile(), "--全站仪坐标记录文件",
                                                "--TS Coord. data file")));
  EXPECT_FALSE(form->Document().Modified);
  EXPECT_EQ(Probe().CurrentRow(), 1);
  const FakeUi::Call open = ui.Of(FakeUi::Kind::Open).at(0);
  EXPECT_EQ(open.request.Title.toStdString(), EditionText(Profile(), "打开", "Open"));
  EXPECT_EQ(open.request.Filters.size(), 2u);
}

VELTRAN_ALL_EDITIONS(OpenJob);

class OpenFiles : public WindowTest {};

// Only the .BDT and .bdt suffixes open as jobs; c.Bdt and d.txt open as listings titled with their
// bare names, and the table is empty.
TEST_F(OpenFiles, OnlyBdtAndbdtAreJobs) {
  Start(EditionId::English);
  const std::string job = NumberedJob(1);
  for (const char* name : {"a.BDT", "b.bdt"}) {
    OpenThroughMenu(WriteFile(name, job));
    EXPECT_FALSE(form->InListingView()) << name;
    EXPECT_EQ(Cell(0, 1), "P1");
  }
  for (const char* name : {"c.Bdt", "d.txt"}) {
    OpenThroughMenu(WriteFile(name, job));

    EXPECT_TRUE(form->InListingView()) << name;
    EXPECT_EQ(form->windowTitle(), name);
    EXPECT_EQ(Cell(0, 1), "");
  }
}

// Open reads the file before it changes anything: a file that cannot be read leaves the open
// job as it was, name, path, lines, table and view.
TEST_F(OpenFiles, AFileThatCannotBeReadLeavesThePreviousJob) {
  Start(EditionId::English, {WriteFile("a.BDT", NumberedJob(3))});
  TypeAt(1, 2, "EDIT");
  const JobDocument before = form->Document();
  // No answers the save question that the edit raises before Open reads the file.
  ui.answers.push_back(Answer::No);
  OpenThroughMenu(Path("missing.BDT"));
  ASSERT_EQ(ui.Count(FakeUi::Kind::Error), 1);
  EXPECT_EQ(ui.Last().text, "Cannot open file " + Path("missing.BDT") + ".");
  EXPECT_EQ(form->Document().JobName, before.JobName);
  EXPECT_EQ(form->Document().FilePath, before.FilePath);
  EXPECT_EQ(form->Document().Lines, before.Lines);
  EXPECT_EQ(form->Document().Modified, before.Modified);
  EXPECT_EQ(form->windowTitle(), "a.BDT--TS Coord. data file");
  EXPECT_EQ(Cell(0, 3), "P3");
  EXPECT_EQ(Cell(1, 2), "EDIT");

  ui.answers.push_back(Answer::No);
  OpenThroughMenu(WriteFile("obs.TXT", "listing\r\n"));
  // The listing is unmodified, so the failed open asks nothing and the listing stays on screen.
  OpenThroughMenu(Path("gone.BDT"));  // the listing is unmodified: no question
  EXPECT_TRUE(form->InListingView());
  EXPECT_EQ(Probe().listingView()->LineText(0), "listing");
  EXPECT_EQ(form->windowTitle(), "obs.TXT");
}

TEST_F(OpenFiles, CancelledDialogChangesNothing) {
  Start(EditionId::English, {WriteFile("a.BDT", NumberedJob(1))});
  // A cancelled open dialog leaves the name and the table as they were.
  ui.files.push_back(std::nullopt);
  form->OpenJob();
  EXPECT_EQ(form->Document().JobName, "a.BDT");
  EXPECT_EQ(Cell(0, 1), "P1");
}

// New from a listing returns to the table, and Save then writes a job file.
TEST_F(OpenFiles, NewAfterAListingSavesTheTable) {
  Start(EditionId::English);
  OpenThroughMenu(WriteFile("obs.TXT", "listing\r\n"));
  ASSERT_TRUE(form->NewJob());
  EXPECT_FALSE(form->InListingView());
  TypeAt(0, 1, "N1");
  TypeAt(2, 1, "1");
  TypeAt(3, 1, "2");
  TypeAt(4, 1, "3");
  ui.files.push_back(Path("n.BDT"));
  ASSERT_TRUE(form->SaveJob());
  EXPECT_EQ(ReadFile("n.BDT"), Job({{"N1", "", "1", "2", "3"}}));
}

TEST_F(OpenFiles, BinaryAndLongLinesOpenAsTheyStand) {
  Start(EditionId::Chinese);
  std::string binary;
  // 70000 patterned bytes open as a job of at most 1999 lines; the same bytes under .TXT open as a
  // listing.
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 131 + 7) % 256);
  OpenThroughMenu(WriteFile("bin.BDT", binary));
  EXPECT_FALSE(form->InListingView());
  EXPECT_LE(form->Document().Lines.size(), 1999u);
  const std::string longLine = std::string(10000, '7');
  OpenThroughMenu(WriteFile("long.BDT", "LONG     " + longLine + "\r\n"));
  EXPECT_EQ(Cell(0, 1), "LONG");
  EXPECT_EQ(Cell(2, 1), "77777777777");  // columns 19-29 as they stand
  OpenThroughMenu(WriteFile("bin.TXT", binary));
  EXPECT_TRUE(form->InListingView());
}

}  // namespace

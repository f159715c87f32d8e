// The main window's Print, Export, Import and Define Export Format commands, run from their menu
// items and buttons through the scripted dialog seam.
#include <regex>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/user_format_dialog.h"
#include "support/pdf_text.h"
#include "text/bytes.h"
#include "window_fixture.h"

namespace {

// Two job lines in fixed columns, each ended by CRLF. A2 has no code, so a comma export writes an
// empty field for it ("A2,,101.000,...").
const std::string kTwoPoints =
    "A1       ROAD     100.000     200.000     10.000\r\n"
    "A2                101.000     201.000     11.000\r\n";

class WindowPrint : public WindowTest {};

TEST_F(WindowPrint, PrintsTheLinesAsTheyStandUnderTheCaption) {
  Start(EditionId::English, {WriteFile("a.BDT", kTwoPoints)});
  // Column 4 of row 2 is A2's 11.000. The change stays in the table, and the printout is taken
  // from the document's lines, so 11.000 prints and "99.5" must not appear.
  TypeAt(4, 2, "99.5");  // no write-back: the printout keeps 11.000

  // A nullopt target cancels the print dialog, so nothing is written. The call is still recorded,
  // which is why two Print calls are counted once the second print has run.
  ui.printTo.push_back(std::nullopt);
  Probe().printButton()->click();
  EXPECT_FALSE(QFile::exists(Path("a.pdf")));

  ui.printTo.push_back(Path("a.pdf"));
  Probe().printAction()->trigger();
  ASSERT_EQ(ui.Count(FakeUi::Kind::Print), 2);
  // The file name follows "coord. file" with no space, and the window caption follows after "--".
  EXPECT_EQ(ui.Of(FakeUi::Kind::Print).back().text,
            "Printing coord. filea.BDT--TS Coord. data file");
  const std::string text = PdfText(Path("a.pdf"));
  EXPECT_NE(text.find("Coordinates"), std::string::npos) << text;
  // Printed rows are numbered from 1 and each must sit on its own line, with its fields separated
  // only by spaces.
  EXPECT_TRUE(
      std::regex_search(text, std::regex(R"(\n1 +A1 +ROAD +100\.000 +200\.000 +10\.000\n)")))
      << text;
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(\n2 +A2 +101\.000 +201\.000 +11\.000\n)")))
      << text;
  EXPECT_EQ(text.find("99.5"), std::string::npos);

  // A new job has no lines: typed rows are not printed and no dialog is shown.
  ui.answers.push_back(UiServices::Answer::No);
  // Answering No to the save question discards the typed 99.5, so the new job opens without asking
  // anything further.
  ASSERT_TRUE(form->NewJob());
  TypeAt(0, 1, "P9");
  Probe().printAction()->trigger();
  // The count stays at 2: a job with no lines shows no print dialog, even with a row typed into
  // the table.
  EXPECT_EQ(ui.Count(FakeUi::Kind::Print), 2);
}

TEST_F(WindowPrint, AListingPrintsUnderItsTitleAndAPrinterErrorGoesToTheErrorBox) {
  Start(EditionId::Chinese);
  // The listing is stored as GBK bytes, and its Chinese text must come back readable in the PDF.
  OpenThroughMenu(WriteFile("obs.TXT", Utf8ToGbk("测站 S1") + "\r\nHA 12.3456\r\n"));
  ui.printTo.push_back(Path("obs.pdf"));
  Probe().printButton()->click();
  EXPECT_EQ(ui.Of(FakeUi::Kind::Print).back().text, QString::fromUtf8("打印文件obs.TXT"));
  const std::string text = PdfText(Path("obs.pdf"));
  EXPECT_NE(text.find("测站 S1"), std::string::npos) << text;
  EXPECT_EQ(text.find("****"), std::string::npos);

  // The folders on this path do not exist, so the printer cannot create the file. The error box
  // names the full path, and the listing keeps its two lines.
  const QString nowhere = Path("no/such/folder/obs.pdf");
  ui.printTo.push_back(nowhere);
  Probe().printButton()->click();
  ASSERT_EQ(ui.Count(FakeUi::Kind::Error), 1);
  EXPECT_EQ(ui.Last().text, "Cannot create file " + nowhere + ".");
  EXPECT_EQ(form->Document().Lines.size(), 2u);
}

// A long printout cancelled on its progress after five pages leaves no file and no message, and
// the window as it was; printed again without Cancel it is whole.
TEST_F(WindowPrint, ACancelledLongPrintoutLeavesNothing) {
  Start(EditionId::Chinese, {WriteFile("big.BDT", NumberedJob(1999))});
  const QString caption = form->windowTitle();
  const QString count = Panel(1);
  const std::vector<std::string> lines = form->Document().Lines;
  ui.printTo.push_back(Path("big.pdf"));
  // The fake cancels once page 5 has been reported. printPages holds (done, total) pairs starting
  // at (0, total), so six entries end at (5, total).
  ui.cancelPrintAfter = 5;
  Probe().printAction()->trigger();
  EXPECT_FALSE(QFile::exists(Path("big.pdf")));
  EXPECT_EQ(ui.Count(FakeUi::Kind::Error), 0);
  EXPECT_EQ(Messages(), 0);
  ASSERT_EQ(ui.printPages.size(), 6u);
  const int pages = ui.printPages.front().second;
  EXPECT_EQ(ui.printPages.back(), std::make_pair(5, pages));
  EXPECT_EQ(form->windowTitle(), caption);
  EXPECT_EQ(Panel(1), count);
  EXPECT_FALSE(form->Document().Modified);
  EXPECT_EQ(form->Document().Lines, lines);
  EXPECT_TRUE(form->isEnabled());

  // -1 turns the cancel off. Clearing the list makes back() the last progress report, which must
  // be (pages, pages) for a complete printout.
  ui.cancelPrintAfter = -1;
  ui.printPages.clear();
  ui.printTo.push_back(Path("big.pdf"));
  Probe().printButton()->click();
  EXPECT_EQ(ui.printPages.back(), std::make_pair(pages, pages));
  const std::string text = PdfText(Path("big.pdf"));
  // The job's last row must be present. On failure, only the text's final 2000 characters are
  // shown.
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(\n1999 +P1999 +1999\.000 +2\.000 +3\.000\n)")))
      << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
}

// Export: the write-back first (not in the early English edition), even when the dialog is
// cancelled; then the file; each dialog opens on the file last chosen in it.
class ExportCommand : public EditionWindowTest {};

TEST_P(ExportCommand, WritesTheJobAfterTheEditionsWriteBack) {
  Start(GetParam(), {WriteFile("a.BDT", kTwoPoints)});
  // This replaces A1's 100.000 in the table. Every edition except EarlyEnglish writes the table
  // back into the document before the dialog opens.
  TypeAt(2, 1, "5.5");
  const bool writesBack = GetParam() != EditionId::EarlyEnglish;
  // The comma-text entry sits at index 4 in the Chinese filter list and at index 1 in the others.
  const int commaText = GetParam() == EditionId::Chinese ? 4 : 1;

  // The export dialog is cancelled, yet the write-back checked below has already happened.
  ui.files.push_back(std::nullopt);
  Probe().exportAction()->trigger();
  ASSERT_EQ(ui.Count(FakeUi::Kind::Save), 1);
  EXPECT_EQ(ui.Last().request.Title.toStdString(),
            EditionText(Profile(), "导出为", "Export", "Export"));
  EXPECT_EQ(form->Document().Lines.at(0),
            writesBack ? MakeJobLine("A1", "ROAD", "5.5", "200.000", "10.000")
                       : SplitLines(kTwoPoints).at(0));

  ui.files.push_back(Path("out.TXT"));
  ui.filterIndexes.push_back(commaText);
  Probe().exportAction()->trigger();
  EXPECT_EQ(ReadFile("out.TXT"), std::string(writesBack ? "A1,ROAD,5.5," : "A1,ROAD,100.000,") +
                                     "200.000,10.000\r\nA2,,101.000,201.000,11.000\r\n");

  // A file under a missing folder cannot be created. This third dialog still opens on "out.TXT" in
  // the test folder, the last file chosen in it.
  const QString missing = Path("missing/out.TXT");
  ui.files.push_back(missing);
  ui.filterIndexes.push_back(commaText);
  Probe().exportAction()->trigger();
  const std::vector<FakeUi::Call> saves = ui.Of(FakeUi::Kind::Save);
  ASSERT_EQ(saves.size(), 3u);
  EXPECT_EQ(saves[2].request.FileName, "out.TXT");
  EXPECT_EQ(saves[2].request.Directory, dir.path());
  ASSERT_EQ(ui.Count(FakeUi::Kind::Error), 1);
  EXPECT_EQ(ui.Of(FakeUi::Kind::Error)[0].text, "Cannot create file " + missing + ".");
}

VELTRAN_ALL_EDITIONS(ExportCommand);

class ImportCommand : public WindowTest {};

TEST_F(ImportCommand, ReplacesTheJobAfterTheSaveQuestion) {
  Start(EditionId::Chinese, {WriteFile("old.BDT", NumberedJob(3))});
  TypeAt(4, 3, "7.5");

  // Cancel at the save question stops the import before any Open dialog appears, so the typed 7.5
  // stays.
  ui.answers.push_back(UiServices::Answer::Cancel);
  Probe().importAction()->trigger();
  EXPECT_EQ(ui.Count(FakeUi::Kind::Open), 0);
  EXPECT_EQ(Cell(4, 3), "7.5");

  ui.answers.push_back(UiServices::Answer::No);
  // Each line reads name, two numbers, height, code. The job line takes the numbers in swapped
  // order (1000.000 before 2000.000). The bare "B" line gets an empty code and zeros.
  ui.files.push_back(WriteFile("in.pts", "A1,2000.000,1000.000,50.000,ROAD\r\nB\r\n"));
  ui.filterIndexes.push_back(0);
  Probe().importAction()->trigger();
  EXPECT_EQ(ui.Last().request.Title, QString::fromUtf8("导入"));
  EXPECT_EQ(form->Document().Lines,
            (std::vector<std::string>{MakeJobLine("A1", "ROAD", "1000.000", "2000.000", "50.000"),
                                      MakeJobLine("B", "", "0", "0", "0")}));
  EXPECT_EQ(Cell(0, 1), "A1");
  EXPECT_EQ(Cell(3, 1), "2000.000");
  EXPECT_EQ(Cell(0, 2), "B");
  EXPECT_EQ(Cell(0, 3), "");
  // The typed 7.5 sat in a third row, which the two-record import removes.
  EXPECT_EQ(Cell(4, 3), "");
  EXPECT_EQ(Panel(1), QString::fromUtf8("点号总数:2"));
  // The cursor lands on A1's name cell: row 1 is the first record and column 0 is the name.
  EXPECT_EQ(Probe().CurrentRow(), 1);
  EXPECT_EQ(Probe().CurrentCol(), 0);
  // The imported job has no file of its own, and it counts as changed until it is saved.
  EXPECT_TRUE(form->Document().Untitled);
  EXPECT_TRUE(form->Document().Modified);
}

// One failed import. filter is the index chosen in the Open dialog, and warningCaption and
// warningText are the expected second message.
struct FailedImport {
  const char* label;
  EditionId edition;
  const char* file;
  std::string bytes;  // empty: no such file
  int filter;
  const char* warningCaption;
  const char* warningText;
  const char* error;  // after the warning, with the file's path where it says %s; "" for none
};
// Gives gtest the case's label when it prints a failing parameter.
void PrintTo(const FailedImport& c, std::ostream* os) { *os << c.label; }

class FailedImportCommand : public WindowTest,
                            public ::testing::WithParamInterface<FailedImport> {};

TEST_P(FailedImportCommand, KeepsTheOldJobWhole) {
  const FailedImport& c = GetParam();
  const QString old = WriteFile("old.BDT", NumberedJob(3));
  Start(c.edition, {old});
  TypeAt(4, 2, "7.5");  // in the table only
  const QString caption = form->windowTitle();
  const QString file = c.bytes.empty() ? Path(c.file) : WriteFile(c.file, c.bytes);

  ui.answers.push_back(UiServices::Answer::No);
  ui.files.push_back(file);
  ui.filterIndexes.push_back(c.filter);
  Probe().importAction()->trigger();

  const std::vector<FakeUi::Call> asked = ui.Of(FakeUi::Kind::Ask);
  // The first message asked is the save question, answered No. The second is the import warning.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].caption, QString::fromUtf8(c.warningCaption));
  EXPECT_EQ(asked[1].text, QString::fromUtf8(c.warningText));
  EXPECT_EQ(asked[1].icon, UiServices::Icon::Warning);
  const std::vector<FakeUi::Call> errors = ui.Of(FakeUi::Kind::Error);
  // An empty error string means the case expects no error box after the warning.
  if (*c.error) {
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, QString::fromUtf8(c.error).replace("%s", file));
  } else {
    EXPECT_TRUE(errors.empty());
  }
  // The job's file, lines, title flag and table, including the typed 7.5, all survive the failed
  // import.
  EXPECT_EQ(form->Document().FilePath, old.toStdString());
  EXPECT_EQ(form->Document().Lines, SplitLines(NumberedJob(3)));
  EXPECT_FALSE(form->Document().Untitled);
  EXPECT_TRUE(form->Document().Modified);
  EXPECT_EQ(Cell(0, 1), "P1");
  EXPECT_EQ(Cell(4, 2), "7.5");
  EXPECT_EQ(Cell(0, 3), "P3");
  EXPECT_EQ(form->windowTitle(), caption);
}

// In these cases, a record that breaks off after its coordinates gives only the warning. A line
// without a comma gives the warning and then an error. A missing file gives the warning and an
// open error.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedImportCommand,
    ::testing::Values(FailedImport{"Scs2002Refused", EditionId::Chinese, "bad.dat",
                                   "1\r\nA1\r\nROAD\r\n1\r\n2\r\n3\r\ne", 1, "警告",
                                   "数据格式不符，无法导入！", ""},
                      FailedImport{"Sv300WithoutComma", EditionId::Chinese, "sv.dat",
                                   "1,A,,1,2,3\r\nno comma here\r\n", 2, "警告", "导入错误！",
                                   "Line 2 has no comma before its point name."},
                      FailedImport{"MissingFile", EditionId::EarlyEnglish, "none.TXT", "", 1,
                                   "Warnning", "Import Error！", "Cannot open file %s."}),
    [](const auto& info) { return std::string(info.param.label); });

class DefineExportFormat : public WindowTest {};

TEST_F(DefineExportFormat, TheStoredLayoutIsOfferedByTheNextExport) {
  for (EditionId edition : {EditionId::Chinese, EditionId::English}) {
    Start(edition);
    // Any other dialog is rejected. The layout dialog gets a name and an extension, and its result
    // after OK is returned.
    ui.dialogs.push_back([](QDialog& dialog) {
      auto* layoutDialog = qobject_cast<UserFormatDialog*>(&dialog);
      if (!layoutDialog) return int(QDialog::Rejected);
      layoutDialog->nameEdit()->setText("Mine");
      layoutDialog->extensionEdit()->setText("csv");
      layoutDialog->okButton()->click();
      return layoutDialog->result();
    });
    Probe().defineFormatAction()->trigger();
    ASSERT_EQ(ui.Last().kind, FakeUi::Kind::Dialog);
    // The dialog call is recorded under its class name as the caption.
    EXPECT_EQ(ui.Last().caption, "UserFormatDialog");
    // The export is cancelled, because only the filter list it offers matters. The new layout is
    // the last entry, with the label carrying the edition's suffix.
    ui.files.push_back(std::nullopt);
    Probe().exportAction()->trigger();
    EXPECT_EQ(DialogFilterLabel(ui.Last().request.Filters.back()),
              EditionText(EditionProfileFor(edition), "Mine(自定义) (*.csv)",
                          "Mine(User's) (*.csv)", ""));
    EXPECT_EQ(ui.Last().request.Filters.back().Extension, "csv");
    // TearDown runs between editions, so the second Start begins without the first window.
    TearDown();
  }
}

TEST_F(DefineExportFormat, ASettingsFileThatCannotBeWrittenGoesToTheErrorBox) {
  const std::string missing = PathBytes("no-such-folder");
  // Commpara is written into this folder, which does not exist, so saving the layout fails.
  commparaDir = missing;
  Start(EditionId::English);
  int resultAfterOk = -1;
  ui.dialogs.push_back([&](QDialog& dialog) {
    auto& layoutDialog = static_cast<UserFormatDialog&>(dialog);
    layoutDialog.okButton()->click();
    // The result is read before Cancel: OK must not accept the dialog once the write fails, so
    // Cancel is what closes it.
    resultAfterOk = layoutDialog.result();
    layoutDialog.cancelButton()->click();
    return layoutDialog.result();
  });
  Probe().defineFormatAction()->trigger();
  EXPECT_NE(resultAfterOk, QDialog::Accepted);
  ASSERT_EQ(ui.Count(FakeUi::Kind::Error), 1);
  EXPECT_EQ(ui.Of(FakeUi::Kind::Error)[0].text,
            QString::fromStdString("Cannot create file " + missing + "/Commpara."));
}

}  // namespace

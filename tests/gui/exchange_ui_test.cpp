// The Export and Import commands through a scripted dialog seam, and the UserFormatDialog dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/exchange_commands.h"
#include "app/user_format_dialog.h"
#include "fake_ui.h"
#include "support/scratch_dir.h"
#include "text/bytes.h"
#include "text/files.h"
#include "text/ini_text.h"

namespace {

namespace fs = std::filesystem;

// Shorthands for the two edition profiles that the commands and the dialog are given; each returns
// the reference that EditionProfileFor hands out.
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }

// One job line used on both sides: export writes it, and the import test expects the same line
// back. The .pts text there lists 2000.000 before 1000.000, so that format holds the two values in
// the other order from the one MakeJobLine takes.
const JobLine kSample = MakeJobLine("A1", "ROAD", "1000.000", "2000.000", "50.000");

// The scripted seam with the dialogs of one command as the window passes them.
struct ScriptedDialogs : FakeUi {
  // The same member is handed to every seam this object builds.
  QString lastPath;

  // Builds the seam from this fake as the UI services, with no parent window, lastPath and an
  // empty string; each command call gets a freshly built seam.
  ExchangeDialogs Seam() { return ExchangeDialogs{*this, nullptr, lastPath, QString()}; }
  // The user's choice in the next file dialog; nullopt cancels it.
  void Choose(const std::optional<QString>& path, int filter = 0) {
    // Path and filter index go into two queues that FakeUi pops together, one entry each per file
    // dialog, so each Choose answers exactly one dialog, in call order.
    files.push_back(path);
    filterIndexes.push_back(filter);
  }
  // Gathers every Ask call and checks that each was shown with the warning icon, so a question of
  // another kind fails the test here.
  QStringList Warnings() const {  // "caption: text"
    QStringList out;
    for (const Call& c : Of(Kind::Ask)) {
      EXPECT_EQ(c.icon, UiServices::Icon::Warning);
      out << c.caption + ": " + c.text;
    }
    return out;
  }
  // Only the texts of error boxes; captions are not recorded for them.
  QStringList Errors() const {
    QStringList out;
    for (const Call& c : Of(Kind::Error)) out << c.text;
    return out;
  }
  // Clears the record of calls only, so each step of a test sees just its own Warnings and Errors;
  // answers still queued stay queued.
  void Forget() { calls.clear(); }
};

// Label, pattern and extension of each filter entry in dialog order, so that a whole list can be
// compared in one expectation.
std::vector<std::string> Labels(const UiServices::FileDialogRequest& r) {
  std::vector<std::string> out;
  for (const DialogFilter& f : r.Filters) out.push_back(DialogFilterLabel(f));
  return out;
}
std::vector<std::string> Patterns(const UiServices::FileDialogRequest& r) {
  std::vector<std::string> out;
  for (const DialogFilter& f : r.Filters) out.push_back(f.Pattern);
  return out;
}
std::vector<std::string> Extensions(const UiServices::FileDialogRequest& r) {
  std::vector<std::string> out;
  for (const DialogFilter& f : r.Filters) out.push_back(f.Extension);
  return out;
}

class ExchangeUi : public ::testing::Test {
 protected:
  // Each test gets a fresh scratch folder; Path and QPath build names inside it.
  void SetUp() override { dir_ = ScratchDir(); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  QString QPath(const std::string& name) const { return QString::fromStdString(Path(name)); }
  // A failed read fails the test through EXPECT_TRUE, and the function then returns whatever bytes
  // holds.
  std::string Get(const std::string& name) const {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(Path(name), &bytes));
    return bytes;
  }
  fs::path dir_;
};

// Filter index 5 picks the sixth entry, whose pattern is "*.DXF", so the file is written in that
// format.
TEST_F(ExchangeUi, ExportAsksWithTheEditionsListAndWritesTheChosenFormat) {
  ScriptedDialogs ui;
  ui.Choose(QPath("测量.DXF"), 5);
  ASSERT_TRUE(ExportJobToFile(Chinese(), dir_.string(), {kSample}, ui.Seam()));
  // Success shows exactly one thing, the save dialog, and no message.
  ASSERT_EQ(ui.calls.size(), 1u);
  ASSERT_EQ(ui.Last().kind, FakeUi::Kind::Save);
  const UiServices::FileDialogRequest& r = ui.Last().request;
  EXPECT_EQ(r.Title, QStringLiteral("导出为"));
  ASSERT_EQ(r.Filters.size(), 8u);
  EXPECT_EQ(Labels(r)[3], "CASS5.X文件(*.DAT)");
  EXPECT_EQ(Labels(r)[7], "自定义数据格式(自定义) (*.dat)");
  EXPECT_EQ(Patterns(r), (std::vector<std::string>{"*.pts", "*.dat", "*.dat", "*.DAT", "*.TXT",
                                                   "*.DXF", "*.dxf", "*.dat"}));
  EXPECT_EQ(Extensions(r),
            (std::vector<std::string>{"pts", "dat", "dat", "DAT", "TXT", "DXF", "dxf", "dat"}));
  // The DXF output is checked by its line count and by the one line that must carry the point name
  // A1.
  const std::vector<std::string> dxf = SplitLines(Get("测量.DXF"));
  ASSERT_EQ(dxf.size(), 32u);
  EXPECT_EQ(dxf[4 + 23], "A1");
  EXPECT_TRUE(ui.Errors().isEmpty());
}

TEST_F(ExchangeUi, ExportUsesTheStoredLayoutAndItsExtension) {
  // FieldOrder {2,1,0,0,4} picks field 2 (2000.000), field 1 (1000.000), the name twice and then
  // the code, which gives the line checked at the end; the export accepts a field chosen twice.
  UserFormat def;
  def.DefName = "Mine";
  def.DefFileExt = "";
  def.FieldOrder = {2, 1, 0, 0, 4};
  ASSERT_TRUE(StoreUserDefFormat(dir_.string(), def));
  ScriptedDialogs ui;
  ui.Choose(QPath("out"), 4);  // the user's layout: last, after the two DXFs
  ASSERT_TRUE(ExportJobToFile(English(), dir_.string(), {kSample}, ui.Seam()));
  const UiServices::FileDialogRequest r = ui.Of(FakeUi::Kind::Save).at(0).request;
  EXPECT_EQ(r.Title, QStringLiteral("Export"));
  EXPECT_EQ(Labels(r).back(), "Mine(User's) (*.*)");
  // No entry adds an extension to a name typed without one.
  EXPECT_EQ(Extensions(r), std::vector<std::string>(r.Filters.size()));
  // The file is named out as typed, with no extension added, and its one line ends in CR LF.
  EXPECT_EQ(Get("out"), "2000.000,1000.000,A1,A1,ROAD\r\n");
}

// Cancel returns false before anything is written or reported.
TEST_F(ExchangeUi, ExportCancelledWritesNothing) {
  ScriptedDialogs ui;
  ui.Choose(std::nullopt);
  EXPECT_FALSE(ExportJobToFile(Chinese(), dir_.string(), {kSample}, ui.Seam()));
  EXPECT_TRUE(fs::is_empty(dir_));
  EXPECT_TRUE(ui.Errors().isEmpty());
}

// First case: the chosen name is a folder with something inside. The export fails with one "Cannot
// create file" error, and the folder and its content remain.
TEST_F(ExchangeUi, ExportThatCannotWriteSaysSoAndKeepsTheOldFile) {
  // A folder in the file's place: the new file cannot replace it.
  fs::create_directories(Path("old.pts") + "/inside");
  ScriptedDialogs ui;
  ui.Choose(QPath("old.pts"), 0);
  EXPECT_FALSE(ExportJobToFile(Chinese(), dir_.string(), {kSample}, ui.Seam()));
  EXPECT_EQ(ui.Errors(), QStringList{"Cannot create file " + QPath("old.pts") + "."});
  EXPECT_TRUE(fs::is_directory(Path("old.pts") + "/inside"));
  // Second case: a file inside a folder that does not exist. This gives a second error, and the
  // folder is not created.
  ui.Choose(QPath("missing/new.pts"), 0);
  EXPECT_FALSE(ExportJobToFile(Chinese(), dir_.string(), {kSample}, ui.Seam()));
  EXPECT_EQ(ui.Errors().size(), 2);
  EXPECT_FALSE(fs::exists(Path("missing")));
}

// Commpara is read before any dialog opens. When it cannot be read, the error is shown and no save
// dialog is opened.
TEST_F(ExchangeUi, ExportWithAnUnreadableCommparaSaysSoAndAsksNothing) {
  // A folder where Commpara should be: it exists but cannot be read as a file.
  fs::create_directories(Path("Commpara"));
  ScriptedDialogs ui;
  EXPECT_FALSE(ExportJobToFile(Chinese(), dir_.string(), {kSample}, ui.Seam()));
  EXPECT_EQ(ui.Errors(), QStringList{"Cannot open file " + QPath("Commpara") + "."});
  EXPECT_TRUE(ui.Of(FakeUi::Kind::Save).empty());
  // The Commpara folder is still the only entry, so nothing was written beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ExchangeUi, ImportGivesTheNewJobAndItsStatus) {
  // The second line holds only a name; it imports with an empty code and "0" for each coordinate.
  ASSERT_TRUE(WriteFileAtomically(Path("in.pts"), "A1,2000.000,1000.000,50.000,ROAD\r\nB\r\n"));
  ScriptedDialogs ui;
  ui.Choose(QPath("in.pts"), 0);
  std::optional<ImportedJob> job = ImportJobFromFile(Chinese(), ui.Seam());
  ASSERT_TRUE(job);
  EXPECT_EQ(job->Lines, (std::vector<JobLine>{kSample, MakeJobLine("B", "", "0", "0", "0")}));
  // The status text counts the imported lines, here 2.
  EXPECT_EQ(job->StatusText, "点号总数:2");
  ASSERT_EQ(ui.calls.size(), 1u);
  ASSERT_EQ(ui.Last().kind, FakeUi::Kind::Open);
  const UiServices::FileDialogRequest& r = ui.Last().request;
  EXPECT_EQ(r.Title, QStringLiteral("导入"));
  // The import dialog lists more entries than the export dialog, and a successful import shows no
  // warning.
  EXPECT_EQ(r.Filters.size(), 12u);  // five coordinate formats, seven of observations
  EXPECT_TRUE(ui.Warnings().isEmpty());
}

// Three failing imports and one cancel; Forget between the steps keeps each step's checks to its
// own calls.
TEST_F(ExchangeUi, FailedImportShowsItsMessagesAndGivesNoJob) {
  // Content the chosen format (filter 1) rejects gives only the format warning and no error box.
  ASSERT_TRUE(WriteFileAtomically(Path("bad.dat"), "1\r\nA1\r\nROAD\r\n1\r\n2\r\n3\r\ne"));
  ASSERT_TRUE(WriteFileAtomically(Path("sv.dat"), "1,A,,1,2,3\r\nno comma here\r\n"));
  ScriptedDialogs ui;
  ui.Choose(QPath("bad.dat"), 1);
  EXPECT_FALSE(ImportJobFromFile(Chinese(), ui.Seam()));
  EXPECT_EQ(ui.Warnings(), QStringList{QStringLiteral("警告: 数据格式不符，无法导入！")});
  EXPECT_TRUE(ui.Errors().isEmpty());

  ui.Forget();
  // With filter 2, a line without a comma gives the import warning plus an error box that names
  // the line.
  ui.Choose(QPath("sv.dat"), 2);
  EXPECT_FALSE(ImportJobFromFile(Chinese(), ui.Seam()));
  EXPECT_EQ(ui.Warnings(), QStringList{QStringLiteral("警告: 导入错误！")});
  EXPECT_EQ(ui.Errors(), QStringList{"Line 2 has no comma before its point name."});

  ui.Forget();
  // A missing file gives the English warning, compared exactly as the program spells it, and a
  // "Cannot open file" error.
  ui.Choose(QPath("none.TXT"), 1);
  EXPECT_FALSE(ImportJobFromFile(English(), ui.Seam()));
  EXPECT_EQ(ui.Warnings(), QStringList{QStringLiteral("Warnning: Importing Error！")});
  EXPECT_EQ(ui.Errors(), QStringList{"Cannot open file " + QPath("none.TXT") + "."});

  ui.Forget();
  // A cancelled dialog shows neither a warning nor an error.
  ui.Choose(std::nullopt);
  EXPECT_FALSE(ImportJobFromFile(English(), ui.Seam()));
  EXPECT_TRUE(ui.Warnings().isEmpty());
  EXPECT_TRUE(ui.Errors().isEmpty());
}

// The dialog is built directly, not through a seam, so the fixture adds a plain FakeUi to record
// its messages.
class UserFormatDialogTest : public ExchangeUi {
 protected:
  FakeUi ui;
};

// With no Commpara in the folder, the dialog shows the edition's defaults, and Definition() equals
// DialogDefaultUserDefFormat for that edition.
TEST_F(UserFormatDialogTest, ShowsTheEditionsDefaultsWithoutAStoredLayout) {
  UserFormatDialog chinese(Chinese(), dir_.string(), ui);
  EXPECT_EQ(chinese.windowTitle(), QStringLiteral("自定义数据格式"));
  EXPECT_EQ(chinese.nameEdit()->text(), QStringLiteral("自定义1"));
  EXPECT_EQ(chinese.extensionEdit()->text(), QStringLiteral("dat"));
  EXPECT_FALSE(chinese.sequenceNumberBox()->isChecked());
  EXPECT_EQ(chinese.fieldList(4)->itemText(0), QStringLiteral("点号"));
  EXPECT_EQ(chinese.fieldList(4)->count(), 5);
  EXPECT_EQ(chinese.Definition(), DialogDefaultUserDefFormat(Chinese()));

  UserFormatDialog english(English(), dir_.string(), ui);
  EXPECT_EQ(english.windowTitle(), QStringLiteral("Define export format"));
  EXPECT_EQ(english.nameEdit()->text(), QStringLiteral("Format defined by user"));
  EXPECT_EQ(english.fieldList(0)->itemText(4), QStringLiteral("Code"));
  // Qt's maxLength counts characters; the byte limits are checked in
  // FieldLimitsCountTheBytesCommparaHolds.
  EXPECT_EQ(english.nameEdit()->maxLength(), 30);
  EXPECT_EQ(english.extensionEdit()->maxLength(), 3);
}

// An existing Commpara with port settings: OK appends a UserDefFormat1 section after those bytes
// and leaves them unchanged.
TEST_F(UserFormatDialogTest, OkStoresWhatTheControlsHoldBesideThePortSettings) {
  const std::string port = "[ComPort1]\r\nPort=/dev/ttyUSB0\r\nBaudRate=1200\r\n";
  ASSERT_TRUE(WriteFileAtomically(CommparaPath(dir_.string()), port));
  UserFormatDialog form(Chinese(), dir_.string(), ui);
  form.nameEdit()->setText(QStringLiteral("南方"));
  form.extensionEdit()->setText(QStringLiteral("csv"));
  form.sequenceNumberBox()->setChecked(true);
  // Setting list 0 to field 3 and list 3 to field 0 swaps them in the natural order 0 1 2 3 4,
  // giving the 3 1 2 0 4 at the start of DefOrderWord.
  form.fieldList(0)->setCurrentIndex(3);
  form.fieldList(3)->setCurrentIndex(0);
  form.okButton()->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  std::string text;
  ASSERT_TRUE(ReadFileBytes(CommparaPath(dir_.string()), &text));
  // The name is stored as GBK bytes, hence Utf8ToGbk; the extension stays ASCII.
  EXPECT_EQ(text, port + "\r\n[UserDefFormat1]\r\nDefName=" + Utf8ToGbk("南方") +
                      "\r\nDefFileExt=csv\r\nDefOrderWord=312041\r\n");

  // Opened again, it shows what was stored; Cancel stores nothing.
  UserFormatDialog again(Chinese(), dir_.string(), ui);
  EXPECT_EQ(again.nameEdit()->text(), QStringLiteral("南方"));
  EXPECT_EQ(again.fieldList(0)->currentIndex(), 3);
  EXPECT_TRUE(again.sequenceNumberBox()->isChecked());
  again.nameEdit()->setText(QStringLiteral("other"));
  // Cancel leaves Commpara byte for byte as OK wrote it.
  again.cancelButton()->click();
  EXPECT_EQ(again.result(), QDialog::Rejected);
  std::string after;
  ASSERT_TRUE(ReadFileBytes(CommparaPath(dir_.string()), &after));
  EXPECT_EQ(after, text);
}

// Types each character as a key press with its text, the way the keyboard and input methods do.
void Type(QLineEdit* edit, const QString& text) {
  for (QChar ch : text) {
    // Qt::Key_unknown carrying text makes the line edit insert that text, so the dialog's limits
    // apply as they would to real typing.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(edit, &press);
  }
}

TEST_F(UserFormatDialogTest, FieldLimitsCountTheBytesCommparaHolds) {
  UserFormatDialog form(Chinese(), dir_.string(), ui);
  // 3 bytes for the extension: one Chinese character (2 bytes) fits, a second one does not.
  form.extensionEdit()->clear();
  Type(form.extensionEdit(), QStringLiteral("坐标"));
  EXPECT_EQ(form.extensionEdit()->text(), QStringLiteral("坐"));
  form.extensionEdit()->clear();
  Type(form.extensionEdit(), QStringLiteral("txt1"));
  EXPECT_EQ(form.extensionEdit()->text(), QStringLiteral("txt"));
  // 30 bytes for the name: fifteen Chinese characters.
  form.nameEdit()->clear();
  // Sixteen characters typed, fifteen kept: the sixteenth would need bytes 31 and 32.
  Type(form.nameEdit(), QString(16, QChar(0x6D4B)));  // 测
  EXPECT_EQ(form.nameEdit()->text(), QString(15, QChar(0x6D4B)));

  // What was stored reads back whole: no character is cut in two.
  form.extensionEdit()->clear();
  Type(form.extensionEdit(), QStringLiteral("坐标"));
  // OK stores what the fields hold, and LoadUserDefFormat reads it back as GBK bytes.
  form.okButton()->click();
  UserFormat stored;
  ASSERT_TRUE(LoadUserDefFormat(dir_.string(), &stored));
  EXPECT_EQ(stored.DefFileExt, Utf8ToGbk("坐"));
  std::string name;
  for (int i = 0; i < 15; ++i) name += "测";
  EXPECT_EQ(stored.DefName, Utf8ToGbk(name));
}

TEST_F(UserFormatDialogTest, FailedStoreShowsTheErrorAndStaysOpen) {
  const std::string missing = Path("no-such-folder");
  // The folder does not exist, so Commpara cannot be created there.
  UserFormatDialog form(English(), missing, ui);
  // Shown first, so isVisible tells whether OK closed the dialog.
  form.show();
  form.okButton()->click();
  ASSERT_EQ(ui.Count(FakeUi::Kind::Error), 1);
  // The error names the full Commpara path inside the missing folder, and the folder is not
  // created.
  EXPECT_EQ(ui.Last().text, QString::fromStdString("Cannot create file " + missing + "/Commpara."));
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(fs::exists(missing));
}

// A definition the export would not use is refused on OK with a message naming what is wrong,
// the dialog stays open and nothing is stored; once put right, OK stores it.
TEST_F(UserFormatDialogTest, OkRefusesAnEmptyNameOrAFieldChosenTwice) {
  // label names the case in SCOPED_TRACE; profile picks the language of the expected message.
  struct Case {
    const char* label;
    const EditionProfile* profile;
    QString name;
    int list, field;  // list `list` set to `field`
    const char* message;
  };
  const std::vector<Case> cases = {
      {"empty name", &English(), QString(), 0, 0, "Please give the format a name."},
      {"blank name", &Chinese(), QStringLiteral("   "), 0, 0, "请输入格式名称。"},
      // The natural order with list 4 (code) set to N as well.
      {"N twice", &English(), QStringLiteral("Mine"), 4, 1,
       "The field \"N\" is chosen twice: choose each field once."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears the record so Count and Last see only this case's calls.
    ui.calls.clear();
    UserFormatDialog form(*c.profile, dir_.string(), ui);
    form.show();
    form.nameEdit()->setText(c.name);
    form.fieldList(c.list)->setCurrentIndex(c.field);
    form.okButton()->click();
    // Each refusal is one Ask call whose text names the problem.
    ASSERT_EQ(ui.Count(FakeUi::Kind::Ask), 1);
    EXPECT_EQ(ui.Last().text, QString::fromUtf8(c.message));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(fs::exists(CommparaPath(dir_.string())));
  }
  // List 4 set to N and list 1 set to Code swap the two fields, so each field is chosen once and
  // OK stores 0 4 2 3 1.
  UserFormatDialog form(English(), dir_.string(), ui);
  form.show();
  form.fieldList(4)->setCurrentIndex(1);
  form.fieldList(1)->setCurrentIndex(4);
  form.okButton()->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  UserFormat stored;
  ASSERT_TRUE(LoadUserDefFormat(dir_.string(), &stored));
  EXPECT_EQ(stored.FieldOrder, (std::array<int, 5>{0, 4, 2, 3, 1}));
}

}  // namespace

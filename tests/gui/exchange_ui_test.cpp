// The Export and Import commands through a scripted dialog seam, and the UserFormatDialog dialog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QComboBox>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "app/exchange_commands.h"
#include "app/user_format_dialog.h"
#include "text/bytes.h"
#include "text/files.h"
#include "text/ini_text.h"

namespace {

namespace fs = std::filesystem;

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }

const JobLine kSample = MakeJobLine("A1", "ROAD", "1000.000", "2000.000", "50.000");

// Records what was asked and answers with a scripted file name and filter.
struct ScriptedDialogs {
  FileDialogAnswer answer;
  std::vector<FileDialogRequest> requests;
  QStringList warnings;  // "title: text"
  QStringList errors;

  ExchangeDialogs Seam() {
    ExchangeDialogs d;
    d.AskFileName = [this](const FileDialogRequest& r) {
      requests.push_back(r);
      return answer;
    };
    d.ShowWarning = [this](const QString& t, const QString& x) { warnings << t + ": " + x; };
    d.ShowErrorBox = [this](const QString& x) { errors << x; };
    return d;
  }
};

class ExchangeUi : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("veltran-exchange-ui-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  QString QPath(const std::string& name) const { return QString::fromStdString(Path(name)); }
  std::string Get(const std::string& name) const {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(Path(name), &bytes));
    return bytes;
  }
  fs::path dir_;
};

TEST_F(ExchangeUi, ExportAsksWithTheEditionsListAndWritesTheChosenFormat) {
  ScriptedDialogs ui;
  ui.answer = {QPath("测量.DXF"), 5};
  ASSERT_TRUE(ExportJobToFile(Chinese(), dir_.string(), {kSample}, ui.Seam()));
  ASSERT_EQ(ui.requests.size(), 1u);
  const FileDialogRequest& r = ui.requests[0];
  EXPECT_EQ(r.Title, QStringLiteral("导出为"));
  EXPECT_TRUE(r.Save);
  EXPECT_TRUE(r.AddExtension);
  ASSERT_EQ(r.Filters.size(), 7);
  EXPECT_EQ(r.Filters[3], QStringLiteral("CASS5.X文件(*.DAT)"));
  EXPECT_EQ(r.Filters[6], QStringLiteral("自定义数据格式(自定义) (*.dat)"));
  EXPECT_EQ(r.Patterns, (QStringList{"*.pts", "*.dat", "*.dat", "*.DAT", "*.TXT", "*.DXF", "*.dat"}));
  EXPECT_EQ(r.Extensions, (QStringList{"pts", "dat", "dat", "DAT", "TXT", "DXF", "dat"}));
  const std::vector<std::string> dxf = SplitLines(Get("测量.DXF"));
  ASSERT_EQ(dxf.size(), 32u);
  EXPECT_EQ(dxf[4 + 23], "A1");
  EXPECT_TRUE(ui.errors.isEmpty());
}

TEST_F(ExchangeUi, ExportUsesTheStoredLayoutAndItsExtension) {
  UserFormat def;
  def.DefName = "Mine";
  def.DefFileExt = "";
  def.FieldOrder = {2, 1, 0, 0, 4};
  ASSERT_TRUE(StoreUserDefFormat(dir_.string(), def));
  ScriptedDialogs ui;
  ui.answer = {QPath("out"), 3};
  ASSERT_TRUE(ExportJobToFile(English(), dir_.string(), {kSample}, ui.Seam()));
  const FileDialogRequest& r = ui.requests.at(0);
  EXPECT_EQ(r.Title, QStringLiteral("Export"));
  EXPECT_EQ(r.Filters.back(), QStringLiteral("Mine(User's) (*.*)"));
  EXPECT_FALSE(r.AddExtension);
  EXPECT_EQ(Get("out"), "2000.000,1000.000,A1,A1,ROAD\r\n");
}

TEST_F(ExchangeUi, ExportCancelledWritesNothing) {
  ScriptedDialogs ui;
  EXPECT_FALSE(ExportJobToFile(Chinese(), dir_.string(), {kSample}, ui.Seam()));
  EXPECT_TRUE(fs::is_empty(dir_));
  EXPECT_TRUE(ui.errors.isEmpty());
}

TEST_F(ExchangeUi, ExportThatCannotWriteSaysSoAndKeepsTheOldFile) {
  // A folder in the file's place: the new file cannot replace it.
  fs::create_directories(Path("old.pts") + "/inside");
  ScriptedDialogs ui;
  ui.answer = {QPath("old.pts"), 0};
  EXPECT_FALSE(ExportJobToFile(Chinese(), dir_.string(), {kSample}, ui.Seam()));
  EXPECT_EQ(ui.errors, QStringList{"Cannot create file " + QPath("old.pts")});
  EXPECT_TRUE(fs::is_directory(Path("old.pts") + "/inside"));
  ui.answer = {QPath("missing/new.pts"), 0};
  EXPECT_FALSE(ExportJobToFile(Chinese(), dir_.string(), {kSample}, ui.Seam()));
  EXPECT_EQ(ui.errors.size(), 2);
  EXPECT_FALSE(fs::exists(Path("missing")));
}

TEST_F(ExchangeUi, ImportGivesTheNewJobAndItsStatus) {
  ASSERT_TRUE(WriteFileAtomically(Path("in.pts"), "A1,2000.000,1000.000,50.000,ROAD\r\nB\r\n"));
  ScriptedDialogs ui;
  ui.answer = {QPath("in.pts"), 0};
  std::optional<ImportedJob> job = ImportJobFromFile(Chinese(), ui.Seam());
  ASSERT_TRUE(job);
  EXPECT_EQ(job->Lines, (std::vector<JobLine>{kSample, MakeJobLine("B", "", "0", "0", "0")}));
  EXPECT_EQ(job->StatusText, QStringLiteral("点号总数:2"));
  const FileDialogRequest& r = ui.requests.at(0);
  EXPECT_EQ(r.Title, QStringLiteral("导入"));
  EXPECT_FALSE(r.Save);
  EXPECT_EQ(r.Filters.size(), 5);
  EXPECT_TRUE(ui.warnings.isEmpty());
}

TEST_F(ExchangeUi, FailedImportShowsItsMessagesAndGivesNoJob) {
  ASSERT_TRUE(WriteFileAtomically(Path("bad.dat"), "1\r\nA1\r\nROAD\r\n1\r\n2\r\n3\r\ne"));
  ASSERT_TRUE(WriteFileAtomically(Path("sv.dat"), "1,A,,1,2,3\r\nno comma here\r\n"));
  ScriptedDialogs ui;
  ui.answer = {QPath("bad.dat"), 1};
  EXPECT_FALSE(ImportJobFromFile(Chinese(), ui.Seam()));
  EXPECT_EQ(ui.warnings, QStringList{QStringLiteral("警告: 数据格式不符，无法导入！")});
  EXPECT_TRUE(ui.errors.isEmpty());

  ui.warnings.clear();
  ui.answer = {QPath("sv.dat"), 2};
  EXPECT_FALSE(ImportJobFromFile(Chinese(), ui.Seam()));
  EXPECT_EQ(ui.warnings, QStringList{QStringLiteral("警告: 导入错误！")});
  EXPECT_EQ(ui.errors, QStringList{"Line 2 has no comma before its point name"});

  ui.warnings.clear();
  ui.errors.clear();
  ui.answer = {QPath("none.TXT"), 1};
  EXPECT_FALSE(ImportJobFromFile(English(), ui.Seam()));
  EXPECT_EQ(ui.warnings, QStringList{QStringLiteral("Warnning: Importing Error！")});
  EXPECT_EQ(ui.errors, QStringList{"Cannot open file " + QPath("none.TXT")});

  ui.warnings.clear();
  ui.errors.clear();
  ui.answer = {};
  EXPECT_FALSE(ImportJobFromFile(English(), ui.Seam()));
  EXPECT_TRUE(ui.warnings.isEmpty());
  EXPECT_TRUE(ui.errors.isEmpty());
}

class UserFormatDialogTest : public ExchangeUi {};

TEST_F(UserFormatDialogTest, ShowsTheEditionsDefaultsWithoutAStoredLayout) {
  UserFormatDialog chinese(Chinese(), dir_.string());
  EXPECT_EQ(chinese.windowTitle(), QStringLiteral("自定义数据格式"));
  EXPECT_EQ(chinese.nameEdit->text(), QStringLiteral("自定义1"));
  EXPECT_EQ(chinese.extensionEdit->text(), QStringLiteral("dat"));
  EXPECT_FALSE(chinese.uncutCoordinatesBox->isChecked());
  EXPECT_EQ(chinese.fieldList5->itemText(0), QStringLiteral("点号"));
  EXPECT_EQ(chinese.fieldList5->count(), 5);
  EXPECT_EQ(chinese.Definition(), DialogDefaultUserDefFormat(Chinese()));

  UserFormatDialog english(English(), dir_.string());
  EXPECT_EQ(english.windowTitle(), QStringLiteral("Define export format"));
  EXPECT_EQ(english.nameEdit->text(), QStringLiteral("Format defined by user"));
  EXPECT_EQ(english.fieldList1->itemText(4), QStringLiteral("Code"));
  EXPECT_EQ(english.nameEdit->maxLength(), 30);
  EXPECT_EQ(english.extensionEdit->maxLength(), 3);
}

TEST_F(UserFormatDialogTest, OkStoresWhatTheControlsHoldBesideThePortSettings) {
  const std::string port = "[ComPort1]\r\nPort=/dev/ttyUSB0\r\nBaudRate=1200\r\n";
  ASSERT_TRUE(WriteFileAtomically(CommparaPath(dir_.string()), port));
  UserFormatDialog form(Chinese(), dir_.string());
  form.nameEdit->setText(QStringLiteral("南方"));
  form.extensionEdit->setText(QStringLiteral("csv"));
  form.uncutCoordinatesBox->setChecked(true);
  form.fieldList1->setCurrentIndex(3);
  form.fieldList4->setCurrentIndex(0);
  form.okButton->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  std::string text;
  ASSERT_TRUE(ReadFileBytes(CommparaPath(dir_.string()), &text));
  EXPECT_EQ(text, port + "\r\n[UserDefFormat1]\r\nDefName=" + Utf8ToGbk("南方") +
                      "\r\nDefFileExt=csv\r\nDefOrderWord=312041\r\n");

  // Opened again, it shows what was stored; Cancel stores nothing.
  UserFormatDialog again(Chinese(), dir_.string());
  EXPECT_EQ(again.nameEdit->text(), QStringLiteral("南方"));
  EXPECT_EQ(again.fieldList1->currentIndex(), 3);
  EXPECT_TRUE(again.uncutCoordinatesBox->isChecked());
  again.nameEdit->setText(QStringLiteral("other"));
  again.cancelButton->click();
  EXPECT_EQ(again.result(), QDialog::Rejected);
  std::string after;
  ASSERT_TRUE(ReadFileBytes(CommparaPath(dir_.string()), &after));
  EXPECT_EQ(after, text);
}

// Types each character as a key press with its text, the way the keyboard and input methods do.
void Type(QLineEdit* edit, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(edit, &press);
  }
}

TEST_F(UserFormatDialogTest, FieldLimitsCountTheBytesCommparaHolds) {
  UserFormatDialog form(Chinese(), dir_.string());
  // 3 bytes for the extension: one Chinese character (2 bytes) fits, a second one does not.
  form.extensionEdit->clear();
  Type(form.extensionEdit, QStringLiteral("坐标"));
  EXPECT_EQ(form.extensionEdit->text(), QStringLiteral("坐"));
  form.extensionEdit->clear();
  Type(form.extensionEdit, QStringLiteral("txt1"));
  EXPECT_EQ(form.extensionEdit->text(), QStringLiteral("txt"));
  // 30 bytes for the name: fifteen Chinese characters.
  form.nameEdit->clear();
  Type(form.nameEdit, QString(16, QChar(0x6D4B)));  // 测
  EXPECT_EQ(form.nameEdit->text(), QString(15, QChar(0x6D4B)));

  // What was stored reads back whole: no character is cut in two.
  form.extensionEdit->clear();
  Type(form.extensionEdit, QStringLiteral("坐标"));
  form.okButton->click();
  UserFormat stored;
  ASSERT_TRUE(LoadUserDefFormat(dir_.string(), &stored));
  EXPECT_EQ(stored.DefFileExt, Utf8ToGbk("坐"));
  std::string name;
  for (int i = 0; i < 15; ++i) name += "测";
  EXPECT_EQ(stored.DefName, Utf8ToGbk(name));
}

TEST_F(UserFormatDialogTest, FailedStoreShowsTheErrorAndStaysOpen) {
  const std::string missing = Path("no-such-folder");
  UserFormatDialog form(English(), missing);
  QStringList errors;
  form.ShowErrorBox = [&errors](const QString& m) { errors << m; };
  form.show();
  form.okButton->click();
  EXPECT_EQ(errors, QStringList{QString::fromStdString("Cannot create file " + missing + "/Commpara")});
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace

// The settings dialogs before a transfer: what each edition applies, stores and keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/port_settings_dialog.h"
#include "fake_ui.h"
#include "qtlink/port_list.h"
#include "support/scratch_dir.h"
#include "text/files.h"

namespace {

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }

struct Folder {
  std::string Commpara() const {
    std::string text;
    EXPECT_TRUE(ReadFileBytes(path + "/Commpara", &text));
    return text;
  }
  std::string path = ScratchDir();
};

// A device path the system does not list, as a pty would be.
const std::string kDevicePath = "/dev/null";

TEST(PortSettingsDialogTest, ChineseAppliesListChangesAtOnceAndStoresOnlyByItsButton) {
  Folder dir;
  ASSERT_TRUE(WriteFileAtomically(dir.path + "/Commpara",
                                  "[UserDefFormat1]\r\nDefName=x\r\n\r\n[ComPort1]\r\nPort=" +
                                      kDevicePath + "\r\nBaudRate=38400\r\n"));
  PortSettings port = DefaultPortSettings(Chinese(), "");
  FakeUi ui;
  {
    PortSettingsDialog form(Chinese(), &port, TransferDirection::Download, nullptr, dir.path, ui);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("通讯设置"));
    EXPECT_EQ(SelectedPort(form.portList()), kDevicePath);  // a device path is kept and shown
    EXPECT_EQ(form.baudList()->currentText(), "9600");      // 38400 is not in the list ...
    EXPECT_EQ(port.BaudRate, 38400);                        // ... but stays the port's speed
    EXPECT_EQ(form.unitGroup(), nullptr);
    form.baudList()->setCurrentIndex(0);  // 600
    EXPECT_EQ(port.BaudRate, 600);
    EXPECT_EQ(port.Port, kDevicePath);
    form.reject();  // the close box: the change stays, nothing is stored
  }
  EXPECT_NE(dir.Commpara().find("BaudRate=38400"), std::string::npos);
  {
    PortSettingsDialog form(Chinese(), &port, TransferDirection::Download, nullptr, dir.path, ui);
    form.baudList()->setCurrentIndex(1);
    form.storeButton()->click();
  }
  EXPECT_EQ(dir.Commpara(),
            "[UserDefFormat1]\r\nDefName=x\r\n\r\n[ComPort1]\r\nPort=" + kDevicePath +
                "\r\nBaudRate=1200\r\nStopBits=1\r\nDataBits=8\r\nParity=None\r\n"
                "FlowControl=None\r\n");
}

TEST(PortSettingsDialogTest, ChineseFirstStartShowsTheEditionSpeedAndNoInventedPort) {
  Folder dir;
  PortSettings port = DefaultPortSettings(Chinese(), "");
  FakeUi ui;
  PortSettingsDialog form(Chinese(), &port, TransferDirection::Download, nullptr, dir.path, ui);
  EXPECT_EQ(form.baudList()->currentText(), "1200");
  form.baudList()->setCurrentIndex(4);
  EXPECT_EQ(port.Port, "");  // no port selected: the change never names one
  EXPECT_EQ(port.BaudRate, 9600);
}

TEST(PortSettingsDialogTest, EnglishAppliesPortSpeedAndUnitOnlyByOk) {
  Folder dir;
  ASSERT_TRUE(WriteFileAtomically(dir.path + "/Commpara",
                                  "[ComPort1]\r\nPort=" + kDevicePath + "\r\nBaudRate=4800\r\n"));
  PortSettings port = DefaultPortSettings(English(), "");
  CoordUnit unit = CoordUnit::Metre;
  FakeUi ui;
  {
    PortSettingsDialog form(English(), &port, TransferDirection::Upload, &unit, dir.path, ui);
    EXPECT_EQ(form.unitGroup()->title(), "Convert coord.unit from");
    EXPECT_TRUE(form.metreButton()->isChecked());
    form.baudList()->setCurrentIndex(5);
    form.feetButton()->setChecked(true);
    form.reject();  // the close box changes nothing
  }
  EXPECT_EQ(port.BaudRate, 4800);
  EXPECT_EQ(unit, CoordUnit::Metre);
  {
    PortSettingsDialog form(English(), &port, TransferDirection::Download, &unit, dir.path, ui);
    EXPECT_EQ(form.unitGroup()->title(), "Convert coord.unit to");
    form.baudList()->setCurrentIndex(5);
    form.feetButton()->setChecked(true);
    form.okButton()->click();
  }
  EXPECT_EQ(port.BaudRate, 19200);
  EXPECT_EQ(unit, CoordUnit::Feet);
  EXPECT_NE(dir.Commpara().find("BaudRate=19200"), std::string::npos);
  EXPECT_EQ(dir.Commpara().find("Feet"), std::string::npos);  // the unit lives in memory only
  PortSettingsDialog again(English(), &port, TransferDirection::Download, &unit, dir.path, ui);
  EXPECT_TRUE(again.feetButton()->isChecked());
}

TEST(PortSetup, EarlyEnglishStoresWhicheverButtonIsPressed) {
  Folder dir;
  PortSettings port = DefaultPortSettings(EditionProfileFor(EditionId::EarlyEnglish), kDevicePath);
  FakeUi ui;
  ui.dialogs.push_back([](QDialog& d) {
    auto& setup = static_cast<PortSetupDialog&>(d);
    EXPECT_EQ(setup.windowTitle(), "Setup");
    EXPECT_TRUE(setup.baudList()->isEnabled());
    EXPECT_FALSE(setup.dataBitsList()->isEnabled());
    EXPECT_FALSE(setup.flowList()->isEnabled());
    EXPECT_EQ(setup.parityList()->currentText(), "None");
    setup.baudList()->setCurrentText("2400");
    setup.cancelButton()->click();  // the choice is dropped, the settings stored
    return 0;
  });
  // Cancel starts no transfer.
  EXPECT_FALSE(
      RunPortSetup(EditionProfileFor(EditionId::EarlyEnglish), &port, dir.path, ui, nullptr));
  EXPECT_EQ(port.BaudRate, 1200);
  EXPECT_NE(dir.Commpara().find("BaudRate=1200"), std::string::npos);
  ui.dialogs.push_back([](QDialog& d) {
    auto& setup = static_cast<PortSetupDialog&>(d);
    setup.baudList()->setCurrentText("2400");
    setup.okButton()->click();
    return 1;
  });
  EXPECT_TRUE(
      RunPortSetup(EditionProfileFor(EditionId::EarlyEnglish), &port, dir.path, ui, nullptr));
  EXPECT_EQ(port.BaudRate, 2400);
  EXPECT_NE(dir.Commpara().find("BaudRate=2400"), std::string::npos);
  EXPECT_EQ(ui.Count(FakeUi::Kind::Dialog), 2);
  EXPECT_EQ(ui.Count(FakeUi::Kind::Error), 0);
}

TEST(PortSettingsDialogTest, SettingsFileThatCannotBeWrittenIsReported) {
  Folder dir;
  PortSettings port = DefaultPortSettings(Chinese(), kDevicePath);
  FakeUi ui;
  PortSettingsDialog form(Chinese(), &port, TransferDirection::Download, nullptr,
                          dir.path + "/missing", ui);
  form.storeButton()->click();
  ASSERT_EQ(ui.Count(FakeUi::Kind::Error), 1);
  EXPECT_EQ(ui.Last().text,
            QString::fromStdString("Cannot create file " + dir.path + "/missing/Commpara."));
}

}  // namespace

// ---- the port list: what the system knows, adapters coming and going, typed paths ----

namespace {

class FakePorts : public PortSource {
 public:
  QVector<SystemPort> ports;
  QVector<SystemPort> Ports() override { return ports; }
};

// Runs the event loop until `done` holds or `ms` have passed (the list is polled every second).
bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QTest::qWait(20);
  }
  return true;
}

QStringList Entries(const QComboBox* list) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
  return entries;
}

const SystemPort kBuiltIn{"ttyS0", "Built-in serial port", "", ""};
const SystemPort kAdapter{"ttyUSB0", "USB-Serial Controller", "Prolific", "A1B2"};

// A scratch settings folder and a system that has only the built-in port, for one edition.
struct PortListRig {
  const EditionProfile& profile;
  Folder dir;
  FakePorts source;
  PortSettings port;
  CoordUnit unit = CoordUnit::Metre;
  FakeUi ui;

  explicit PortListRig(const EditionProfile& p)
      : profile(p), port(DefaultPortSettings(p, "ttyS0")) {
    source.ports = {kBuiltIn};
  }
  PortSettingsDialog Settings() {
    return PortSettingsDialog(profile, &port, TransferDirection::Download, &unit, dir.path, ui,
                              nullptr, &source);
  }
};

}  // namespace

TEST(PortList, FollowsAnAdapterPluggedInAndPulledOutWhileTheDialogIsOpen) {
  PortListRig rig(English());
  FakePorts& source = rig.source;
  PortSettingsDialog form = rig.Settings();
  QComboBox* list = form.portList();
  EXPECT_EQ(Entries(list), QStringList({"ttyS0 - Built-in serial port"}));
  EXPECT_EQ(SelectedPort(list), "ttyS0");

  source.ports.push_back(kAdapter);  // plugged in
  ASSERT_TRUE(WaitFor([&] { return list->count() == 2; }));
  EXPECT_EQ(Entries(list), QStringList({"ttyS0 - Built-in serial port",
                                        "ttyUSB0 - USB-Serial Controller (Prolific, A1B2)"}));
  EXPECT_EQ(SelectedPort(list), "ttyS0");  // the choice stays

  list->setCurrentIndex(1);
  source.ports.removeLast();  // pulled out while chosen: it stays, marked as missing
  ASSERT_TRUE(WaitFor([&] { return list->itemText(1) == "ttyUSB0 (missing)"; }));
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(SelectedPort(list), "ttyUSB0");

  source.ports.push_back(kAdapter);  // back again
  ASSERT_TRUE(WaitFor([&] { return list->itemText(1).startsWith("ttyUSB0 - "); }));
  EXPECT_EQ(SelectedPort(list), "ttyUSB0");
  form.okButton()->click();
  EXPECT_EQ(rig.port.Port, "ttyUSB0");
}

// A stored port the system does not report stays a choice, marked in the edition's words.
TEST(PortList, StoredPortThatIsMissingIsKeptAndMarked) {
  const struct {
    const EditionProfile* profile;
    const char* entry;
  } cases[] = {{&Chinese(), "ttyUSB3（未连接）"}, {&English(), "ttyUSB3 (missing)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile->DirName);
    PortListRig rig(*c.profile);
    ASSERT_TRUE(WriteFileAtomically(rig.dir.path + "/Commpara", "[ComPort1]\r\nPort=ttyUSB3\r\n"));
    PortSettingsDialog form = rig.Settings();
    EXPECT_EQ(Entries(form.portList()),
              QStringList({"ttyS0 - Built-in serial port", QString::fromUtf8(c.entry)}));
    EXPECT_EQ(SelectedPort(form.portList()), "ttyUSB3");
  }
}

// A device path shown as missing (a simulator not started yet) is looked at again: once it is
// there, it is shown as the port it is, still chosen.
TEST(PortList, DevicePathShownAsMissingIsShownOnceItAppears) {
  PortListRig rig(English());
  const std::string later = rig.dir.path + "/pty-later";
  ASSERT_TRUE(
      WriteFileAtomically(rig.dir.path + "/Commpara", "[ComPort1]\r\nPort=" + later + "\r\n"));
  PortSettingsDialog form = rig.Settings();
  QComboBox* list = form.portList();
  EXPECT_EQ(Entries(list), QStringList({"ttyS0 - Built-in serial port",
                                        QString::fromStdString(later + " (missing)")}));
  ASSERT_TRUE(WriteFileAtomically(later, ""));
  ASSERT_TRUE(WaitFor([&] { return list->itemText(1) == QString::fromStdString(later); }));
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(SelectedPort(list), later);
  ASSERT_TRUE(QFile::remove(QString::fromStdString(later)));
  ASSERT_TRUE(WaitFor([&] { return list->itemText(1).endsWith(" (missing)"); }));
  EXPECT_EQ(SelectedPort(list), later);
}

// A device path typed into the list is the port: at once in the Chinese edition, by OK in the
// English edition, and stored in Commpara either way.
TEST(PortList, TypedDevicePathIsThePort) {
  for (const EditionProfile* p : {&Chinese(), &English()}) {
    SCOPED_TRACE(p->DirName);
    PortListRig rig(*p);
    PortSettingsDialog form = rig.Settings();
    EXPECT_TRUE(form.portList()->isEditable());
    form.portList()->setEditText("/dev/pts/5");
    EXPECT_EQ(SelectedPort(form.portList()), "/dev/pts/5");
    (form.storeButton() ? form.storeButton() : form.okButton())->click();
    EXPECT_EQ(rig.port.Port, "/dev/pts/5");
    EXPECT_NE(rig.dir.Commpara().find("Port=/dev/pts/5\r\n"), std::string::npos);
  }
}

// The list is filled anew while the user is typing a path into it: what is typed so far is no port
// to list ("/dev/ttyU (missing)"), and the text, the cursor and the selection stay as they were,
// so the next key lands where the user put it.
TEST(PortList, RefreshWhileTypingKeepsTheTextCursorAndSelection) {
  struct Case {
    const char* label;
    const char* typed;
    int selectionStart, selectionLength;  // a length of 0: only the cursor, at selectionStart
    bool backwards;                       // selected from its end towards its start
    const char* afterKey;                 // the text once "x" is typed
  };
  const Case cases[] = {
      {"cursor inside", "/dev/ttyU", 5, 0, false, "/dev/xttyU"},
      {"cursor at the end", "/dev/pts/", 9, 0, false, "/dev/pts/x"},
      {"a path with a space", "/tmp/my port", 7, 0, false, "/tmp/myx port"},
      {"selection", "/dev/ttyUSB", 5, 3, false, "/dev/xUSB"},
      {"selection made backwards", "/dev/ttyUSB", 5, 3, true, "/dev/xUSB"},
  };
  // The early English edition's Setup dialog has the same list.
  for (const EditionProfile* p :
       {&Chinese(), &English(), &EditionProfileFor(EditionId::EarlyEnglish)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(p->DirName) + ": " + c.label);
      PortListRig rig(*p);
      FakePorts& source = rig.source;
      std::unique_ptr<QDialog> dialog;
      QComboBox* list = nullptr;
      if (p->SettingsDialog == SettingsDialogKind::PortComponentSetup) {
        auto setup = std::make_unique<PortSetupDialog>(*p, &rig.port, nullptr, &source);
        list = setup->portList();
        dialog = std::move(setup);
      } else {
        std::unique_ptr<PortSettingsDialog> settings(new PortSettingsDialog(rig.Settings()));
        list = settings->portList();
        dialog = std::move(settings);
      }
      QDialog& form = *dialog;
      QLineEdit* edit = list->lineEdit();
      list->setEditText(QString::fromUtf8(c.typed));
      if (c.selectionLength == 0)
        edit->setCursorPosition(c.selectionStart);
      else if (c.backwards)
        edit->setSelection(c.selectionStart + c.selectionLength, -c.selectionLength);
      else
        edit->setSelection(c.selectionStart, c.selectionLength);
      const int cursor = edit->cursorPosition();

      source.ports.push_back(kAdapter);  // plugged in while the user types
      ASSERT_TRUE(WaitFor([&] { return list->findData(QStringLiteral("ttyUSB0")) >= 0; }));
      EXPECT_EQ(Entries(list), QStringList({"ttyS0 - Built-in serial port",
                                            "ttyUSB0 - USB-Serial Controller (Prolific, A1B2)"}));
      EXPECT_EQ(list->currentText(), QString::fromUtf8(c.typed));
      EXPECT_EQ(edit->cursorPosition(), cursor);
      EXPECT_EQ(edit->selectedText(),
                QString::fromUtf8(c.typed).mid(c.selectionStart, c.selectionLength));
      EXPECT_EQ(SelectedPort(list), c.typed);

      QTest::keyClick(edit, Qt::Key_X);
      EXPECT_EQ(list->currentText(), QString::fromUtf8(c.afterKey));
      // With VELTRAN_SCREENSHOT_DIR set, the dialog as the user sees it then.
      const QString shots = qEnvironmentVariable("VELTRAN_SCREENSHOT_DIR");
      if (!shots.isEmpty() && &c == &cases[0])
        form.grab().save(shots + "/port-list-typing-" + QString::fromUtf8(p->DirName) + ".png");
    }
  }
}

// veltran --port PATH: the dialog shows that port chosen and leaves the user's Commpara alone.
TEST(PortList, SessionPortIsChosenAndNeverStored) {
  Folder dir;
  const std::string stored = "[ComPort1]\r\nPort=ttyS0\r\nBaudRate=1200\r\n";
  ASSERT_TRUE(WriteFileAtomically(dir.path + "/Commpara", stored));
  FakePorts source;
  source.ports = {kBuiltIn};
  SetSessionPort(kDevicePath);
  PortSettings port = DefaultPortSettings(Chinese(), "ttyS0");
  FakeUi ui;
  {
    PortSettingsDialog form(Chinese(), &port, TransferDirection::Download, nullptr, dir.path, ui,
                            nullptr, &source);
    EXPECT_EQ(SelectedPort(form.portList()), kDevicePath);
    form.baudList()->setCurrentIndex(4);
    form.storeButton()->click();
  }
  SetSessionPort("");
  EXPECT_EQ(port.Port, kDevicePath);
  EXPECT_EQ(port.BaudRate, 9600);
  EXPECT_EQ(dir.Commpara(), stored);
}

// TransferDialog offscreen against veltran-sim on a pty pair: the dialog runs a whole download and
// a whole upload on its event loop, and ends the way each edition ends without a port.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "app/port_settings_dialog.h"
#include "app/transfer_dialog.h"
#include "fake_ui.h"
#include "job/job_line.h"
#include "link/transfer_log.h"
#include "qtlink/port_list.h"
#include "rawconv/raw_records.h"
#include "support/pty_line.h"
#include "support/scratch_dir.h"
#include "support/sim_process.h"
#include "text/files.h"

namespace {

std::string TrimmedLine(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Confirms the settings dialog as the user would, with the OK button of its edition.
int ConfirmSettings(QDialog& dialog) {
  QTimer::singleShot(0, &dialog, [&dialog] {
    for (const char* name : {"storeButton", "okButton"})
      if (auto* b = dialog.findChild<QPushButton*>(name)) {
        b->click();
        return;
      }
  });
  return dialog.exec();
}

TransferRequest Request(TransferDirection direction, const std::string& dir,
                        std::vector<std::string>* lines, RawUnitState* raw) {
  TransferRequest r;
  r.Direction = direction;
  r.Lines = lines;
  r.RawUnits = raw;
  r.CommparaDir = dir;
  r.ClosingPauseMs = 0;
  r.MessagePauseMs = 0;
  return r;
}

// The messages the transfer showed: warning boxes and error boxes.
int Messages(const FakeUi& ui) {
  return ui.Count(FakeUi::Kind::Ask) + ui.Count(FakeUi::Kind::Error);
}

// When the log noted the first event that begins with `event`, in milliseconds of its clock;
// -1 when it has none.
long long LoggedAtMs(const TransferDialog& dialog, const std::string& event) {
  for (const std::string& line : dialog.Log().Lines())
    if (line.compare(12, event.size(), event) == 0)
      return std::stoll(line.substr(0, 5)) * 1000 + std::stoll(line.substr(6, 3));
  return -1;
}

// The settings are confirmed, the port is open and the dialogue has begun.
bool DialogueBegun(const TransferDialog& dialog) {
  return dialog.Log().EventCount(TransferEvent::Kind::Started) > 0;
}

// Runs `then` on the dialog's event loop as soon as `ready` holds. A test that has gone wrong gets
// it after 20 s all the same, so that its dialog ends and its checks say what did not happen.
void WhenReady(QDialog& dialog, std::function<bool()> ready, std::function<void()> then) {
  auto* poll = new QTimer(&dialog);
  const QDeadlineTimer bound(20000);
  QObject::connect(poll, &QTimer::timeout, &dialog, [=] {
    if (!ready() && !bound.hasExpired()) return;
    poll->stop();
    then();
  });
  poll->start(5);
}

void PointCommparaAt(const std::string& dir, const std::string& port) {
  ASSERT_TRUE(WriteFileAtomically(dir + "/Commpara", "[ComPort1]\r\nPort=" + port + "\r\n"));
}

// What a dialog on a pty instrument needs: a scratch Commpara naming the pty, the job's lines,
// the raw units, and the settings dialog confirmed.
struct PtyRig {
  explicit PtyRig(std::vector<std::string> job = {}) : lines(std::move(job)) {
    PointCommparaAt(dir, line.Path());
    ui.dialogs.push_back(ConfirmSettings);
  }
  TransferRequest RequestFor(TransferDirection direction) {
    return Request(direction, dir, &lines, &raw);
  }

  const std::string dir = ScratchDir();
  PtyLine line;
  std::vector<std::string> lines;
  RawUnitState raw;
  FakeUi ui;
};

TEST(TransferDialogRun, DownloadsFromTheInstrumentIntoTheJobsLines) {
  const std::string dir = ScratchDir();
  Sim sim(dir, {"send", "--job", Fixture("points.BDT"), "--stall", "120@2"});
  PointCommparaAt(dir, sim.Path());
  std::vector<std::string> lines;
  RawUnitState raw;
  FakeUi ui;
  ui.dialogs.push_back(ConfirmSettings);
  TransferRequest request = Request(TransferDirection::Download, dir, &lines, &raw);
  request.InitialKind = DocumentKind::ObservationListing;
  TransferDialog dialog(EditionProfileFor(EditionId::Chinese), request, ui);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("数据传输"));
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
  dialog.exec();
  EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
  EXPECT_EQ(dialog.Result().End, TransferEnd::InstrumentEnded);
  EXPECT_EQ(dialog.Result().Kind, DocumentKind::CoordinateJob);
  EXPECT_EQ(dialog.Result().RecordCount, 4);
  EXPECT_EQ(dialog.counterLabel()->text(), "4");
  EXPECT_EQ(dialog.statusLabel()->text(), QString::fromUtf8("数据转输终止!"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], MakeJobLine("P1", "", "100.000", "200.000", "10.000"));
  EXPECT_EQ(lines[3], MakeJobLine("STN-1", "TRAV", "9999999.999", "-999999.999", "0.001"));
  EXPECT_EQ(ui.Count(FakeUi::Kind::Dialog), 1);
  EXPECT_EQ(Messages(ui), 0);
  EXPECT_FALSE(ProcessHolds(sim.Path()));
}

TEST(TransferDialogRun, UploadsTheJobInFeetAsTheEnglishDialogChose) {
  const std::string dir = ScratchDir();
  const std::string got = dir + "/got.BDT";
  Sim sim(dir, {"--edition", "english", "receive", "--out", got, "--ask", "alternate"});
  PointCommparaAt(dir, sim.Path());
  std::vector<std::string> lines = {MakeJobLine("f1", "", "328.08", "656.17", "32.81"),
                                    MakeJobLine("f2", "k", "3.2808", "0", "-3.2808")};
  RawUnitState raw;
  FakeUi ui;
  CoordUnit unit = CoordUnit::Metre;
  TransferRequest request = Request(TransferDirection::Upload, dir, &lines, &raw);
  request.Unit = &unit;
  ui.dialogs.push_back([](QDialog& d) {
    static_cast<PortSettingsDialog&>(d).feetButton()->setChecked(true);
    return ConfirmSettings(d);
  });
  const std::optional<TransferOutcome> run =
      TransferDialog::RunTransfer(EditionProfileFor(EditionId::English), request, ui, nullptr);
  EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
  ASSERT_TRUE(run);
  const TransferResult& result = run->Result;
  EXPECT_EQ(run->Summary, "Upload complete: 2 records sent.");
  EXPECT_EQ(unit, CoordUnit::Feet);
  EXPECT_EQ(result.End, TransferEnd::AllSent);
  EXPECT_EQ(result.RecordCount, 2);
  EXPECT_EQ(result.Kind, DocumentKind::CoordinateJob);
  ASSERT_EQ(ui.Count(FakeUi::Kind::Progress), 1);
  EXPECT_EQ(ui.Of(FakeUi::Kind::Progress)[0].caption, "TransferDialog");
  std::string text;
  ASSERT_TRUE(ReadFileBytes(got, &text));
  // Binary form first (capitals), text form second (as the job holds it), both in metres.
  EXPECT_EQ(text, JoinLinesCrLf({MakeJobLine("F1", "", "99.999", "200.001", "10.000"),
                                 MakeJobLine("f2", "k", "1.000", "0.000", "-1.000")}));
}

TEST(TransferDialogRun, PortThatCannotBeOpenedEndsAsEachEditionSays) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    SCOPED_TRACE(p->DirName);
    const std::string dir = ScratchDir();
    PointCommparaAt(dir, dir + "/no-such-port");
    std::vector<std::string> lines;
    RawUnitState raw;
    FakeUi ui;
    ui.dialogs.push_back(ConfirmSettings);
    TransferRequest request = Request(TransferDirection::Download, dir, &lines, &raw);
    const std::optional<TransferOutcome> run =
        TransferDialog::RunTransfer(*p, request, ui, nullptr);
    ASSERT_TRUE(run);
    const TransferResult& result = run->Result;
    EXPECT_EQ(result.End, TransferEnd::PortNotOpened);
    EXPECT_EQ(run->Summary, p->Id == EditionId::Chinese
                                ? "未传输：串口无法打开。"
                                : "Nothing transferred: the port did not open.");
    EXPECT_EQ(result.Kind, DocumentKind::CoordinateJob);
    EXPECT_TRUE(lines.empty());
    // Every edition names the port and the system's reason; the Chinese edition below its own
    // warning, the English edition in a warning box, the early English edition in its error box.
    const std::string port = dir + "/no-such-port";
    ASSERT_EQ(Messages(ui), 1);
    switch (p->PortOpenFailure) {
      case PortOpenFailureKind::WarningBox:
        ASSERT_EQ(ui.Count(FakeUi::Kind::Ask), 1);
        EXPECT_EQ(ui.Of(FakeUi::Kind::Ask)[0].caption, QString::fromUtf8("警告"));
        EXPECT_EQ(ui.Of(FakeUi::Kind::Ask)[0].text.toStdString(),
                  "无法打开串口！程序无法正常运行！\n无法打开串口 " + port +
                      "：No such file or directory");
        EXPECT_EQ(ui.Of(FakeUi::Kind::Ask)[0].icon, UiServices::Icon::Warning);
        break;
      case PortOpenFailureKind::Nothing:
        ASSERT_EQ(ui.Count(FakeUi::Kind::Ask), 1);
        EXPECT_EQ(ui.Of(FakeUi::Kind::Ask)[0].caption, "Warnning");
        EXPECT_EQ(ui.Of(FakeUi::Kind::Ask)[0].text.toStdString(),
                  "Cannot open the serial port " + port + ": No such file or directory");
        EXPECT_EQ(ui.Of(FakeUi::Kind::Ask)[0].icon, UiServices::Icon::Warning);
        break;
      case PortOpenFailureKind::ComponentErrorText:
        ASSERT_EQ(ui.Count(FakeUi::Kind::Error), 1);
        EXPECT_EQ(ui.Of(FakeUi::Kind::Error)[0].text.toStdString(),
                  "Cannot open the serial port " + port + ": No such file or directory.");
        break;
    }
  }
}

TEST(TransferDialogRun, CancelWhileWaitingForTheInstrumentClosesTheDialog) {
  const std::string dir = ScratchDir();
  Sim sim(dir, {"receive", "--out", dir + "/none.BDT"});  // says nothing while a download waits
  PointCommparaAt(dir, sim.Path());
  std::vector<std::string> lines;
  RawUnitState raw;
  FakeUi ui;
  ui.dialogs.push_back(ConfirmSettings);
  TransferRequest request = Request(TransferDirection::Download, dir, &lines, &raw);
  TransferDialog dialog(EditionProfileFor(EditionId::EarlyEnglish), request, ui);
  WhenReady(
      dialog, [&] { return DialogueBegun(dialog); }, [&] { dialog.cancelButton()->click(); });
  dialog.exec();
  EXPECT_EQ(dialog.Result().End, TransferEnd::Cancelled);
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(ProcessHolds(sim.Path()));
}

// ---- an instrument the test plays byte by byte on a pty ----

// Points as the instrument holds them: P1 and P2 (names in its code), coordinates packed.
const std::string kP1 = BinaryPoint("1A 01", "00 00 10 00 00", "00 00 20 00 00", "00 00 01 00 00");
const std::string kP2 = BinaryPoint("1A 02", "00 00 30 00 00", "00 00 40 00 00", "00 00 02 00 00");

// Cancel must reach an instrument that has stopped sending: at once while the dialog waits for a
// header; while a record has stalled halfway, once the record's read interval (200 ms) has passed
// without a byte. How soon is the engine's to keep, on its clock (DownloadEngine tests); here the
// log, which the engine writes as it goes, shows the stalled record had its interval.
TEST(TransferDialogRun, CancelTellsASilentInstrumentWithTheEndByteWithinTheReadInterval) {
  for (bool inRecord : {false, true}) {
    SCOPED_TRACE(inRecord ? "inside a record" : "waiting for a header");
    PtyRig rig;
    TransferDialog dialog(EditionProfileFor(EditionId::English),
                          rig.RequestFor(TransferDirection::Download), rig.ui);
    std::atomic<bool> stalled{false};
    int endByte = -1;
    std::thread instrument([&] {
      if (inRecord) {
        for (int tries = 0; tries < 100; ++tries) {  // until the dialog has opened the port
          rig.line.Write("\xAA");
          if (rig.line.ReadByte(150) == 0xBB) break;
        }
        rig.line.Write(WithSum(kP1).substr(0, 16));
      }
      stalled = true;
      endByte = rig.line.ReadByte(10000);
    });
    WhenReady(
        dialog, [&] { return stalled && DialogueBegun(dialog); },
        [&] { dialog.cancelButton()->click(); });
    dialog.exec();
    instrument.join();
    EXPECT_EQ(endByte, 0xEE);
    if (inRecord) {
      EXPECT_GE(LoggedAtMs(dialog, "ended") - LoggedAtMs(dialog, "cancel requested"), 150);
    }
    EXPECT_EQ(dialog.Result().End, TransferEnd::Cancelled);
    EXPECT_TRUE(rig.lines.empty());
    EXPECT_EQ(rig.line.Drain(10), "");  // nothing after the end byte
  }
}

// What the status label says when a download ends in a way worth a look.
TEST(TransferDialogRun, EndTextNamesALostRefusedRecordAndRecordsToCheck) {
  struct Case {
    const char* label;
    std::vector<std::string> records;  // as sent, checksum included
    std::vector<int> answers;
    const char* status;
    TransferEnd end;
    std::size_t stored;
  };
  std::string wrongSum = WithSum(kP2);
  wrongSum.back() = char(wrongSum.back() + 1);
  const Case cases[] = {
      {"end byte in place of a refused record",
       {WithSum(kP1), wrongSum},
       {0x00, 0xFF},
       "Transfer ended before a refused record came again.",
       TransferEnd::EndedAfterRefusal,
       1},
      {"a record sent twice",
       {WithSum(kP1), WithSum(kP1), WithSum(kP2)},
       {0x00, 0x00, 0x00},
       "Transfer terminated.\nRecords to check: 2",
       TransferEnd::InstrumentEnded,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PtyRig rig;
    TransferDialog dialog(EditionProfileFor(EditionId::English),
                          rig.RequestFor(TransferDirection::Download), rig.ui);
    std::vector<int> answers;
    std::thread instrument([&] {
      for (const std::string& record : c.records)
        answers.push_back(rig.line.OfferRecord(0xAA, record));
      rig.line.Write("\xEE");
    });
    dialog.exec();
    instrument.join();
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(dialog.statusLabel()->text().toStdString(), c.status);
    EXPECT_EQ(dialog.Result().End, c.end);
    EXPECT_EQ(rig.lines.size(), c.stored);
  }
}

// The poll stops at the first answer; an instrument that never answers leaves the dialog waiting,
// and it says so while Cancel stays available.
TEST(TransferDialogRun, UploadWithoutAnAnswerSaysItWaitsForTheInstrument) {
  PtyRig rig({MakeJobLine("P1", "", "1", "2", "3")});
  TransferRequest request = rig.RequestFor(TransferDirection::Upload);
  request.AnswerNoticeMs = 300;
  TransferDialog dialog(EditionProfileFor(EditionId::English), request, rig.ui);
  const char* const waiting = "Waiting for the instrument to answer...";
  QString shown;
  bool cancelEnabled = false;
  WhenReady(
      dialog, [&] { return dialog.statusLabel()->text() == waiting; },
      [&] {
        shown = dialog.statusLabel()->text();
        cancelEnabled = dialog.cancelButton()->isEnabled();
        dialog.cancelButton()->click();
      });
  dialog.exec();
  EXPECT_EQ(shown.toStdString(), waiting);
  EXPECT_TRUE(cancelEnabled);
  EXPECT_EQ(dialog.Result().End, TransferEnd::Cancelled);
  const std::string sent = rig.line.Drain(100);
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent.substr(0, sent.size() - 1), std::string(sent.size() - 1, '\xAA'));
  EXPECT_EQ(sent.back(), '\xEE');
}

// ---- the transfer log ----

// Details open: the log grows on the screen while the record is refused, resent and stored; the
// dialog stays open at the end, and the log is saved through the save dialog as UTF-8 text. The
// Chinese edition's log is in Chinese.
TEST(TransferDialogLog, DetailsShowTheDialogueAndTheLogIsSavedAfterIt) {
  PtyRig rig;
  TransferDialog dialog(EditionProfileFor(EditionId::Chinese),
                        rig.RequestFor(TransferDirection::Download), rig.ui);
  dialog.detailsButton()->click();
  EXPECT_TRUE(dialog.detailsButton()->isChecked());
  EXPECT_FALSE(dialog.saveLogButton()->isEnabled());  // not while the transfer runs
  std::string wrongSum = WithSum(kP1);
  wrongSum.back() = char(wrongSum.back() + 1);
  std::vector<int> answers;
  QString shownWhileRunning;
  std::thread instrument([&] {
    answers.push_back(rig.line.OfferRecord(0xAA, wrongSum));
    answers.push_back(rig.line.OfferRecord(0xAA, WithSum(kP1)));
    rig.line.Write("\xEE");
  });
  const std::string saved = rig.dir + "/transfer.log";
  rig.ui.files.push_back(QString::fromStdString(saved));
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
    if (shownWhileRunning.isEmpty() &&
        dialog.logView()->toPlainText().contains(QString::fromUtf8("被拒收")))
      shownWhileRunning = dialog.logView()->toPlainText();
    if (!dialog.saveLogButton()->isEnabled()) return;
    poll.stop();
    dialog.saveLogButton()->click();
    dialog.cancelButton()->click();  // Close
  });
  poll.start(10);
  dialog.exec();
  instrument.join();
  EXPECT_EQ(answers, std::vector<int>({0xFF, 0x00}));
  EXPECT_EQ(dialog.cancelButton()->text(), QString::fromUtf8("关 闭"));
  EXPECT_TRUE(shownWhileRunning.contains(QString::fromUtf8("第 1 条记录被拒收（二进制坐标）")));
  ASSERT_EQ(rig.ui.Count(FakeUi::Kind::Save), 1);
  EXPECT_EQ(rig.ui.Of(FakeUi::Kind::Save)[0].request.Title, QString::fromUtf8("保存传输记录"));

  std::string text;
  ASSERT_TRUE(ReadFileBytes(saved, &text));
  EXPECT_EQ(text, dialog.Log().Text());
  EXPECT_EQ(QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed(),
            dialog.logView()->toPlainText().trimmed());
  // The log's own lines, past their times ("    0.123   ").
  std::vector<std::string> events;
  for (const std::string& l : SplitLines(text)) events.push_back(l.substr(12));
  const std::string point = JobLineName(rig.lines.at(0));
  const std::vector<std::string> expected = {
      "下载，串口 " + rig.line.Path() + "，波特率 1200",
      "开始：下载",
      "第 1 条记录被拒收（二进制坐标）：校验和为 " + ToHex(std::string(1, wrongSum.back())) +
          "，数据累加和为 " + ToHex(std::string(1, WithSum(kP1).back())),
      "第 1 条记录重发（二进制坐标）：拒收后全站仪重发了该记录",
      "第 1 条记录已接收（二进制坐标） " + point + "：" + TrimmedLine(rig.lines.at(0)),
      "结束：全站仪发送了结束符，共 1 条记录",
  };
  EXPECT_EQ(events, expected);
}

// Details closed: the dialog closes itself as it always has; the log was kept all the same.
TEST(TransferDialogLog, CancelledUploadEndsItsLogWithTheCancel) {
  PtyRig rig({MakeJobLine("P1", "", "1", "2", "3")});
  TransferDialog dialog(EditionProfileFor(EditionId::English),
                        rig.RequestFor(TransferDirection::Upload), rig.ui);
  WhenReady(
      dialog, [&] { return DialogueBegun(dialog); }, [&] { dialog.cancelButton()->click(); });
  dialog.exec();
  EXPECT_EQ(dialog.Result().End, TransferEnd::Cancelled);
  const std::vector<std::string>& log = dialog.Log().Lines();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[1].substr(12), "started: upload");
  EXPECT_EQ(log[log.size() - 2].substr(12), "cancel requested");
  EXPECT_EQ(log.back().substr(12), "ended: cancelled, 0 records");
  EXPECT_EQ(rig.ui.Count(FakeUi::Kind::Save), 0);
}

// The log of a port that cannot be opened says why, as the message does.
TEST(TransferDialogLog, PortThatCannotBeOpenedIsInTheLogAndTheStatusLine) {
  const std::string dir = ScratchDir();
  PointCommparaAt(dir, dir + "/ttyUSB7");
  std::vector<std::string> lines;
  RawUnitState raw;
  FakeUi ui;
  ui.dialogs.push_back(ConfirmSettings);
  TransferDialog dialog(EditionProfileFor(EditionId::English),
                        Request(TransferDirection::Download, dir, &lines, &raw), ui);
  dialog.exec();
  const std::string why =
      "Cannot open the serial port " + dir + "/ttyUSB7: No such file or directory";
  EXPECT_EQ(dialog.statusLabel()->text().toStdString(), why);
  const std::vector<std::string>& log = dialog.Log().Lines();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[1].substr(12), why);
  EXPECT_EQ(log.back().substr(12), "ended: the port could not be opened, 0 records");
}

// The README's pictures of the dialog with its log shown, one per edition: a download of the
// sample site job with one record refused and resent. Taken only when VELTRAN_SCREENSHOT_DIR names
// the folder they go to (docs/screenshots).
TEST(TransferDialogLog, Screenshots) {
  const char* folder = std::getenv("VELTRAN_SCREENSHOT_DIR");
  if (!folder || !*folder) GTEST_SKIP() << "VELTRAN_SCREENSHOT_DIR is not set";
  for (const EditionProfile* p : AllEditionProfiles()) {
    SCOPED_TRACE(p->DirName);
    const std::string dir = ScratchDir();
    Sim sim(dir, {"--edition", p->DirName, "send", "--job", Fixture("site.BDT"), "--form",
                  "alternate", "--bad-sum", "3"});
    PointCommparaAt(dir, sim.Path());
    std::vector<std::string> lines;
    RawUnitState raw;
    FakeUi ui;
    ui.dialogs.push_back(ConfirmSettings);
    TransferDialog dialog(*p, Request(TransferDirection::Download, dir, &lines, &raw), ui);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
      if (!dialog.detailsButton()->isChecked()) {
        // While it runs, as it shows itself: Details closed.
        if (dialog.counterLabel()->text() == "0") return;
        EXPECT_TRUE(dialog.grab().save(QString::fromStdString(
            std::string(folder) + "/transfer-running-" + p->DirName + ".png")));
        dialog.detailsButton()->click();
      }
      if (!dialog.saveLogButton()->isEnabled()) return;
      poll.stop();
      dialog.logView()->verticalScrollBar()->setValue(0);
      const std::string file = std::string(folder) + "/transfer-log-" + p->DirName + ".png";
      EXPECT_TRUE(dialog.grab().save(QString::fromStdString(file)));
      dialog.cancelButton()->click();
    });
    poll.start(1);
    dialog.exec();
    EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
    EXPECT_EQ(lines.size(), 31u);
  }
  // The settings dialog's port list: an adapter with what the system knows of it, a typed
  // pseudo-terminal and a stored port that is missing.
  for (const EditionProfile* p :
       {&EditionProfileFor(EditionId::Chinese), &EditionProfileFor(EditionId::English)}) {
    class ShownPorts : public PortSource {
     public:
      QVector<SystemPort> Ports() override {
        return {{"ttyS0", "Built-in serial port", "", ""},
                {"ttyUSB0", "USB-Serial Controller", "Prolific", "A1B2"}};
      }
    } ports;
    const std::string dir = ScratchDir();
    PointCommparaAt(dir, "ttyUSB1");
    PortSettings port = DefaultPortSettings(*p, "");
    CoordUnit unit = CoordUnit::Metre;
    FakeUi ui;
    PortSettingsDialog form(*p, &port, TransferDirection::Download, &unit, dir, ui, nullptr,
                            &ports);
    form.show();
    form.portList()->showPopup();
    QWidget* popup = form.portList()->view()->window();
    ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    const QPixmap dialogShot = form.grab();
    const QPixmap popupShot = popup->grab();
    QPixmap both(std::max(dialogShot.width(), popupShot.width()),
                 dialogShot.height() + popupShot.height() + 8);
    both.fill(Qt::white);
    QPainter paint(&both);
    paint.drawPixmap(0, 0, dialogShot);
    paint.drawPixmap(0, dialogShot.height() + 8, popupShot);
    paint.end();
    form.portList()->hidePopup();
    EXPECT_TRUE(both.save(
        QString::fromStdString(std::string(folder) + "/port-settings-" + p->DirName + ".png")));
  }
}

}  // namespace

// Details open on a dialog that stands at the right edge of the screen: the dialog with its log
// stays whole on the screen, however small the screen.
TEST(TransferDialogLog, DetailsOpenKeepTheDialogOnTheScreen) {
  PtyRig rig;
  TransferDialog dialog(EditionProfileFor(EditionId::Chinese),
                        rig.RequestFor(TransferDirection::Download), rig.ui);
  QRect room;
  QRect shown;
  WhenReady(
      dialog, [&] { return DialogueBegun(dialog); },
      [&] {
        room = dialog.screen()->availableGeometry();
        dialog.move(room.right() - dialog.frameGeometry().width() + 1, room.top() + 40);
        dialog.detailsButton()->click();
        QApplication::processEvents();
        shown = dialog.frameGeometry();
        dialog.cancelButton()->click();
        // With the log shown the dialog stays after the end, until Close.
        WhenReady(
            dialog,
            [&] {
              return dialog.Result().End == TransferEnd::Cancelled &&
                     dialog.saveLogButton()->isEnabled();
            },
            [&] { dialog.cancelButton()->click(); });
      });
  dialog.exec();
  ASSERT_FALSE(room.isEmpty());
  EXPECT_TRUE(dialog.logView()->isVisible() || dialog.detailsButton()->isChecked());
  EXPECT_TRUE(room.contains(shown))
      << "screen " << room.width() << "x" << room.height() << ", dialog at " << shown.x() << ","
      << shown.y() << " " << shown.width() << "x" << shown.height();
  EXPECT_GT(shown.width(), 400);  // the log has room to be read
}

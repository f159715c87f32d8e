// The window around a transfer: a Cancel in the settings dialog that leaves the port and the job
// alone, and how the transfer ended kept in sight after its dialog has closed.
#include <cstdlib>
#include <functional>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTimer>

#include "app/transfer_dialog.h"
#include "support/pty_line.h"
#include "support/sim_process.h"
#include "window_fixture.h"

namespace {

std::string SimEdition(EditionId id) {
  switch (id) {
    case EditionId::Chinese: return "chinese";
    case EditionId::English: return "english";
    case EditionId::EarlyEnglish: break;
  }
  return "early-english";
}

// The ways a user says no to the settings dialog.
enum class Refusal { Escape, CancelButton };

std::function<int(QDialog&)> Refuse(Refusal how) {
  return [how](QDialog& dialog) {
    QTimer::singleShot(0, &dialog, [&dialog, how] {
      if (how == Refusal::CancelButton) {
        auto* cancel = dialog.findChild<QPushButton*>("cancelButton");
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(cancel->isVisible());
        cancel->click();
        return;
      }
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus && dialog.isAncestorOf(focus) ? focus : &dialog, Qt::Key_Escape);
    });
    return dialog.exec();
  };
}

int Confirm(QDialog& dialog) {
  for (const char* name : {"storeButton", "okButton"})
    if (auto* button = dialog.findChild<QPushButton*>(name)) {
      button->click();
      break;
    }
  return dialog.result();
}

// How many descriptors of this process name the device.
int Descriptors(const std::string& device) {
  int count = 0;
  for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System))
    count += fd.symLinkTarget().toStdString() == device;
  return count;
}

TransferDialog* OpenTransferDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<TransferDialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// Runs `step` on the transfer dialog while it is open, every few milliseconds until it returns
// true; gives up after 20 s so that a test gone wrong still ends.
void WhileTransferOpen(QObject* owner, std::function<bool(TransferDialog&)> step) {
  auto* poll = new QTimer(owner);
  const QDeadlineTimer bound(20000);
  QObject::connect(poll, &QTimer::timeout, owner, [=] {
    TransferDialog* dialog = OpenTransferDialog();
    if (bound.hasExpired() || (dialog && step(*dialog))) poll->deleteLater();
  });
  poll->start(5);
}

struct RefusalCase {
  EditionId Edition;
  Refusal How;
};

std::string CaseName(const ::testing::TestParamInfo<RefusalCase>& info) {
  return EditionName(info.param.Edition) +
         (info.param.How == Refusal::Escape ? "Escape" : "CancelButton");
}

class SettingsRefused : public WindowTest, public ::testing::WithParamInterface<RefusalCase> {};

// Neither the port nor the job is touched: the instrument on the pty sees no byte, nothing holds
// the port, the job keeps its records, name and state. The early English edition clears the job
// before its setup dialog, after its own question, as it always has.
TEST_P(SettingsRefused, DownloadStartsNoTransferAndLeavesTheJob) {
  const EditionProfile& profile = EditionProfileFor(GetParam().Edition);
  PtyLine instrument;
  const std::string commpara = "[ComPort1]\r\nPort=" + instrument.Path() + "\r\n";
  WriteFile("Commpara", commpara);
  Start(GetParam().Edition, {WriteFile("old.BDT", NumberedJob(3))});
  const JobDocument before = form->Document();
  const int held = Descriptors(instrument.Path());  // the test's own end of the pair
  const QString caption = form->windowTitle();

  const bool clearsFirst = AsksBeforeClearing(profile);
  if (clearsFirst) ui.answers.push_back(UiServices::Answer::Yes);
  ui.dialogs.push_back(Refuse(GetParam().How));
  Key(Qt::Key_F9);

  EXPECT_EQ(ui.Count(FakeUi::Kind::Dialog), 1);
  EXPECT_EQ(ui.Count(FakeUi::Kind::Error), 0);
  EXPECT_EQ(instrument.Drain(100), "");
  EXPECT_EQ(Descriptors(instrument.Path()), held);
  EXPECT_EQ(OpenTransferDialog(), nullptr);
  EXPECT_EQ(Panel(0), "");  // no transfer, nothing to say of one
  if (clearsFirst) {
    EXPECT_TRUE(form->Document().Lines.empty());
    EXPECT_EQ(Cell(0, 1), "");
    EXPECT_EQ(form->windowTitle(), "Job2--TS Coord. data file");
  } else {
    EXPECT_EQ(ReadFile("Commpara"), commpara);  // nothing stored either
    EXPECT_EQ(form->Document().Lines, before.Lines);
    EXPECT_EQ(form->Document().JobName, before.JobName);
    EXPECT_EQ(form->Document().Modified, before.Modified);
    EXPECT_EQ(form->Document().Direction, before.Direction);
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_EQ(Cell(0, 3), "P3");
  }
  EXPECT_FALSE(form->Document().Modified);
}

// An upload refused at its settings: the instrument sees no byte, and the job keeps its lines
// and its state, the edit made before it still undone back to the saved job.
TEST_P(SettingsRefused, UploadStartsNoTransferAndLeavesTheJob) {
  PtyLine instrument;
  WriteFile("Commpara", "[ComPort1]\r\nPort=" + instrument.Path() + "\r\n");
  Start(GetParam().Edition, {WriteFile("old.BDT", NumberedJob(3))});
  const JobDocument before = form->Document();
  const QString caption = form->windowTitle();
  ASSERT_FALSE(before.Modified);

  ui.dialogs.push_back(Refuse(GetParam().How));
  Key(Qt::Key_F10);
  EXPECT_EQ(ui.Count(FakeUi::Kind::Dialog), 1);
  EXPECT_EQ(ui.Count(FakeUi::Kind::Error), 0);
  EXPECT_EQ(instrument.Drain(100), "");
  EXPECT_EQ(OpenTransferDialog(), nullptr);
  EXPECT_EQ(Panel(0), "");
  EXPECT_FALSE(form->Document().Modified);
  EXPECT_EQ(form->Document().Lines, before.Lines);
  EXPECT_EQ(form->Document().Direction, before.Direction);
  EXPECT_EQ(form->windowTitle(), caption);
  // The settings dialog was a window of its own: the keys go to the main window again.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

  // Z of the first record edited: the job is modified, its lines are still the file's.
  TypeAt(4, 1, "9");
  Key(Qt::Key_Return);
  ASSERT_EQ(Cell(4, 1), "9");
  ASSERT_TRUE(form->Document().Modified);
  ui.dialogs.push_back(Refuse(GetParam().How));
  Key(Qt::Key_F10);
  EXPECT_EQ(ui.Count(FakeUi::Kind::Dialog), 2);
  EXPECT_EQ(instrument.Drain(100), "");
  EXPECT_TRUE(form->Document().Modified);
  EXPECT_EQ(form->Document().Lines, before.Lines);
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // Undo takes the edit back, and with it the job's modified state.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Cell(4, 1), "3.000");
  EXPECT_FALSE(form->Document().Modified);
}

INSTANTIATE_TEST_SUITE_P(Editions, SettingsRefused,
                         ::testing::Values(RefusalCase{EditionId::Chinese, Refusal::Escape},
                                           RefusalCase{EditionId::Chinese, Refusal::CancelButton},
                                           RefusalCase{EditionId::English, Refusal::Escape},
                                           RefusalCase{EditionId::English, Refusal::CancelButton},
                                           RefusalCase{EditionId::EarlyEnglish, Refusal::Escape},
                                           RefusalCase{EditionId::EarlyEnglish,
                                                       Refusal::CancelButton}),
                         CaseName);

class TransferOutcome : public WindowTest, public ::testing::WithParamInterface<EditionId> {};

// Six points on the instrument, which stalls inside the fifth: the user cancels with four
// stored. The dialog first asks for the instrument to start sending; once it has closed, the
// status bar says how far the download came, until the next command.
TEST_P(TransferOutcome, DownloadCancelledAtTheFifthRecordSaysSoWithTheCount) {
  const EditionProfile& profile = EditionProfileFor(GetParam());
  WriteFile("six.BDT", NumberedJob(6));
  Sim sim(dir.path().toStdString(), {"--edition", SimEdition(GetParam()), "send", "--job",
                                     PathBytes("six.BDT"), "--stall", "2000@5"});
  WriteFile("Commpara", "[ComPort1]\r\nPort=" + sim.Path() + "\r\n");
  Start(GetParam());

  QString promptAtFirst;
  bool promptGoneAtFour = false;
  WhileTransferOpen(form.get(), [&](TransferDialog& dialog) {
    if (promptAtFirst.isEmpty() && dialog.promptLabel()->isVisible())
      promptAtFirst = dialog.promptLabel()->text();
    if (dialog.counterLabel()->text() != "4") return false;
    promptGoneAtFour = !dialog.promptLabel()->isVisible();
    dialog.cancelButton()->click();
    return true;
  });
  if (AsksBeforeClearing(profile)) ui.answers.push_back(UiServices::Answer::Yes);
  ui.dialogs.push_back(Confirm);
  Key(Qt::Key_F9);
  sim.Wait();

  EXPECT_EQ(promptAtFirst.toStdString(),
            EditionText(profile, "请在全站仪上开始发送数据。", "Start sending on the instrument.",
                        "Start sending on the instrument."));
  EXPECT_TRUE(promptGoneAtFour);
  EXPECT_EQ(OpenTransferDialog(), nullptr);
  EXPECT_EQ(form->Document().Lines.size(), 4u);
  const std::string said = EditionText(profile, "下载未完成：收到 4 条记录后取消。",
                                       "Download incomplete: cancelled after 4 records.",
                                       "Download incomplete: cancelled after 4 records.");
  EXPECT_EQ(Panel(0).toStdString(), said);
  if (const char* folder = std::getenv("VELTRAN_SCREENSHOT_DIR"); folder && *folder) {
    EXPECT_TRUE(form->grab().save(QString::fromUtf8(folder) + "/transfer-outcome-" +
                                  QString::fromLatin1(profile.DirName) + ".png"));
  }

  // A hint of a menu item passes over it and goes; the outcome stays.
  QStatusTipEvent tip(QStringLiteral("a menu item's hint"));
  QApplication::sendEvent(form.get(), &tip);
  EXPECT_EQ(Panel(0), "a menu item's hint");
  QStatusTipEvent none{QString()};
  QApplication::sendEvent(form.get(), &none);
  EXPECT_EQ(Panel(0).toStdString(), said);

  // The next command makes it stale.
  Probe().sortAction()->trigger();
  EXPECT_EQ(Panel(0), "");
}

VELTRAN_ALL_EDITIONS(TransferOutcome);

// A download that ran to its end says how many records came, with the refusals and resends on
// the way: the second record's checksum is wrong on its first try.
class TransferOutcomeNote : public WindowTest {};

TEST_F(TransferOutcomeNote, CompleteDownloadCountsRefusalsAndResends) {
  WriteFile("three.BDT", NumberedJob(3));
  Sim sim(dir.path().toStdString(),
          {"--edition", "english", "send", "--job", PathBytes("three.BDT"), "--bad-sum", "2"});
  WriteFile("Commpara", "[ComPort1]\r\nPort=" + sim.Path() + "\r\n");
  Start(EditionId::English);
  ui.dialogs.push_back(Confirm);
  Key(Qt::Key_F9);
  EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
  EXPECT_EQ(Panel(0), "Download complete: 3 records received, 1 resent, 1 refused.");
}

}  // namespace

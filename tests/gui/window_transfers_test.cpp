// Download (F9) and Upload (F10) from the main window against veltran-sim on a pty pair: what the
// window shows when the dialog has closed, and the unit the English settings dialog chose.
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "app/listing_view.h"
#include "app/port_settings_dialog.h"
#include "job/job_line.h"
#include "support/pty_line.h"
#include "support/sim_process.h"
#include "window_fixture.h"

namespace {

// Plays the user in the settings dialog before a transfer: confirms it with its edition's OK.
int ConfirmSettings(QDialog& dialog) {
  for (const char* name : {"storeButton", "okButton"})
    if (auto* button = dialog.findChild<QPushButton*>(name)) {
      button->click();
      break;
    }
  return dialog.result();
}

std::string SimEdition(EditionId id) {
  switch (id) {
    case EditionId::Chinese: return "chinese";
    case EditionId::English: return "english";
    case EditionId::EarlyEnglish: break;
  }
  return "early-english";
}

class TransferTest : public WindowTest {
 protected:
  void PointCommparaAt(const std::string& port) {
    WriteFile("Commpara", "[ComPort1]\r\nPort=" + port + "\r\n");
  }
};

class DownloadCommand : public TransferTest, public ::testing::WithParamInterface<EditionId> {};

TEST_P(DownloadCommand, ACoordinateDownloadEndsAsANewSortedJob) {
  const EditionProfile& profile = EditionProfileFor(GetParam());
  WriteFile("stored.BDT", Job({{"A1", "ROAD", "1000.000", "2000.000", "50.000"},
                               {"B2", "", "1.500", "2.500", "3.500"}}));
  Sim sim(dir.path().toStdString(),
          {"--edition", SimEdition(GetParam()), "send", "--job", PathBytes("stored.BDT")});
  PointCommparaAt(sim.Path());
  Start(GetParam(), {WriteFile("old.BDT", NumberedJob(3))});
  TypeAt(0, 1, "X");

  ui.answers.push_back(UiServices::Answer::No);  // do not save the old job
  if (AsksBeforeClearing(profile)) ui.answers.push_back(UiServices::Answer::Yes);
  ui.dialogs.push_back(ConfirmSettings);
  Key(Qt::Key_F9);
  EXPECT_EQ(sim.Wait(), 0) << sim.Errors();

  EXPECT_EQ(ui.Count(FakeUi::Kind::Dialog), 1);
  EXPECT_EQ(form->Document().Lines,
            SplitLines(Job({{"A1", "ROAD", "1000.000", "2000.000", "50.000"},
                            {"B2", "", "1.500", "2.500", "3.500"}})));
  EXPECT_EQ(Cell(0, 1), "A1");
  EXPECT_EQ(Cell(4, 2), "3.500");
  EXPECT_EQ(Cell(0, 3), "");
  EXPECT_FALSE(form->InListingView());
  EXPECT_EQ(Panel(1).toStdString(), EditionText(profile, "总数:2", "Total:2", "Total:2"));
  EXPECT_EQ(form->windowTitle().toStdString(),
            EditionText(profile, "Job2--全站仪坐标记录文件", "Job2--TS Coord. data file",
                        "Job2--TS Coord. data file"));
  EXPECT_EQ(Probe().CurrentRow(), 1);
  EXPECT_EQ(Probe().CurrentCol(), 0);
  EXPECT_TRUE(form->Document().Modified);
  EXPECT_TRUE(form->Document().Untitled);
  EXPECT_EQ(form->Document().Kind, DocumentKind::CoordinateJob);
  EXPECT_EQ(form->Document().Direction, TransferDirection::Download);
  EXPECT_FALSE(ProcessHolds(sim.Path()));
}

VELTRAN_ALL_EDITIONS(DownloadCommand);

class TransferCommands : public TransferTest {};

TEST_F(TransferCommands, AnObservationDownloadEndsAsAListing) {
  Sim sim(dir.path().toStdString(),
          {"--edition", "english", "send", "--records", Fixture("observations.rec")});
  PointCommparaAt(sim.Path());
  Start(EditionId::English);
  ui.dialogs.push_back(ConfirmSettings);
  Probe().downloadButton()->click();
  EXPECT_EQ(sim.Wait(), 0) << sim.Errors();

  EXPECT_TRUE(form->InListingView());
  EXPECT_EQ(form->Document().Kind, DocumentKind::ObservationListing);
  ASSERT_FALSE(form->Document().Lines.empty());
  EXPECT_EQ(Probe().listingView()->LineCount(), static_cast<int>(form->Document().Lines.size()));
  EXPECT_EQ(form->windowTitle(), "Job1--TS Meas. Data File");
  EXPECT_TRUE(form->Document().Modified);
  EXPECT_TRUE(Probe().StatusBarIsSinglePanel());
  EXPECT_FALSE(Probe().uploadAction()->isEnabled());
}

TEST_F(TransferCommands, ACoordinateDownloadIsSortedIntoTheTable) {
  // D2 has no N.
  Sim sim(dir.path().toStdString(), {"--edition", "english", "send", "--records",
                                     WriteFile("coords.rec",
                                               "06 \"D1,,1.000,2.000,3.000\"\n"
                                               "06 \"D2,,,2.000,3.000\"\n"
                                               "06 \"D3,K,4.000,5.000,6.000\"\n")
                                         .toStdString()});
  PointCommparaAt(sim.Path());
  Start(EditionId::English);
  ASSERT_TRUE(form->NewJob());
  ui.dialogs.push_back(ConfirmSettings);
  Key(Qt::Key_F9);
  EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
  EXPECT_EQ(Cell(0, 2), "D3");
  EXPECT_EQ(Panel(1), "Total:2");
  EXPECT_EQ(Probe().CurrentRow(), 1);
  EXPECT_TRUE(form->Document().Modified);
  EXPECT_EQ(form->windowTitle(), "Job1--TS Coord. data file");
}

TEST_F(TransferCommands, AnObservationDownloadIsShownAsAListing) {
  // One angle observation: a separator line and the observation's line.
  Sim sim(
      dir.path().toStdString(),
      {"--edition", "chinese", "send", "--records",
       WriteFile("angle.rec", "A2 \"P5      C5      90.0000 0.0015  1.600  \"\n").toStdString()});
  PointCommparaAt(sim.Path());
  Start(EditionId::Chinese);
  ui.dialogs.push_back(ConfirmSettings);
  Key(Qt::Key_F9);
  EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
  EXPECT_TRUE(form->InListingView());
  EXPECT_EQ(Probe().listingView()->LineCount(), 2);
  EXPECT_TRUE(form->Document().Modified);
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Job1--全站仪测量文件"));
}

TEST_F(TransferCommands, UploadSendsTheTableInTheUnitTheEnglishDialogChose) {
  const std::string got = PathBytes("got.BDT");
  Sim sim(dir.path().toStdString(),
          {"--edition", "english", "receive", "--out", got, "--ask", "alternate"});
  PointCommparaAt(sim.Path());
  Start(EditionId::English, {WriteFile("feet.BDT", Job({{"f1", "", "328.08", "656.17", "32.81"},
                                                        {"f2", "k", "3.2808", "0", "-3.2808"}}))});
  TypeAt(2, 2, "0");  // reaches the instrument through the write-back

  bool metreAtFirst = false;
  ui.dialogs.push_back([&](QDialog& dialog) {
    auto& settings = static_cast<PortSettingsDialog&>(dialog);
    metreAtFirst = settings.metreButton()->isChecked();
    settings.feetButton()->setChecked(true);
    return ConfirmSettings(dialog);
  });
  Key(Qt::Key_F10);
  EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
  EXPECT_TRUE(metreAtFirst);
  EXPECT_EQ(form->Document().Unit, CoordUnit::Feet);
  EXPECT_EQ(form->Document().Direction, TransferDirection::Upload);
  EXPECT_EQ(form->Document().Kind, DocumentKind::CoordinateJob);
  std::string text;
  ASSERT_TRUE(ReadFileBytes(got, &text));
  // Binary form first (capitals), text form second (as the job holds it), both in metres.
  EXPECT_EQ(text, Job({{"F1", "", "99.999", "200.001", "10.000"},
                       {"f2", "k", "0.000", "0.000", "-1.000"}}));
  EXPECT_EQ(Cell(2, 2), "0");

  // The next transfer's dialog starts from the unit the job now has.
  bool feetNext = false;
  ui.dialogs.push_back([&](QDialog& dialog) {
    feetNext = static_cast<PortSettingsDialog&>(dialog).feetButton()->isChecked();
    return ConfirmSettings(dialog);
  });
  // The instrument has gone: the English edition says why. Its pty's name may already belong to
  // another process's pty, so the port named is one that surely is no more.
  const std::string gone = PathBytes("gone-port");
  PointCommparaAt(gone);
  Probe().uploadAction()->trigger();
  EXPECT_TRUE(feetNext);
  ASSERT_EQ(ui.Count(FakeUi::Kind::Ask) + ui.Count(FakeUi::Kind::Error), 1);
  EXPECT_EQ(ui.Of(FakeUi::Kind::Ask).at(0).caption, "Warnning");
  EXPECT_EQ(ui.Of(FakeUi::Kind::Ask).at(0).text.toStdString(),
            "Cannot open the serial port " + gone + ": No such file or directory");
}

// A coordinate that is no number as a whole (a job file can hold one; the table lets none be
// typed) is refused before the settings dialog and the port, naming the point, in every edition.
class UploadRefusal : public TransferTest, public ::testing::WithParamInterface<EditionId> {};

TEST_P(UploadRefusal, CoordinateThatIsNoNumberShowsTheErrorBoxAndOpensNoPort) {
  const EditionProfile& profile = EditionProfileFor(GetParam());
  PtyLine line;
  PointCommparaAt(line.Path());
  Start(GetParam(),
        {WriteFile("bad.BDT", Job({{"OK", "", "1", "2", "3"}, {"BAD", "", "1", "1.2.3", "3"}}))});
  Key(Qt::Key_F10);
  ASSERT_EQ(ui.Count(FakeUi::Kind::Error), 1);
  EXPECT_EQ(ui.Of(FakeUi::Kind::Error)[0].text.toStdString(),
            EditionText(profile, "点 BAD 的坐标 E=1.2.3 不是数字，无法发送。",
                        "Point BAD: E=1.2.3 is not a number and cannot be sent.",
                        "Point BAD: E=1.2.3 is not a number and cannot be sent."));
  EXPECT_EQ(ui.Count(FakeUi::Kind::Dialog), 0);
  EXPECT_EQ(ui.Count(FakeUi::Kind::Progress), 0);
  EXPECT_EQ(line.Drain(200), "");
  EXPECT_EQ(Cell(3, 2), "1.2.3");  // the table stays as it was
}

VELTRAN_ALL_EDITIONS(UploadRefusal);

TEST_F(TransferCommands, CommandsWithNothingToDoOpenNoDialog) {
  Start(EditionId::English);
  Probe().uploadAction()->trigger();  // an empty job
  TypeAt(0, 1, "P1");                 // an incomplete row is no line either
  Key(Qt::Key_F10);
  ui.answers.push_back(UiServices::Answer::Cancel);  // keep the typed row
  Key(Qt::Key_F9);
  EXPECT_EQ(ui.Count(FakeUi::Kind::Dialog), 0);
  EXPECT_EQ(Cell(0, 1), "P1");
  EXPECT_TRUE(form->Document().Modified);
}

TEST_F(TransferCommands, APortThatCannotBeOpenedIsReportedThroughTheDialogSeam) {
  for (EditionId edition : {EditionId::Chinese, EditionId::EarlyEnglish}) {
    ui.calls.clear();
    PointCommparaAt(PathBytes("no-such-port"));
    Start(edition);
    ui.dialogs.push_back(ConfirmSettings);
    Probe().downloadAction()->trigger();
    if (edition == EditionId::Chinese) {
      ASSERT_EQ(Messages(), 1);
      const FakeUi::Call warning = ui.Of(FakeUi::Kind::Ask)[0];
      EXPECT_EQ(warning.caption, QString::fromUtf8("警告"));
      // The edition's own warning, and below it the port and the system's reason.
      EXPECT_EQ(warning.text, QString::fromUtf8("无法打开串口！程序无法正常运行！\n无法打开串口 ") +
                                  Path("no-such-port") +
                                  QString::fromUtf8("：No such file or directory"));
      EXPECT_EQ(warning.icon, UiServices::Icon::Warning);
    } else {
      ASSERT_EQ(ui.Count(FakeUi::Kind::Error), 1);
      EXPECT_EQ(
          ui.Of(FakeUi::Kind::Error)[0].text,
          "Cannot open the serial port " + Path("no-such-port") + ": No such file or directory.");
    }
    EXPECT_EQ(ui.Count(FakeUi::Kind::Progress), 1);
    EXPECT_TRUE(form->Document().Lines.empty());
    TearDown();
  }
}

}  // namespace

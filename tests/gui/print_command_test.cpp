// The Print command with a scripted print dialog: title, cancel, empty document, errors, and a
// real PDF from QPrinter.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/print_command.h"
#include "app/ui_services.h"
#include "fake_ui.h"
#include "job/job_line.h"
#include "support/cups_server.h"
#include "support/pdf_text.h"
#include "text/bytes.h"
#include "text/files.h"
#ifdef VELTRAN_HAVE_CUPS
#include "qtprint/cups_print_spooler.h"
#endif

namespace {

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }

const std::vector<std::string> kJob = {MakeJobLine("P1", "", "1.000", "2.000", "3.000"),
                                       MakeJobLine("P2", "", "4.000", "5.000", "6.000")};

TEST(PrintCommand, EmptyDocumentAsksNothing) {
  FakeUi ui;
  QPrinter printer;
  EXPECT_FALSE(
      RunPrintCommand(ui, nullptr, printer, Chinese(), "Job1", DocumentKind::CoordinateJob, {}));
  EXPECT_TRUE(ui.calls.empty());
}

TEST(PrintCommand, TitleIsSetBeforeTheDialogAndCancelPrintsNothing) {
  QTemporaryDir dir;
  FakeUi ui;
  ui.printTo.push_back(std::nullopt);
  QPrinter printer;
  const QString caption = QString::fromUtf8("测量.BDT--全站仪坐标记录文件");
  EXPECT_FALSE(
      RunPrintCommand(ui, nullptr, printer, Chinese(), caption, DocumentKind::CoordinateJob, kJob));
  ASSERT_EQ(ui.calls.size(), 1u);
  EXPECT_EQ(ui.Last().kind, FakeUi::Kind::Print);
  EXPECT_EQ(ui.Last().text, QString::fromUtf8("打印全站仪坐标文件") + caption);
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(PrintCommand, PrintsTheJobToTheChosenPdf) {
  QTemporaryDir dir;
  FakeUi ui;
  const QString pdf = dir.filePath("job.pdf");
  ui.printTo.push_back(pdf);
  QPrinter printer(QPrinter::HighResolution);
  const EditionProfile& english = EditionProfileFor(EditionId::English);
  EXPECT_TRUE(RunPrintCommand(ui, nullptr, printer, english, "Job1--TS Coord. data file",
                              DocumentKind::CoordinateJob, kJob));
  EXPECT_EQ(printer.docName(), "Printing coord. fileJob1--TS Coord. data file");
  EXPECT_EQ(ui.Count(FakeUi::Kind::Error), 0);
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find(std::string(58, '*')), std::string::npos);
  EXPECT_NE(text.find("Coordinates"), std::string::npos);
  const std::size_t one = text.find("1    P1");
  const std::size_t two = text.find("2    P2");
  EXPECT_NE(one, std::string::npos) << text;
  EXPECT_NE(two, std::string::npos) << text;
  EXPECT_LT(one, two);
}

TEST(PrintCommand, ListingCarriesTheListingTitle) {
  QTemporaryDir dir;
  FakeUi ui;
  const QString pdf = dir.filePath("obs.pdf");
  ui.printTo.push_back(pdf);
  QPrinter printer(QPrinter::HighResolution);
  const std::vector<std::string> lines = {Utf8ToGbk("测站 S1"), "HA: 12.3456"};
  EXPECT_TRUE(RunPrintCommand(ui, nullptr, printer, Chinese(), "obs.TXT",
                              DocumentKind::ObservationListing, lines));
  EXPECT_EQ(printer.docName(), QString::fromUtf8("打印文件obs.TXT"));
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("测站 S1"), std::string::npos) << text;
  EXPECT_EQ(text.find("****"), std::string::npos);
}

TEST(PrintCommand, PrinterThatCannotStartGoesToTheErrorBox) {
  QTemporaryDir dir;
  FakeUi ui;
  const QString pdf = dir.filePath("no/such/folder/job.pdf");
  ui.printTo.push_back(pdf);
  QPrinter printer(QPrinter::HighResolution);
  EXPECT_FALSE(
      RunPrintCommand(ui, nullptr, printer, Chinese(), "Job1", DocumentKind::CoordinateJob, kJob));
  ASSERT_EQ(ui.Count(FakeUi::Kind::Error), 1);
  EXPECT_EQ(ui.Last().text, "Cannot create file " + pdf + ".");
  EXPECT_FALSE(QFile::exists(pdf));
}

std::vector<std::string> JobLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i)
    lines.push_back(MakeJobLine("P" + std::to_string(i), "RD", std::to_string(1000 + i) + ".125",
                                "2000.500", "50.250"));
  return lines;
}

// Cancelled in the middle: no file appears and nothing is reported; the pages told to the
// progress count the whole printout (55 records a page on the default paper at 10 points).
TEST(PrintCommand, CancelledPrintoutWritesNothing) {
  QTemporaryDir dir;
  FakeUi ui;
  const QString pdf = dir.filePath("big.pdf");
  ui.printTo.push_back(pdf);
  ui.cancelPrintAfter = 2;
  QPrinter printer(QPrinter::HighResolution);
  EXPECT_FALSE(RunPrintCommand(ui, nullptr, printer, Chinese(), "Job1", DocumentKind::CoordinateJob,
                               JobLines(1999)));
  EXPECT_EQ(ui.Count(FakeUi::Kind::Error), 0);
  EXPECT_EQ(ui.Count(FakeUi::Kind::PrintProgress), 1);
  ASSERT_EQ(ui.printPages.size(), 3u);
  const int total = ui.printPages.front().second;
  EXPECT_GT(total, 10);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ui.printPages[static_cast<std::size_t>(i)], std::make_pair(i, total));
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_TRUE(QDir(dir.path()).isEmpty());

  // Not cancelled, the same printout is told to its last page and written.
  ui.printPages.clear();
  ui.cancelPrintAfter = -1;
  ui.printTo.push_back(pdf);
  EXPECT_TRUE(RunPrintCommand(ui, nullptr, printer, Chinese(), "Job1", DocumentKind::CoordinateJob,
                              JobLines(1999)));
  ASSERT_FALSE(ui.printPages.empty());
  EXPECT_EQ(ui.printPages.back(), std::make_pair(total, total));
  EXPECT_TRUE(QFile::exists(pdf));
}

// The window's own progress: nothing shows for a short printout; after a second the progress
// appears over the window in the edition's words, and its Cancel stops the printout. With
// VELTRAN_SCREENSHOT_DIR set it leaves a picture of itself there.
TEST(PrintProgressDialog, AppearsAfterASecondAndCancels) {
  const struct {
    EditionId Id;
    const char* Label;
    const char* Cancel;
    const char* File;
  } editions[] = {
      {EditionId::Chinese, "正在打印第 3 页，共 37 页", "取消", "print-progress-chinese"},
      {EditionId::English, "Printing page 3 of 37", "Cancel", "print-progress-english"}};
  for (const auto& e : editions) {
    SCOPED_TRACE(e.File);
    QWidget window;
    window.resize(640, 400);
    window.show();
    QtUiServices ui;
    const std::unique_ptr<PrintProgress> progress =
        ui.PrintProgressFor(&window, EditionProfileFor(e.Id));
    EXPECT_TRUE(progress->PageDone(0, 37));
    auto* dialog = window.findChild<QProgressDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    // It shows itself once its minimum duration has passed. The next page only then: Qt shows it
    // at once when a page comes more than 50 ms after the first, as on a busy machine.
    EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->isVisible(); }, 10000));
    EXPECT_TRUE(progress->PageDone(1, 37));
    EXPECT_TRUE(progress->PageDone(2, 37));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->labelText(), QString::fromUtf8(e.Label));
    auto* cancel = dialog->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QString::fromUtf8(e.Cancel));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    const QByteArray shots = qgetenv("VELTRAN_SCREENSHOT_DIR");
    if (!shots.isEmpty())
      dialog->grab().save(QString::fromLocal8Bit(shots) + "/" + e.File + ".png");
    cancel->click();
    EXPECT_FALSE(progress->PageDone(3, 37));
  }
}

// Through a scheduler of the test's own and a cups-pdf queue: a printout reaches the queue and
// comes out as a PDF with the banner, the header and the numbered records; a cancelled one never
// reaches it; and a queue that rejects jobs gives the error box with its name and reason.
TEST(PrintCommandCups, PrintsThroughARealQueueAndReportsARefusal) {
  const std::string skip = CupsServer::Skip();
  if (!skip.empty()) GTEST_SKIP() << skip;
  CupsServer server;
  ASSERT_TRUE(server.Start()) << server.Log();
  const std::string queue = "veltran-test-" + std::to_string(getpid());
  ASSERT_TRUE(server.AddPdfQueue(queue)) << server.Log();
  const EditionProfile& english = EditionProfileFor(EditionId::English);
  const QString caption = "Job1--TS Coord. data file";

  FakeUi ui;
  ui.printOn.push_back(QString::fromStdString(queue));
  QPrinter printer(QPrinter::HighResolution);
  EXPECT_TRUE(RunPrintCommand(ui, nullptr, printer, english, caption, DocumentKind::CoordinateJob,
                              JobLines(60)));
  EXPECT_EQ(printer.printerName().toStdString(), queue);
  EXPECT_EQ(ui.Count(FakeUi::Kind::Error), 0);
  const std::vector<std::string> pdfs = server.WaitForPdfs(1, 40);
  ASSERT_EQ(pdfs.size(), 1u) << server.Log();
  const std::string text = PdfText(QString::fromStdString(pdfs[0]));
  EXPECT_NE(text.find(std::string(58, '*')), std::string::npos) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(Coordinates +List)"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(NO\. +PT +ID +N +E +Z)"))) << text;
  for (int i : {1, 2, 55, 56, 60})
    EXPECT_TRUE(std::regex_search(
        text, std::regex(std::to_string(i) + " +P" + std::to_string(i) + " +RD +" +
                         std::to_string(1000 + i) + R"(\.125 +2000\.500 +50\.250)")))
        << i << "\n"
        << text;

  // Cancelled after its first page: the queue never sees it.
  ui.printOn.push_back(QString::fromStdString(queue));
  ui.cancelPrintAfter = 1;
  EXPECT_FALSE(RunPrintCommand(ui, nullptr, printer, english, caption, DocumentKind::CoordinateJob,
                               JobLines(200)));
  ui.cancelPrintAfter = -1;
  EXPECT_EQ(ui.Count(FakeUi::Kind::Error), 0);
  EXPECT_EQ(server.WaitForPdfs(2, 3).size(), 1u);

  ASSERT_TRUE(server.Reject(queue, "Out of paper")) << server.Log();
  ui.printOn.push_back(QString::fromStdString(queue));
  EXPECT_FALSE(RunPrintCommand(ui, nullptr, printer, english, caption, DocumentKind::CoordinateJob,
                               JobLines(3)));
  ASSERT_EQ(ui.Count(FakeUi::Kind::Error), 1);
  EXPECT_EQ(ui.Last().text.toStdString(),
            "The printer " + queue + " is not accepting jobs: Out of paper.");
  EXPECT_EQ(ui.Count(FakeUi::Kind::PrintProgress), 2);  // nothing is drawn for a refusing queue

#ifdef VELTRAN_HAVE_CUPS
  // A queue that turns the job away when it is handed over says why as well.
  CupsPrintSpooler spooler;
  std::string reason;
  EXPECT_FALSE(spooler.Submit({queue, "Job1", "%PDF-1.4\n", {}}, &reason));
  EXPECT_NE(reason.find("not accepting jobs"), std::string::npos) << reason;
  reason.clear();
  EXPECT_EQ(spooler.State("veltran-no-such-queue", &reason), QueueState::NotFound);
  EXPECT_FALSE(reason.empty());
#endif
  EXPECT_EQ(server.WaitForPdfs(2, 1).size(), 1u);
}

}  // namespace

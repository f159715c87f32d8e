// The Print command with a scripted print dialog: title, cancel, empty document, errors, and a
// real PDF from QPrinter.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "app/print_command.h"
#include "fake_ui.h"
#include "job/job_line.h"
#include "pdf_text.h"
#include "text/bytes.h"
#include "text/files.h"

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

}  // namespace

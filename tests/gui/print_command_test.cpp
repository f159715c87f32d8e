// The Print command with a scripted print dialog: title, cancel, empty document, errors, and a
// real PDF from QPrinter.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "job/job_line.h"
#include "pdf_text.h"
#include "qtprint/print_command.h"
#include "text/bytes.h"
#include "text/files.h"

namespace {

// Answers the print dialog from a script: cancel, or print to the PDF file given.
class ScriptedPrintUi : public PrintUi {
 public:
  bool ExecPrintDialog(QPrinter& printer) override {
    ++dialogs;
    titleAtDialog = printer.docName();
    if (pdfPath.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    return true;
  }
  void ShowErrorBox(const QString& text) override { errors << text; }

  QString pdfPath;  // empty: the user cancels
  int dialogs = 0;
  QString titleAtDialog;
  QStringList errors;
};

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }

const std::vector<std::string> kJob = {MakeJobLine("P1", "", "1.000", "2.000", "3.000"),
                                       MakeJobLine("P2", "", "4.000", "5.000", "6.000")};

TEST(PrintCommand, EmptyDocumentAsksNothing) {
  ScriptedPrintUi ui;
  QPrinter printer;
  EXPECT_FALSE(RunPrintCommand(ui, printer, Chinese(), "Job1", DocumentKind::CoordinateJob, {}));
  EXPECT_EQ(ui.dialogs, 0);
  EXPECT_TRUE(ui.errors.isEmpty());
}

TEST(PrintCommand, TitleIsSetBeforeTheDialogAndCancelPrintsNothing) {
  QTemporaryDir dir;
  ScriptedPrintUi ui;
  QPrinter printer;
  const QString caption = QString::fromUtf8("测量.BDT--全站仪坐标记录文件");
  EXPECT_FALSE(RunPrintCommand(ui, printer, Chinese(), caption, DocumentKind::CoordinateJob, kJob));
  EXPECT_EQ(ui.dialogs, 1);
  EXPECT_EQ(ui.titleAtDialog, QString::fromUtf8("打印全站仪坐标文件") + caption);
  EXPECT_TRUE(ui.errors.isEmpty());
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(PrintCommand, PrintsTheJobToTheChosenPdf) {
  QTemporaryDir dir;
  ScriptedPrintUi ui;
  ui.pdfPath = dir.filePath("job.pdf");
  QPrinter printer(QPrinter::HighResolution);
  const EditionProfile& english = EditionProfileFor(EditionId::English);
  EXPECT_TRUE(RunPrintCommand(ui, printer, english, "Job1--TS Coord. data file",
                              DocumentKind::CoordinateJob, kJob));
  EXPECT_EQ(printer.docName(), "Printing coord. fileJob1--TS Coord. data file");
  EXPECT_TRUE(ui.errors.isEmpty());
  const std::string text = PdfText(ui.pdfPath);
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
  ScriptedPrintUi ui;
  ui.pdfPath = dir.filePath("obs.pdf");
  QPrinter printer(QPrinter::HighResolution);
  const std::vector<std::string> lines = {Utf8ToGbk("测站 S1"), "HA: 12.3456"};
  EXPECT_TRUE(RunPrintCommand(ui, printer, Chinese(), "obs.TXT",
                              DocumentKind::ObservationListing, lines));
  EXPECT_EQ(printer.docName(), QString::fromUtf8("打印文件obs.TXT"));
  const std::string text = PdfText(ui.pdfPath);
  EXPECT_NE(text.find("测站 S1"), std::string::npos) << text;
  EXPECT_EQ(text.find("****"), std::string::npos);
}

TEST(PrintCommand, PrinterThatCannotStartGoesToTheErrorBox) {
  QTemporaryDir dir;
  ScriptedPrintUi ui;
  ui.pdfPath = dir.filePath("no/such/folder/job.pdf");
  QPrinter printer(QPrinter::HighResolution);
  EXPECT_FALSE(RunPrintCommand(ui, printer, Chinese(), "Job1", DocumentKind::CoordinateJob, kJob));
  ASSERT_EQ(ui.errors.size(), 1);
  EXPECT_EQ(ui.errors[0], "Cannot create file " + ui.pdfPath);
  EXPECT_FALSE(QFile::exists(ui.pdfPath));
}

}  // namespace

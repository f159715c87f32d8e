// veltran-cli print: the printout of a job (.BDT) or a listing (any other file) as a PDF, or on a
// printer queue of the system.
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <QGuiApplication>
#include <QPrinter>

#include "cli/cli.h"
#include "cli/cli_options.h"
#include "job/file_error_texts.h"
#include "job/job_document.h"
#include "job/print_layout.h"
#include "job/window_texts.h"
#include "qtprint/pdf_printout.h"
#include "qtprint/print_spooler.h"

namespace {

const char kUsage[] = "usage: veltran-cli print (--pdf OUT.pdf | --printer QUEUE) FILE";

// The canvas measures text with real fonts, which needs a GUI application; no screen is used.
// The platform is always the offscreen one: a platform named in the environment for the window
// (xcb without a display, say) would abort the command before it printed anything.
std::unique_ptr<QGuiApplication> EnsureGuiApplication() {
  if (QCoreApplication::instance()) return nullptr;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "veltran-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

// Qt's own notes about the desktop session (no runtime folder and the like) are no failure of the
// printout; stderr carries only the command's one-line message.
void DropQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

struct QtNotesDropped {
  QtMessageHandler previous = qInstallMessageHandler(DropQtNotes);
  ~QtNotesDropped() { qInstallMessageHandler(previous); }
};

// Why a printout that no drawing failed was not made.
std::string UnprintedText(PrintoutEnd end, const std::string& pdfPath) {
  switch (end) {
    case PrintoutEnd::Done: break;
    case PrintoutEnd::NothingToPrint: return "There is nothing to print";
    case PrintoutEnd::Stopped: return "The printout was stopped";
    case PrintoutEnd::CannotCreateFile: return CannotCreateFileText(pdfPath);
  }
  return "The printout was not made";
}

// The printout on the queue's paper as the queue's settings give it, handed over whole. False with
// a one-line message when the queue does not take it. Needs the GUI application.
bool PrintOnQueue(const std::string& queue, const EditionProfile& profile, DocumentKind kind,
                  const std::vector<std::string>& lines, const std::string& title,
                  std::string* message) {
  const std::unique_ptr<PrintSpooler> spooler = SystemPrintSpooler();
  if (!spooler) {
    *message = "this build prints to PDF files only (--pdf)";
    return false;
  }
  if (std::optional<std::string> refusal = QueueRefusal(*spooler, profile, queue)) {
    *message = std::move(*refusal);
    return false;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(QString::fromStdString(queue));
  printer.setDocName(QString::fromStdString(title));
  const bool known = printer.outputFormat() == QPrinter::NativeFormat &&
                     printer.printerName().toStdString() == queue;
  const PrintoutPages pages =
      known ? PrintoutPages{printer.pageLayout(), printer.resolution()} : A4Pages();
  const Printout printout = RenderPrintout(pages, profile, kind, lines, title);
  if (printout.End != PrintoutEnd::Done) {
    *message = UnprintedText(printout.End, {});
    return false;
  }
  SpoolJob job = SpoolJobFor(printer, title, printout.Pdf.toStdString());
  job.Printer = queue;
  std::string reason;
  if (!spooler->Submit(job, &reason)) {
    *message = PrinterFailedText(profile, queue, reason);
    return false;
  }
  return true;
}

}  // namespace

int CliPrint(const std::vector<std::string>& args, const EditionProfile& profile, std::ostream&,
             std::ostream& err) {
  CliOptions options;
  std::string reason;
  const bool parsed = ParseCliOptions(args, {"--pdf", "--printer"}, {}, &options, &reason);
  const std::string* pdfPath = options.Find("--pdf");
  const std::string* queue = options.Find("--printer");
  // Exactly one of a PDF file and a queue.
  const std::string* target = pdfPath ? pdfPath : queue;
  if (!parsed || options.Positional.size() != 1 || options.Positional[0].empty() ||
      (pdfPath && queue) || !target || target->empty()) {
    err << "veltran-cli: " << (reason.empty() ? kUsage : reason) << "\n";
    return 2;
  }
  const std::string& inPath = options.Positional[0];
  if (pdfPath && !OutputIsAnotherFile("veltran-cli: ", inPath, *pdfPath, err)) return 2;

  OpenedFile opened;
  std::string error;
  if (!ReadOpenedFile(inPath, profile, &opened, &error)) {
    err << "veltran-cli: " << error << "\n";
    return 1;
  }
  if (opened.Lines.empty()) {
    err << "veltran-cli: " << inPath << " holds no lines to print\n";
    return 1;
  }

  const std::string title = PrintJobTitle(
      profile, opened.Kind, JobFileCaption(profile, opened.Kind, FileNameOfPath(inPath)));
  try {
    QtNotesDropped quiet;
    std::unique_ptr<QGuiApplication> app = EnsureGuiApplication();
    if (pdfPath) {
      const PrintoutEnd end = PrintPdfFile(*pdfPath, profile, opened.Kind, opened.Lines, title);
      if (end != PrintoutEnd::Done) {
        err << "veltran-cli: " << UnprintedText(end, *pdfPath) << "\n";
        return 1;
      }
    } else {
      std::string message;
      if (!PrintOnQueue(*queue, profile, opened.Kind, opened.Lines, title, &message)) {
        err << "veltran-cli: " << message << "\n";
        return 1;
      }
    }
  } catch (const PrintError& e) {
    err << "veltran-cli: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

// The module veltran-print: veltran-cli print's printout on a PDF file or a printer queue, over
// the window's printer canvas. Loaded by that command alone (modules/module_loader.h).
#include "cli/print_adapter.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <QGuiApplication>
#include <QPrinter>
#include <QtGlobal>

#include "job/file_error_texts.h"
#include "job/print_layout.h"
#include "qtprint/pdf_printout.h"
#include "qtprint/print_spooler.h"
#include "text/failure.h"

namespace {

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

// True when the printout was made; else false with why it was not, though no drawing failed.
bool PrintoutMade(PrintoutEnd end, const std::string& pdfPath, std::string* message) {
  switch (end) {
    case PrintoutEnd::Done: return true;
    case PrintoutEnd::NothingToPrint: return FailWith(message, "There is nothing to print");
    case PrintoutEnd::Stopped: return FailWith(message, "The printout was stopped");
    case PrintoutEnd::CannotCreateFile: return FailWith(message, CannotCreateFileText(pdfPath));
  }
  return FailWith(message, "The printout was not made");
}

// The printout on the queue's paper as the queue's settings give it, handed over whole. Needs the
// GUI application.
bool PrintOnQueue(const PrintAdapterJob& job, const EditionProfile& profile, std::string* message) {
  const std::unique_ptr<PrintSpooler> spooler = SystemPrintSpooler();
  if (!spooler) return FailWith(message, "this build prints to PDF files only (--pdf)");
  if (std::optional<std::string> refusal = QueueRefusal(*spooler, profile, job.Queue))
    return FailWith(message, std::move(*refusal));
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(QString::fromStdString(job.Queue));
  printer.setDocName(QString::fromStdString(job.Title));
  const bool known = printer.outputFormat() == QPrinter::NativeFormat &&
                     printer.printerName().toStdString() == job.Queue;
  const PrintoutPages pages =
      known ? PrintoutPages{printer.pageLayout(), printer.resolution()} : A4Pages();
  const Printout printout = RenderPrintout(pages, profile, job.Kind, *job.Lines, job.Title);
  if (printout.End != PrintoutEnd::Done) return PrintoutMade(printout.End, {}, message);
  SpoolJob spool = SpoolJobFor(printer, job.Title, printout.Pdf.toStdString());
  spool.Printer = job.Queue;
  std::string reason;
  if (!spooler->Submit(spool, &reason))
    return FailWith(message, PrinterFailedText(profile, job.Queue, reason));
  return true;
}

}  // namespace

extern "C" Q_DECL_EXPORT bool VeltranPrintJobV1(const PrintAdapterJob& job, std::string* message) {
  static_assert(std::is_same_v<decltype(VeltranPrintJobV1), PrintAdapterFunction>);
  const EditionProfile& profile = EditionProfileFor(job.Edition);
  try {
    QtNotesDropped quiet;
    const std::unique_ptr<QGuiApplication> app = EnsureGuiApplication();
    if (job.PdfPath.empty()) return PrintOnQueue(job, profile, message);
    return PrintoutMade(PrintPdfFile(job.PdfPath, profile, job.Kind, *job.Lines, job.Title),
                        job.PdfPath, message);
  } catch (const PrintError& e) {
    return FailWith(message, e.what());
  }
}

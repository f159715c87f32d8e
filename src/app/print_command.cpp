#include "app/print_command.h"

#include <memory>
#include <optional>
#include <QPrinter>

#include "app/ui_services.h"
#include "job/file_error_texts.h"
#include "job/print_layout.h"
#include "qtprint/pdf_printout.h"
#include "qtprint/print_spooler.h"
#include "qtprint/qt_print_canvas.h"
#include "text/files.h"

namespace {

// Qt's printer engine draws and sends in one go: a build without a spooler prints that way, with
// the progress, but a cancelled printout may still reach the printer.
bool PrintThroughQt(UiServices& ui, QWidget* parent, QPrinter& printer,
                    const EditionProfile& profile, DocumentKind kind,
                    const std::vector<std::string>& lines) {
  const std::unique_ptr<PrintProgress> progress = ui.PrintProgressFor(parent, profile);
  QtPrintCanvas canvas(printer, PrintoutFont());
  return PrintDocumentLines(canvas, profile, kind, lines, progress.get());
}

}  // namespace

bool RunPrintCommand(UiServices& ui, QWidget* parent, QPrinter& printer,
                     const EditionProfile& profile, const QString& caption, DocumentKind kind,
                     const std::vector<std::string>& lines) {
  const std::unique_ptr<PrintSpooler> spooler = SystemPrintSpooler();
  return RunPrintCommand(ui, parent, printer, spooler.get(), profile, caption, kind, lines);
}

bool RunPrintCommand(UiServices& ui, QWidget* parent, QPrinter& printer, PrintSpooler* spooler,
                     const EditionProfile& profile, const QString& caption, DocumentKind kind,
                     const std::vector<std::string>& lines) {
  if (lines.empty()) return false;
  const std::string title = PrintJobTitle(profile, kind, caption.toUtf8().toStdString());
  printer.setDocName(QString::fromStdString(title));
  if (!ui.ExecPrintDialog(parent, printer)) return false;
  // The lines as they are now: the window repaints while a long printout runs.
  const std::vector<std::string> printed = lines;
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
  const std::string queue = printer.printerName().toStdString();
  // Only a failing drawing throws; a cancel and a file or queue that does not take the
  // printout come back as results.
  try {
    if (!toFile && !spooler) return PrintThroughQt(ui, parent, printer, profile, kind, printed);
    if (!toFile) {
      if (const std::optional<std::string> refusal = QueueRefusal(*spooler, profile, queue)) {
        ui.ReportError(parent, *refusal);
        return false;
      }
    }
    Printout printout;
    {
      const std::unique_ptr<PrintProgress> progress = ui.PrintProgressFor(parent, profile);
      printout = RenderPrintout({printer.pageLayout(), printer.resolution()}, profile, kind,
                                printed, title, progress.get());
    }
    // Cancelled: nothing goes to the printer or the file.
    if (printout.End != PrintoutEnd::Done) return false;
    if (toFile) {
      const std::string path = printer.outputFileName().toStdString();
      if (path.empty() || !WriteFileAtomically(path, printout.Pdf.toStdString())) {
        ui.ReportError(parent, CannotCreateFileText(path));
        return false;
      }
      return true;
    }
    std::string reason;
    if (!spooler->Submit(SpoolJobFor(printer, title, printout.Pdf.toStdString()), &reason)) {
      ui.ReportError(parent, PrinterFailedText(profile, queue, reason));
      return false;
    }
  } catch (const PrintError& e) {
    ui.ReportError(parent, e.what());
    return false;
  }
  return true;
}

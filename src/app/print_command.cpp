#include "app/print_command.h"

#include <exception>
#include <QPrinter>

#include "app/ui_services.h"
#include "job/print_layout.h"
#include "qtprint/qt_print_canvas.h"

bool RunPrintCommand(UiServices& ui, QWidget* parent, QPrinter& printer,
                     const EditionProfile& profile, const QString& caption, DocumentKind kind,
                     const std::vector<std::string>& lines) {
  if (lines.empty()) return false;
  printer.setDocName(
      QString::fromStdString(PrintJobTitle(profile, kind, caption.toUtf8().toStdString())));
  if (!ui.ExecPrintDialog(parent, printer)) return false;
  try {
    QtPrintCanvas canvas(printer, PrintoutFont());
    PrintDocumentLines(canvas, profile, kind, lines);
  } catch (const std::exception& e) {
    ui.ReportError(parent, e.what());
    return false;
  }
  return true;
}

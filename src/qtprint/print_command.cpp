/*
 * Runs the window's Print: RunPrintCommand names the job on the printer, lets the PrintUi show its
 * dialog, then lays the lines out through a QtPrintCanvas on that printer, and any exception while
 * drawing goes to the error box. The QWidget overload builds a high-resolution QPrinter and Qt's
 * own dialogs and takes the same path.
 */
#include "qtprint/print_command.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <exception>

#include "job/job_document.h"
#include "job/print_layout.h"
#include "qtprint/qt_print_canvas.h"

bool QtPrintUi::ExecPrintDialog(QPrinter& printer) {
  QPrintDialog dialog(&printer, parent_);
  // Printer and copies only: the printout is always the whole document.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                    QAbstractPrintDialog::PrintCollateCopies);
  return dialog.exec() == QDialog::Accepted;
}

void QtPrintUi::ShowErrorBox(const QString& text) {
  QMessageBox::critical(parent_, QGuiApplication::applicationDisplayName(),
                        QString::fromStdString(ErrorBoxText(text.toStdString())));
}

bool RunPrintCommand(PrintUi& ui, QPrinter& printer, const EditionProfile& profile,
                     const QString& caption, DocumentKind kind,
                     const std::vector<std::string>& lines) {
  // With no lines the dialog never opens.
  if (lines.empty()) return false;
  // Set before the dialog, so the name is on the printer by the time the printout starts.
  printer.setDocName(QString::fromStdString(
      PrintJobTitle(profile, kind, caption.toUtf8().toStdString())));
  if (!ui.ExecPrintDialog(printer)) return false;
  // Any std::exception thrown while laying out or drawing ends the printout and returns false.
  try {
    QtPrintCanvas canvas(printer, PrintoutFont());
    PrintDocumentLines(canvas, profile, kind, lines);
  } catch (const std::exception& e) {
    ui.ShowErrorBox(QString::fromStdString(e.what()));
    return false;
  }
  return true;
}

bool RunPrintCommand(QWidget* parent, const EditionProfile& profile, const QString& caption,
                     DocumentKind kind, const std::vector<std::string>& lines) {
  QPrinter printer(QPrinter::HighResolution);
  QtPrintUi ui(parent);
  return RunPrintCommand(ui, printer, profile, caption, kind, lines);
}

// The window's Print command: the print dialog, the print job title and the printout, with the
// dialogs behind a small interface that tests replace.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/document_types.h"

class QPrinter;
class QWidget;

class PrintUi {
 public:
  virtual ~PrintUi() = default;
  // Lets the user choose the printer (or a PDF file) and the copies; false when cancelled.
  virtual bool ExecPrintDialog(QPrinter& printer) = 0;
  // The application's error box.
  virtual void ShowErrorBox(const QString& text) = 0;
};

// Qt's print dialog (system printers and printing to PDF, no page range) and a critical message
// box captioned with the application's name.
class QtPrintUi : public PrintUi {
 public:
  explicit QtPrintUi(QWidget* parent) : parent_(parent) {}
  bool ExecPrintDialog(QPrinter& printer) override;
  void ShowErrorBox(const QString& text) override;

 private:
  QWidget* parent_;
};

// Prints the document's lines as they stand: nothing for no lines, nothing when the dialog is
// cancelled; an error while printing ends the printout and goes to the error box. `caption` is
// the main window's caption, which names the job in the print queue. True when a printout was made.
bool RunPrintCommand(PrintUi& ui, QPrinter& printer, const EditionProfile& profile,
                     const QString& caption, DocumentKind kind,
                     const std::vector<std::string>& lines);

// The same on a fresh printer with Qt's dialogs over `parent` (the main window).
bool RunPrintCommand(QWidget* parent, const EditionProfile& profile, const QString& caption,
                     DocumentKind kind, const std::vector<std::string>& lines);

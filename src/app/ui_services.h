// The dialog seam: every question, message, error box, file dialog, print dialog, dialog of the
// program's own and the About box go through this one interface, so that the windows can be
// driven by tests with a scripted fake. QtUiServices is the production form, and the only place
// that shows a Qt dialog.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "job/dialog_filter.h"

class PrintProgress;
class QDialog;
class QPrinter;
class QWidget;
struct EditionProfile;

class UiServices {
 public:
  enum class Icon { None, Information, Warning, Error, Question };
  enum class Buttons { Ok, YesNo, YesNoCancel };
  enum class Answer { Ok, Yes, No, Cancel };

  // An open or save dialog and its file types.
  struct FileDialogRequest {
    QString Title;
    std::vector<DialogFilter> Filters;
    int FilterIndex = 0;  // preselected entry
    QString Directory;    // where the dialog opens
    QString FileName;     // preset name
  };
  struct FileChoice {
    QString Path;         // absolute path, extension added where the name had none
    int FilterIndex = 0;  // the entry selected when the dialog closed
  };

  virtual ~UiServices() = default;

  // A question or message box; returns the button pressed (Ok for Buttons::Ok).
  virtual Answer Ask(QWidget* parent, const QString& text, const QString& caption, Icon icon,
                     Buttons buttons) = 0;
  // An error that stopped a command: the text (ending in a period) under the program's title.
  virtual void ErrorBox(QWidget* parent, const QString& text) = 0;
  // Nothing when cancelled. The open dialog does not insist that the file exists; the save
  // dialog asks before overwriting.
  virtual std::optional<FileChoice> OpenFileName(QWidget* parent,
                                                 const FileDialogRequest& request) = 0;
  virtual std::optional<FileChoice> SaveFileName(QWidget* parent,
                                                 const FileDialogRequest& request) = 0;
  // The About box, modal; `timed` closes it after 1.5 s as well as at a click.
  virtual void ShowAboutBox(QWidget* parent, const EditionProfile& profile, bool timed) = 0;
  // The print dialog for `printer` (printer or PDF file, copies); false when cancelled.
  virtual bool ExecPrintDialog(QWidget* parent, QPrinter& printer) = 0;
  // The progress of a printout, told of every page; it shows with a Cancel only when the printout
  // takes more than about a second, and keeps the window responsive meanwhile.
  virtual std::unique_ptr<PrintProgress> PrintProgressFor(QWidget* parent,
                                                          const EditionProfile& profile) = 0;
  // A dialog of the program's own that asks the user something (the settings before a
  // transfer, the export layout), shown modally; returns its result code.
  virtual int ExecDialog(QDialog& dialog) = 0;
  // A dialog that does its work without a question and closes itself when done (the transfer),
  // shown modally until then; returns its result code.
  virtual int ExecProgressDialog(QDialog& dialog) = 0;

  // A message box with only an OK button.
  void Message(QWidget* parent, const QString& text, const QString& caption, Icon icon) {
    Ask(parent, text, caption, icon, Buttons::Ok);
  }
  // The error box for a message that may lack its closing period (UTF-8).
  void ReportError(QWidget* parent, const std::string& message);
};

class QtUiServices : public UiServices {
 public:
  Answer Ask(QWidget* parent, const QString& text, const QString& caption, Icon icon,
             Buttons buttons) override;
  void ErrorBox(QWidget* parent, const QString& text) override;
  std::optional<FileChoice> OpenFileName(QWidget* parent,
                                         const FileDialogRequest& request) override;
  std::optional<FileChoice> SaveFileName(QWidget* parent,
                                         const FileDialogRequest& request) override;
  void ShowAboutBox(QWidget* parent, const EditionProfile& profile, bool timed) override;
  bool ExecPrintDialog(QWidget* parent, QPrinter& printer) override;
  std::unique_ptr<PrintProgress> PrintProgressFor(QWidget* parent,
                                                  const EditionProfile& profile) override;
  int ExecDialog(QDialog& dialog) override;
  int ExecProgressDialog(QDialog& dialog) override;
};

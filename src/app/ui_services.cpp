/*
 * Carries out the program's UI services with Qt widgets: message and error boxes, open and save
 * file dialogs, the about box, the print dialog, a print progress dialog and the plain modal runs
 * of other dialogs. Each method builds its dialog, runs it modally and turns the answer into the
 * service's own types. Opening and saving share RunFileDialog, and ReportError reaches ErrorBox
 * only after ErrorBoxText has worded the message.
 */
#include "ui_services.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTimer>

#include "about_box.h"
#include "edition/text_catalogue.h"
#include "job/job_document.h"
#include "job/print_layout.h"

namespace {

QMessageBox::Icon BoxIcon(UiServices::Icon icon) {
  switch (icon) {
    case UiServices::Icon::Information: return QMessageBox::Information;
    case UiServices::Icon::Warning: return QMessageBox::Warning;
    case UiServices::Icon::Error: return QMessageBox::Critical;
    case UiServices::Icon::Question: return QMessageBox::Question;
    // None, and any value not listed, gives a box without an icon.
    case UiServices::Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

std::optional<UiServices::FileChoice> RunFileDialog(QWidget* parent,
                                                    const UiServices::FileDialogRequest& request,
                                                    bool save) {
  QFileDialog dialog(parent, request.Title, request.Directory);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Only saving asks before an existing file is overwritten.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !save);
  QStringList names;
  for (const DialogFilter& entry : request.Filters)
    names << QString::fromStdString(DialogFilterLabel(entry));
  dialog.setNameFilters(names);
  // The requested filter index is clamped to the list: with three filters an index of 5 selects
  // the third, and -1 the first.
  const int preset = qBound(0, request.FilterIndex, static_cast<int>(names.size()) - 1);
  // Indices outside the filters, such as -1 from indexOf on an unknown label, give no default
  // suffix.
  auto suffixFor = [&](int index) {
    return index >= 0 && index < static_cast<int>(request.Filters.size())
               ? QString::fromStdString(request.Filters[static_cast<std::size_t>(index)].Extension)
               : QString();
  };
  if (!names.isEmpty()) {
    dialog.selectNameFilter(names[preset]);
    dialog.setDefaultSuffix(suffixFor(preset));
  }
  // A name typed without extension gets the one of the file type selected when it is accepted.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    dialog.setDefaultSuffix(suffixFor(static_cast<int>(names.indexOf(filter))));
  });
  if (!request.FileName.isEmpty()) dialog.selectFile(request.FileName);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  // An accepted dialog with no selected file is treated like a cancel.
  if (files.isEmpty()) return std::nullopt;
  UiServices::FileChoice choice;
  choice.Path = files.first();
  // The index of the filter in use, or 0 when its label is not in the list.
  choice.FilterIndex = qMax(0, static_cast<int>(names.indexOf(dialog.selectedNameFilter())));
  return choice;
}

// A window-modal progress that appears after a second. Until it is there, the window repaints but
// takes no input, so that no other command changes the job while it prints; once it is there it
// blocks the window itself and its Cancel is the one input that counts.
class PrintProgressDialog : public PrintProgress {
 public:
  PrintProgressDialog(QWidget* parent, const EditionProfile& profile)
      : profile_(profile), dialog_(parent) {
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setWindowTitle(QCoreApplication::applicationName());
    dialog_.setCancelButtonText(QString::fromUtf8(Text(profile, TextId::CancelButton)));
    // The box appears only for a print that lasts longer than 1000 ms.
    dialog_.setMinimumDuration(1000);
    dialog_.setAutoClose(false);
    // Neither hidden nor reset on reaching the maximum, so the box stays until it is destroyed.
    dialog_.setAutoReset(false);
  }

  bool PageDone(int done, int total) override {
    dialog_.setMaximum(total);
    // The label names the page being printed: done 0 of 3 shows page 1, and done 3 of 3 stays at 3
    // through qMin.
    dialog_.setLabelText(QString::fromStdString(FillText(profile_, TextId::PrintProgressText,
                                                         std::to_string(qMin(done + 1, total)),
                                                         std::to_string(total))));
    dialog_.setValue(done);
    // Events are processed so that the window repaints; user input is held back until the box is
    // visible and its Cancel can take it.
    QCoreApplication::processEvents(dialog_.isVisible() ? QEventLoop::AllEvents
                                                        : QEventLoop::ExcludeUserInputEvents);
    // True as long as Cancel has not been pressed.
    return !dialog_.wasCanceled();
  }

 private:
  const EditionProfile& profile_;
  QProgressDialog dialog_;
};

}  // namespace

UiServices::Answer QtUiServices::Ask(QWidget* parent, const QString& text, const QString& caption,
                                     Icon icon, Buttons buttons) {
  QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::NoButton, parent);
  // Plain text, so that a message with markup characters shows them as they are.
  box.setTextFormat(Qt::PlainText);
  switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    // Yes is the default button, so Enter answers Yes.
    case Buttons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case Buttons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default: break;
  }
  // Escape or the close box: Cancel where there is one, else the negative answer.
  return buttons == Buttons::YesNo ? Answer::No
         : buttons == Buttons::Ok  ? Answer::Ok
                                   : Answer::Cancel;
}

void QtUiServices::ErrorBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                  parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

std::optional<UiServices::FileChoice> QtUiServices::OpenFileName(QWidget* parent,
                                                                 const FileDialogRequest& request) {
  return RunFileDialog(parent, request, false);
}

std::optional<UiServices::FileChoice> QtUiServices::SaveFileName(QWidget* parent,
                                                                 const FileDialogRequest& request) {
  return RunFileDialog(parent, request, true);
}

void QtUiServices::ShowAboutBox(QWidget* parent, const EditionProfile& profile, bool timed) {
  AboutBox box(profile, parent);
  if (timed) box.closeTimer()->start();
  box.exec();
}

bool QtUiServices::ExecPrintDialog(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  // Printer and copies only: the printout is always the whole document.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                    QAbstractPrintDialog::PrintCollateCopies);
  return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<PrintProgress> QtUiServices::PrintProgressFor(QWidget* parent,
                                                              const EditionProfile& profile) {
  return std::make_unique<PrintProgressDialog>(parent, profile);
}

int QtUiServices::ExecDialog(QDialog& dialog) { return dialog.exec(); }

int QtUiServices::ExecProgressDialog(QDialog& dialog) { return dialog.exec(); }

void UiServices::ReportError(QWidget* parent, const std::string& message) {
  // ErrorBoxText words the message before it reaches the Qt error box.
  ErrorBox(parent, QString::fromStdString(ErrorBoxText(message)));
}

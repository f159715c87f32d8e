/*
 * Turns the dialog hooks of the print, exchange and transfer commands into UiServices calls
 * parented on the main window. Every error text passes through ErrorBoxText before it reaches the
 * error box. The exchange file dialog remembers its last path through the caller's lastPath
 * reference, so that string and ui must outlive the returned hooks.
 */
#include "command_seams.h"

#include <QFileInfo>

#include "job/job_document.h"

namespace {

QString ErrorText(const QString& message) {
  return QString::fromStdString(ErrorBoxText(message.toStdString()));
}

}  // namespace

bool UiPrintDialogs::ExecPrintDialog(QPrinter& printer) {
  return ui_.ExecPrintDialog(parent_, printer);
}

void UiPrintDialogs::ShowErrorBox(const QString& text) { ui_.ErrorBox(parent_, ErrorText(text)); }

ExchangeDialogs UiExchangeDialogs(UiServices& ui, QWidget* parent, QString& lastPath,
                                  const QString& startDirectory) {
  ExchangeDialogs dialogs;
  dialogs.AskFileName = [&ui, parent, &lastPath, startDirectory](const FileDialogRequest& r) {
    UiServices::FileDialogRequest request;
    request.Title = r.Title;
    // Filters, Patterns and Extensions are matched by index. value(i) gives an empty string where
    // a list is shorter, and the extension stays empty unless AddExtension is set.
    for (qsizetype i = 0; i < r.Filters.size(); ++i)
      request.Filters.append({r.Filters[i], r.Patterns.value(i),
                              r.AddExtension ? r.Extensions.value(i) : QString()});
    if (lastPath.isEmpty()) {
      request.Directory = startDirectory;
    } else {
      const QFileInfo last(lastPath);
      request.Directory = last.absolutePath();
      request.FileName = last.fileName();
    }
    const auto choice = r.Save ? ui.SaveFileName(parent, request) : ui.OpenFileName(parent, request);
    FileDialogAnswer answer;
    // A cancelled dialog returns an empty answer and leaves lastPath as it was; only an accepted
    // choice replaces it.
    if (!choice) return answer;
    answer.Path = choice->Path;
    answer.FilterIndex = choice->FilterIndex;
    lastPath = choice->Path;
    return answer;
  };
  dialogs.ShowWarning = [&ui, parent](const QString& title, const QString& text) {
    ui.Message(parent, text, title, UiServices::Icon::Warning);
  };
  dialogs.ShowErrorBox = [&ui, parent](const QString& text) { ui.ErrorBox(parent, ErrorText(text)); };
  return dialogs;
}

TransferUi UiTransferDialogs(UiServices& ui) {
  TransferUi hooks;
  hooks.RunSettings = [&ui](QDialog& dialog) { return ui.ExecDialog(dialog); };
  hooks.Warn = [&ui](QWidget* parent, const QString& caption, const QString& text) {
    // An empty caption selects the error box; any caption selects a titled warning message
    // instead.
    if (caption.isEmpty()) {
      ui.ErrorBox(parent, ErrorText(text));
    } else {
      ui.Message(parent, text, caption, UiServices::Icon::Warning);
    }
  };
  return hooks;
}

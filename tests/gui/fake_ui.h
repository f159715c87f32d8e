// A scripted stand-in for the dialog seam: records every question, message, error box, file
// dialog, print dialog and dialog of the program's own, and answers from the lists the test fills.
// A question nobody scripted fails the test. A progress dialog (the transfer) asks nothing: it
// runs for real.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <QDialog>
#include <QPrinter>

#include "app/ui_services.h"
#include "job/print_layout.h"

class FakeUi : public UiServices {
 public:
  enum class Kind { Ask, Error, Open, Save, About, Print, Dialog, Progress, PrintProgress };
  struct Call {
    Kind kind;
    QString text;     // Print: the print job's title; Dialog, Progress: the window title
    QString caption;  // Dialog, Progress: the dialog's class
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    FileDialogRequest request;
    bool timed = false;
  };

  std::vector<Call> calls;
  std::deque<Answer> answers;                // for Yes/No(/Cancel) questions
  std::deque<std::optional<QString>> files;  // chosen paths; nullopt = cancelled
  std::deque<int> filterIndexes;             // filter entry chosen with the next file
  std::deque<std::optional<QString>>
      printTo;  // PDF file chosen in the print dialog; nullopt = cancelled
  std::deque<std::function<int(QDialog&)>> dialogs;  // play the user in the program's own dialogs

  // Printing: a printer queue chosen in the print dialog (used before printTo while it holds a
  // name), the pages told to the progress as (done, total), and the page after which the user
  // presses Cancel (-1: never). A page told runs `onPage` first, as the dialog's events would.
  std::deque<QString> printOn;
  std::vector<std::pair<int, int>> printPages;
  int cancelPrintAfter = -1;
  std::function<void(int done)> onPage;

  Answer Ask(QWidget*, const QString& text, const QString& caption, Icon icon,
             Buttons buttons) override {
    calls.push_back({Kind::Ask, text, caption, icon, buttons, {}, false});
    if (buttons == Buttons::Ok) return Answer::Ok;
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << text.toStdString();
      return Answer::Cancel;
    }
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }

  void ErrorBox(QWidget*, const QString& text) override {
    calls.push_back({Kind::Error, text, {}, Icon::Error, Buttons::Ok, {}, false});
  }

  std::optional<FileChoice> OpenFileName(QWidget*, const FileDialogRequest& request) override {
    return Choose(Kind::Open, request);
  }

  std::optional<FileChoice> SaveFileName(QWidget*, const FileDialogRequest& request) override {
    return Choose(Kind::Save, request);
  }

  void ShowAboutBox(QWidget*, const EditionProfile&, bool timed) override {
    calls.push_back({Kind::About, {}, {}, Icon::None, Buttons::Ok, {}, timed});
  }

  bool ExecPrintDialog(QWidget*, QPrinter& printer) override {
    calls.push_back({Kind::Print, printer.docName(), {}, Icon::None, Buttons::Ok, {}, false});
    if (!printOn.empty()) {
      printer.setPrinterName(printOn.front());
      printOn.pop_front();
      return true;
    }
    if (printTo.empty()) {
      ADD_FAILURE() << "unexpected print dialog: " << printer.docName().toStdString();
      return false;
    }
    std::optional<QString> pdf = printTo.front();
    printTo.pop_front();
    if (!pdf) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*pdf);
    return true;
  }

  std::unique_ptr<PrintProgress> PrintProgressFor(QWidget*, const EditionProfile&) override {
    calls.push_back({Kind::PrintProgress, {}, {}, Icon::None, Buttons::Ok, {}, false});
    return std::make_unique<ScriptedPrintProgress>(*this);
  }

  int ExecDialog(QDialog& dialog) override {
    calls.push_back({Kind::Dialog,
                     dialog.windowTitle(),
                     dialog.metaObject()->className(),
                     Icon::None,
                     Buttons::Ok,
                     {},
                     false});
    if (dialogs.empty()) {
      ADD_FAILURE() << "unexpected dialog: " << dialog.windowTitle().toStdString();
      return QDialog::Rejected;
    }
    std::function<int(QDialog&)> play = dialogs.front();
    dialogs.pop_front();
    return play(dialog);
  }

  int ExecProgressDialog(QDialog& dialog) override {
    calls.push_back({Kind::Progress,
                     dialog.windowTitle(),
                     dialog.metaObject()->className(),
                     Icon::None,
                     Buttons::Ok,
                     {},
                     false});
    return dialog.exec();
  }

  int Count(Kind kind) const {
    int n = 0;
    for (const Call& c : calls) n += c.kind == kind;
    return n;
  }
  std::vector<Call> Of(Kind kind) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.kind == kind) out.push_back(c);
    return out;
  }
  const Call& Last() const { return calls.back(); }

 private:
  struct ScriptedPrintProgress : PrintProgress {
    explicit ScriptedPrintProgress(FakeUi& ui) : ui_(ui) {}
    bool PageDone(int done, int total) override {
      ui_.printPages.emplace_back(done, total);
      if (ui_.onPage) ui_.onPage(done);
      return done != ui_.cancelPrintAfter;
    }
    FakeUi& ui_;
  };

  std::optional<FileChoice> Choose(Kind kind, const FileDialogRequest& request) {
    calls.push_back({kind, {}, {}, Icon::None, Buttons::Ok, request, false});
    if (files.empty()) {
      ADD_FAILURE() << "unexpected file dialog: " << request.Title.toStdString();
      return std::nullopt;
    }
    const bool cancelled = !files.front().has_value();
    const QString path = files.front().value_or(QString());
    files.pop_front();
    int index = request.FilterIndex;
    if (!filterIndexes.empty()) {
      index = filterIndexes.front();
      filterIndexes.pop_front();
    }
    if (cancelled) return std::nullopt;
    return FileChoice{path, index};
  }
};

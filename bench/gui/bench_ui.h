// The dialog seam of the window benchmarks: answers every open dialog with one file and asks
// nothing else (no About box, so start-up is measured without its 1.5 s).
#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "app/ui_services.h"
#include "job/print_layout.h"

class BenchUi : public UiServices {
 public:
  QString file;
  Answer Ask(QWidget*, const QString&, const QString&, Icon, Buttons) override {
    return Answer::No;
  }
  void ErrorBox(QWidget*, const QString&) override {}
  std::optional<FileChoice> OpenFileName(QWidget*, const FileDialogRequest&) override {
    return FileChoice{file, 0};
  }
  std::optional<FileChoice> SaveFileName(QWidget*, const FileDialogRequest&) override {
    return std::nullopt;
  }
  void ShowAboutBox(QWidget*, const EditionProfile&, bool) override {}
  bool ExecPrintDialog(QWidget*, QPrinter&) override { return false; }
  std::unique_ptr<PrintProgress> PrintProgressFor(QWidget*, const EditionProfile&) override {
    return nullptr;
  }
  int ExecDialog(QDialog&) override { return 0; }
  int ExecProgressDialog(QDialog&) override { return 0; }
};

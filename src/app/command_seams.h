// The dialog hooks of the print, exchange and transfer commands, built over the main window's one
// UiServices: every question those commands ask goes through the same seam as the window's own.
#pragma once

#include <QString>

#include "exchange_commands.h"
#include "qtprint/print_command.h"
#include "transfer_dialog.h"
#include "ui_services.h"

// The print dialog and the error box of a printout.
class UiPrintDialogs : public PrintUi {
 public:
  UiPrintDialogs(UiServices& ui, QWidget* parent) : ui_(ui), parent_(parent) {}
  bool ExecPrintDialog(QPrinter& printer) override;
  void ShowErrorBox(const QString& text) override;

 private:
  UiServices& ui_;
  QWidget* parent_;
};

// The file dialog, warnings and error box of Export or Import. The dialog opens on `lastPath`
// (the file last chosen in it during the run, remembered there), or in `startDirectory`.
ExchangeDialogs UiExchangeDialogs(UiServices& ui, QWidget* parent, QString& lastPath,
                                  const QString& startDirectory);

// The settings dialog before a transfer and the transfer's warnings and error boxes.
TransferUi UiTransferDialogs(UiServices& ui);

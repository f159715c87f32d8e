// TForm1's commands that run the work of other units: Print, Export, Import, Define Export
// Format, Download and Upload. Each asks the user through the window's UiServices.
#include <QCoreApplication>
#include <QFile>
#include <QPrinter>

#include "Data_format_ui.h"
#include "Unit4.h"
#include "command_seams.h"
#include "qtprint/print_command.h"
#include "rawconv/Jlxrawconv.h"
#include "text/ini_text.h"
#include "trans.h"
#include "veltran_main.h"

void TForm1::InstallCommands() {
  InstallCommand(LaterCommand::Print, [this] { MenuJobPrintClick(); });
  InstallCommand(LaterCommand::Export, [this] { MenuJobExportClick(); });
  InstallCommand(LaterCommand::Import, [this] { MenuJobImportClick(); });
  InstallCommand(LaterCommand::DefineExportFormat, [this] { MenuDefDataFormClick(); });
  InstallCommand(LaterCommand::Download, [this] { MenuReceiveClick(); });
  InstallCommand(LaterCommand::Upload, [this] { Menu_SendClick(); });
}

std::string TForm1::CommparaDir() const {
  if (!Environment.CommparaDir.empty()) return Environment.CommparaDir;
  return CommparaDirectory(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
}

// The lines as they stand: table edits since the last write-back are not printed.
void TForm1::MenuJobPrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  UiPrintDialogs dialogs(ui_, this);
  RunPrintCommand(dialogs, printer, profile_, WindowCaption(), doc_.Kind, doc_.Lines);
}

void TForm1::MenuJobExportClick() {
  // The write-back stands even when the dialog is then cancelled.
  if (profile_.ExportWritesBackFirst) TableToLines();
  ExportJobToFile(profile_, CommparaDir(), doc_.Lines,
                  UiExchangeDialogs(ui_, this, exportPath_, dialogDirectory_));
}

void TForm1::MenuJobImportClick() {
  if (!AskSaveChanges()) return;
  // Nothing of the open job changes until the new one has been read whole.
  std::optional<ImportedJob> job =
      ImportJobFromFile(profile_, UiExchangeDialogs(ui_, this, importPath_, dialogDirectory_));
  if (!job) return;
  ClearTable();
  doc_.Lines = std::move(job->Lines);
  ShowImportedJob(job->StatusText);
}

void TForm1::MenuDefDataFormClick() {
  TForm4 form(profile_, CommparaDir(), this);
  form.ShowErrorBox = [this](const QString& text) { ShowError(text.toStdString()); };
  ui_.ExecDialog(form);
}

TransferRequest TForm1::TransferRequestFor(TransferDirection direction) {
  doc_.Direction = direction;
  TransferRequest request;
  request.Direction = direction;
  request.InitialKind = doc_.Kind;
  request.Unit = &doc_.Unit;  // the English settings dialog sets the job's unit here
  request.Lines = &doc_.Lines;
  request.RawUnits = rawUnits_.get();
  request.CommparaDir = CommparaDir();
  request.ClosingPauseMs = Environment.TransferClosingPauseMs;
  request.MessagePauseMs = Environment.TransferMessagePauseMs;
  request.Ui = UiTransferDialogs(ui_);
  return request;
}

void TForm1::MenuReceiveClick() {
  if (!MenuJobNewClick()) return;
  const TransferResult result =
      TForm2::RunTransfer(profile_, TransferRequestFor(TransferDirection::Download), this);
  ShowDownloadResult(result.Kind);
}

void TForm1::Menu_SendClick() {
  if (doc_.Kind != DocumentKind::CoordinateJob) return;
  TableToLines();
  if (doc_.Lines.empty()) return;
  TForm2::RunTransfer(profile_, TransferRequestFor(TransferDirection::Upload), this);
}

// MainWindow's commands that run the work of other units: Print, Export, Import, Define Export
// Format, Download and Upload. Each asks the user through the window's UiServices.
#include <QCoreApplication>
#include <QFile>
#include <QPrinter>

#include "exchange_commands.h"
#include "main_window.h"
#include "print_command.h"
#include "rawconv/raw_records.h"
#include "text/ini_text.h"
#include "transfer_dialog.h"
#include "user_format_dialog.h"

void MainWindow::InstallCommands() {
  InstallCommand(LaterCommand::Print, [this] { PrintJob(); });
  InstallCommand(LaterCommand::Export, [this] { ExportJob(); });
  InstallCommand(LaterCommand::Import, [this] { ImportJob(); });
  InstallCommand(LaterCommand::DefineExportFormat, [this] { DefineExportFormat(); });
  InstallCommand(LaterCommand::Download, [this] { DownloadJob(); });
  InstallCommand(LaterCommand::Upload, [this] { UploadJob(); });
}

std::string MainWindow::CommparaDir() const {
  if (!Environment.CommparaDir.empty()) return Environment.CommparaDir;
  return CommparaDirectory(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
}

// The lines as they stand: table edits since the last write-back are not printed.
void MainWindow::PrintJob() {
  QPrinter printer(QPrinter::HighResolution);
  RunPrintCommand(ui_, this, printer, profile_, WindowCaption(), doc_.Kind, doc_.Lines);
}

void MainWindow::ExportJob() {
  // The write-back stands even when the dialog is then cancelled.
  if (profile_.ExportWritesBackFirst) TableToLines();
  ExportJobToFile(profile_, CommparaDir(), doc_.Lines,
                  ExchangeDialogs{ui_, this, exportPath_, dialogDirectory_});
}

void MainWindow::ImportJob() {
  if (!AskSaveChanges()) return;
  // Nothing of the open job changes until the new one has been read whole.
  std::optional<ImportedJob> job =
      ImportJobFromFile(profile_, ExchangeDialogs{ui_, this, importPath_, dialogDirectory_});
  if (!job) return;
  ClearTable();
  doc_.Lines = std::move(job->Lines);
  ShowImportedJob(QString::fromStdString(job->StatusText));
}

void MainWindow::DefineExportFormat() {
  UserFormatDialog form(profile_, CommparaDir(), ui_, this);
  ui_.ExecDialog(form);
}

TransferRequest MainWindow::TransferRequestFor(TransferDirection direction) {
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
  return request;
}

void MainWindow::DownloadJob() {
  if (!NewJob()) return;
  const TransferResult result =
      TransferDialog::RunTransfer(profile_, TransferRequestFor(TransferDirection::Download), ui_, this);
  ShowDownloadResult(result.Kind);
}

void MainWindow::UploadJob() {
  if (doc_.Kind != DocumentKind::CoordinateJob) return;
  TableToLines();
  if (doc_.Lines.empty()) return;
  TransferDialog::RunTransfer(profile_, TransferRequestFor(TransferDirection::Upload), ui_, this);
}

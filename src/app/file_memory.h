// What the main window's file dialogs and File menu keep from run to run, in AppSettings: the
// folder Open and Save As start in, the file, folder, format and coordinate system Import and
// Export last chose, and the File menu's numbered recent files.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "edition/edition_profile.h"
#include "exchange_commands.h"
#include "ui_services.h"

class AppSettings;
class QAction;
class QMenu;
class QWidget;

class FileMemory {
 public:
  // The recent files are listed in `fileMenu` above `exit`; choosing one calls `open` with it.
  FileMemory(const EditionProfile& profile, QMenu* fileMenu, QAction* exit,
             std::function<void(const QString& path)> open);
  ~FileMemory();

  // The Open or Save As dialog with its title and filter, in the folder last used.
  UiServices::FileDialogRequest JobDialog(const std::string& title,
                                          const std::string& filter) const;
  // The folder of a job file chosen, opened or dropped: the next Open or Save As starts there.
  void RememberJobFolder(const QString& path);

  // Import's or Export's dialogs, starting where they last were; KeepExchangeChoice keeps what
  // was chosen in them for the next run.
  ExchangeDialogs ExchangeDialogsFor(bool import, UiServices& ui, QWidget* parent);
  void KeepExchangeChoice(bool import);

  void RememberRecentFile(const std::string& path);  // opened or saved
  void ForgetRecentFile(const QString& path);        // gone

  // The main window's size and position when it last closed; empty: none kept.
  QByteArray WindowPlacement() const;
  void KeepWindowPlacement(const QByteArray& geometry);

 private:
  void ShowRecentFiles();

  std::unique_ptr<AppSettings> settings_;
  QString jobFolder_;                           // with a trailing "/"
  QString exportPath_;                          // the file last chosen in the export dialog
  QString importPath_;                          // and in the import dialog
  std::optional<ExchangeFormat> exportFormat_;  // the format last chosen in the export dialog
  std::optional<ExchangeFormat> importFormat_;  // and in the import dialog
  std::optional<std::string> exportSystem_;     // the system last chosen for an export
  std::optional<std::string> importSystem_;     // and for an import
  QMenu* menu_;
  QAction* separator_;            // between the recent files and Exit
  std::vector<QAction*> recent_;  // the numbered entries, newest first
  std::function<void(const QString&)> open_;
};

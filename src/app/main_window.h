// MainWindow, the main window: the open job shown as the point table or as a read-only listing,
// the menus, the tool bar, the search box and the status bar. The job itself is a JobSession:
// the window turns events into its operations, asks the user only through UiServices, and shows
// what the session then holds.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QMainWindow>

#include "edition/edition_profile.h"
#include "exchange/exchange_formats.h"
#include "exchange_commands.h"
#include "job/document_types.h"
#include "job/job_session.h"
#include "job/window_texts.h"
#include "ui_services.h"

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
class BevelPanel;
class FileMemory;
class ListingView;
class PlotView;
class PointGridView;
class PointTableModel;
class StatusPanels;
struct RawUnitState;
struct TransferRequest;

// Where the commands keep their settings, and the pauses that end a transfer. CommparaDir empty:
// the program's folder, or the user's configuration folder when that cannot be written.
struct CommandEnvironment {
  std::string CommparaDir;
  int TransferClosingPauseMs = 2000;
  int TransferMessagePauseMs = 2000;
};

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow(const EditionProfile& profile, UiServices& ui, CommandEnvironment environment = {},
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // Start-up with a command line: one argument ending in exactly ".BDT" is opened.
  void LoadStartupArguments(const QStringList& arguments);

  const JobDocument& Document() const { return session_.Document(); }
  const PointTable& Table() const { return session_.Table(); }
  bool InListingView() const { return listingShown_; }
  // The job's points on a plan instead of the table (a coordinate job only).
  bool InPlotView() const { return !listingShown_ && plotChosen_; }

  // ---- commands ----
  bool NewJob();  // false: cancelled in the save-changes question
  void OpenJob();
  bool SaveJob();    // true when the job was written
  bool SaveJobAs();  // true when the job was written
  void ExitProgram();
  void SortRecords();
  void DeleteRecord();
  void ClearRecords();
  void FindPoint();
  void ShowAbout();
  void PrintJob();
  void ExportJob();
  void ImportJob();
  void DefineExportFormat();
  void DownloadJob();
  void UploadJob();
  // A file of the recent-files list (one that is gone leaves the list with a message), and a
  // .BDT or .TXT file dropped onto the window: both open as Open does, after its question.
  void OpenRecentFile(const QString& path);
  void OpenDroppedFile(const QString& path);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void UpdateCommandStates();

  void BuildControls();
  void BuildMenus();
  void BuildToolBar();
  void InitialiseWindow();
  QAction* AddMenuItem(QMenu* menu, MenuItemId id);
  QToolButton* AddToolButton(ToolButtonId id, const char* icon);
  QToolButton* AddToolButton(const std::string& hint, const char* icon);

  // ---- events ----
  bool CanLeaveCell(int col, int row);
  bool GridKeyDown(int key,
                   Qt::KeyboardModifiers modifiers);  // true when the key was used up (Enter)
  bool IsMenuShortcut(int key, Qt::KeyboardModifiers modifiers) const;
  // Commits the cell being edited through the leave check before a command reads the table;
  // false when the check refused it (its message shown): the command must stop.
  bool CommitCellEdit();
  bool GridKeyAllowed(QChar key);  // false: the character is discarded
  void GridClicked();
  void SearchBoxKeyDown(int key);
  void IdleRecount();
  void ShowAppHint(const QString& hint);

  // What a download and an import leave to the window once the dialogs are over.
  void ShowDownloadResult(JobSession::TransferJob job, DocumentKind kind);
  void ShowImportedJob(std::vector<std::string> lines, const std::string& countText);
  std::string CommparaDir() const;
  TransferRequest TransferRequestFor(JobSession::TransferJob& job, TransferDirection direction);
  bool AskSaveChanges();
  // New, and the New a download begins with. Cancelled: stopped in the save-changes question.
  // RecordsKept: the early English edition's clear question was answered No.
  enum class NewOutcome { Cancelled, RecordsKept, Started };
  NewOutcome StartNew(bool forDownload);
  void ClearAllRecords();
  void ShowJobView();
  void ShowListingView();
  void SwitchView(QWidget* shown);
  // The plot instead of the table, or back; the cell being edited is checked first, and a
  // refusal keeps the table.
  void ShowPlotView(bool shown);
  void RefreshPlot();
  QString PlotNote() const;  // the records the plot leaves out, for the status bar
  void ShowJobTexts();
  // Moves the current cell as a command does (through the leave check); true if it moved.
  bool SelectCell(int col, int row);
  void SelectRowThenColumn(int row, int col);
  int CurrentCol() const;
  int CurrentRow() const;
  void ShowError(const std::string& message);

  void OpenPath(const QString& path);  // Open after its question and dialog
  void ShowImportReport(const ImportReport& report);

  const EditionProfile& profile_;
  UiServices& ui_;
  const CommandEnvironment environment_;
  JobSession session_;
  PointTableModel* model_ = nullptr;
  bool listingShown_ = false;
  bool plotChosen_ = false;                 // the job is shown as the plot rather than the table
  std::unique_ptr<RawUnitState> rawUnits_;  // the raw records' display units, kept for the run
  std::unique_ptr<FileMemory> files_;

  // ---- controls ----
  BevelPanel* toolPanel_ = nullptr;
  QLineEdit* searchBox_ = nullptr;
  PointGridView* pointGrid_ = nullptr;
  ListingView* listingView_ = nullptr;
  PlotView* plotView_ = nullptr;
  std::unique_ptr<StatusPanels> status_;
  QToolButton* newButton_ = nullptr;
  QToolButton* saveButton_ = nullptr;
  QToolButton* openButton_ = nullptr;
  QToolButton* printButton_ = nullptr;
  QToolButton* sortButton_ = nullptr;
  QToolButton* deleteButton_ = nullptr;
  QToolButton* clearButton_ = nullptr;
  QToolButton* findButton_ = nullptr;
  QToolButton* downloadButton_ = nullptr;
  QToolButton* uploadButton_ = nullptr;
  QToolButton* plotButton_ = nullptr;
  QMenu* jobMenu_ = nullptr;
  QMenu* recordMenu_ = nullptr;
  QMenu* commMenu_ = nullptr;
  QMenu* toolsMenu_ = nullptr;  // absent in the early English edition
  QMenu* helpMenu_ = nullptr;
  QAction* newAction_ = nullptr;
  QAction* openAction_ = nullptr;
  QAction* saveAction_ = nullptr;
  QAction* saveAsAction_ = nullptr;
  QAction* printAction_ = nullptr;
  QAction* importAction_ = nullptr;
  QAction* exportAction_ = nullptr;
  QAction* exitAction_ = nullptr;
  QAction* sortAction_ = nullptr;
  QAction* deleteAction_ = nullptr;
  QAction* clearAction_ = nullptr;
  QAction* plotAction_ = nullptr;
  QAction* downloadAction_ = nullptr;
  QAction* uploadAction_ = nullptr;
  QAction* defineFormatAction_ = nullptr;  // absent in the early English edition
  QAction* aboutAction_ = nullptr;
};

// MainWindow, the main window: the open job shown as the point table, its plot or a read-only
// listing, with the menus, the tool bar, the search box and the status bar. It is put together
// from parts: the command table (menus, tool bar, which command may run), the view stack (the
// job's three views), the status panels and the file memory (dialog folders, recent files). The
// job itself is a JobSession: the window turns events into its operations, asks the user only
// through UiServices, and after every change shows what the session then holds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>

#include "edition/edition_profile.h"
#include "exchange/exchange_formats.h"
#include "job/document_types.h"
#include "job/job_session.h"
#include "job/table_clipboard.h"
#include "ui_services.h"

class CommandTable;
class FileMemory;
class StatusPanels;
class ViewStack;
struct CommandLayout;
struct RawUnitState;
struct TransferRequest;
struct WindowCommand;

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
  bool InListingView() const { return session_.IsListing(); }
  // The job's points on a plan instead of the table (a coordinate job only).
  bool InPlotView() const;

  // ---- commands (main_window_commands.cpp) ----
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
  void ComputeCoordinates();  // a listing's observations reduced to a new coordinate job
  // Editing the table: each change is one step of the session's undo history.
  void UndoChange();
  void RedoChange();
  void CutCells();
  void CopyCells();
  void PasteCells();
  void InsertRecordRow();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // ---- the parts (main_window.cpp) ----
  std::vector<WindowCommand> Commands();
  static const CommandLayout& Layout();
  void AddKeyboardCommands();
  void OrderTabStops(QWidget* toolPanel);

  // What a change of the session touched, for ShowSession.
  enum class JobChange {
    Texts,     // the caption and the count
    Renamed,   // New: the texts, and the first record's cell made current
    Records,   // the cells and the texts
    Cleared,   // the cells, the texts and the first record's cell
    Replaced,  // another job: its cells or listing, the texts, a coordinate job's first cell
  };
  // The one step after every change of the session: the cells, the view the job belongs in, the
  // caption and count, and the current cell, as far as `change` touched them.
  void ShowSession(JobChange change);
  // Changes the session's records: the cell editor closes first (its text is in its cell
  // already, and would otherwise be written over the new cells), then ShowSession.
  void ChangeRecords(JobChange change, const std::function<void()>& apply);
  // After the view stack showed another view: the status bar, the hint and the commands.
  void ViewShown(bool plotWasShown);
  // The plot instead of the table, or back; the cell being edited is checked first, and a
  // refusal keeps the table.
  void ShowPlotView(bool shown);
  void ShowAppHint(const QString& hint);
  // What the last transfer or import left to say (UTF-8): in the hint panel whenever no other
  // hint is shown, until the next command or another file; empty: nothing.
  void SetJobNote(const QString& note);

  // ---- the table's events ----
  bool CanLeaveCell();
  bool GridKeyDown(int key,
                   Qt::KeyboardModifiers modifiers);  // true when the key was used up (Enter)
  bool GridKeyAllowed(QChar key);                     // false: the character is discarded
  void GridClicked();
  // Commits the cell being edited through the leave check before a command reads the table;
  // false when the check refused it (its message shown): the command must stop.
  bool CommitCellEdit();
  void IdleRecount();
  // Moves the current cell as a command does (through the leave check); true if it moved.
  bool SelectCell(int col, int row);
  void SelectRowThenColumn(int row, int col);
  int CurrentCol() const;
  int CurrentRow() const;

  // ---- commands' steps (main_window_commands.cpp) ----
  bool AskSaveChanges();
  // New, and the New a download begins with. Cancelled: stopped in the save-changes question.
  // RecordsKept: the early English edition's clear question was answered No. Unchanged: a fresh
  // job nobody touched, which New leaves as it is.
  enum class NewOutcome { Cancelled, RecordsKept, Started, Unchanged };
  NewOutcome StartNew(bool forDownload);
  // New in two steps: its questions (nothing of the job changes), then what they decided.
  NewOutcome AskBeforeNew();
  void ApplyNew(NewOutcome asked);
  void ClearAllRecords();
  // Save As once the user has said whether lines the job did not load go along.
  bool SaveJobAsKeeping(bool keepLinesPastCapacity);
  // After a job was opened, adopted or imported: one message with the lines of its file that
  // were not loaded and the values the table marks, when there is anything to say.
  void ShowJobNotes(bool justRead);
  std::string JobNotes(bool justRead) const;
  // The selected cells, or the current one (table rows).
  CellBlock SelectedBlock() const;
  std::string CommparaDir() const;
  TransferRequest TransferRequestFor(JobSession::TransferJob& job, TransferDirection direction);
  void ShowError(const std::string& message);

  // ---- files (main_window_files.cpp) ----
  void OpenPath(const QString& path);  // Open after its question and dialog
  // A file of the recent-files list (one that is gone leaves the list with a message), and a
  // .BDT or .TXT file dropped onto the window: both open as Open does, after its question.
  void OpenRecentFile(const QString& path);
  void OpenFile(const QString& path);
  // `notes`: what JobNotes says of the job imported, in the same message.
  void ShowImportReport(const ImportReport& report, const std::string& notes);

  const EditionProfile& profile_;
  UiServices& ui_;
  const CommandEnvironment environment_;
  JobSession session_;
  std::unique_ptr<RawUnitState> rawUnits_;  // the raw records' display units, kept for the run
  // The parts. The views and the command table are the window's children; the views go first
  // (see the destructor).
  ViewStack* views_ = nullptr;
  CommandTable* commands_ = nullptr;
  std::unique_ptr<StatusPanels> status_;
  std::unique_ptr<FileMemory> files_;
  QString jobNote_;
};

// MainWindow, the main window: the open job shown as the point table or as a read-only listing, the
// menus, the tool bar, the search box and the status bar. It turns events into calls of the core
// (job/job_document, job/point_table, job/window_texts) and asks the user only through UiServices.
//
// The commands other units build (Print, Import, Export, Download, Upload, Define Export Format)
// are wired by the window itself (main_window_commands.cpp): PrintJob and the others
// below, each asking through the window's UiServices. What they use:
//
//   Wiring a command. InstallCommand connects a handler to its menu item (and its tool button,
//   where there is one) and enables it as the views allow: Import, Export and Upload only in the
//   job view; Print, Download and Define Export Format in both. The window installs its own
//   handlers when it is built; a test may install another in their place:
//     form.InstallCommand(MainWindow::LaterCommand::Print, [&] { ... });
//   The QActions are also reachable as printAction(), importAction(), exportAction(),
//   downloadAction(), uploadAction() and defineFormatAction() (nullptr in the early English edition,
//   which has no Tools menu). Do not enable them by hand.
//
//   Where they keep their settings: Environment.CommparaDir names the folder of Commpara (empty:
//   the program's folder, or the user's configuration folder when that cannot be written); the
//   transfer dialog's pauses are Environment's too. Tests point them at a folder of their own.
//
//   The job: Document() is the one JobDocument (Lines, FilePath, JobName, Untitled, Modified,
//   Kind, Direction, Unit). Whoever adds or replaces lines sets Modified (loading a file does
//   not). Profile() is the edition, Ui() the dialog seam to ask the user through.
//
//   The table: TableToLines() rebuilds the lines from the table (Save, Upload, Export; it sets
//   Modified). LinesToTable() fills table rows from the lines without clearing; ClearTable()
//   empties every record row. Both keep the screen in step; never change Table() cells directly
//   without calling LinesToTable()/ClearTable() or RefreshTable() afterwards.
//
//   Before replacing the job: `if (!form.AskSaveChanges()) return;` (Import) or
//   `if (!form.NewJob()) return;` (Download): false means the user cancelled, or chose
//   to save and then cancelled or failed; the calling command must stop without changing anything.
//
//   After a download: ShowDownloadResult(kind) does the main window's part (coordinate job: table,
//   job view, Sort, count, row 1; listing: listing view, Modified, caption with the listing
//   suffix). After an import has cleared the table and put its lines into Document().Lines:
//   ShowImportedJob(count text) (table, point count, row 1 column 0, Untitled and Modified set).
//   ShowJobView()/ShowListingView() switch the views; ShowListingView() shows Document().Lines as
//   they are then (call it again after changing them). WindowCaption() is the caption (the print
//   job title ends with it). Sort is SortRecords().
//   An error that stops a command: ShowError("Cannot create file ...").
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QMainWindow>

#include "edition/edition_profile.h"
#include "job/document_types.h"
#include "job/job_document.h"
#include "job/point_table.h"
#include "job/window_texts.h"
#include "ui_services.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class BevelPanel;
class ListingView;
class PointGridView;
class PointTableModel;
struct RawUnitState;
struct TransferRequest;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow(const EditionProfile& profile, UiServices& ui, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Start-up with a command line: one argument ending in exactly ".BDT" is opened.
  void LoadStartupArguments(const QStringList& arguments);

  // ---- for the commands other units build (see the comment at the top) ----
  enum class LaterCommand { Print, Import, Export, Download, Upload, DefineExportFormat };
  void InstallCommand(LaterCommand command, std::function<void()> handler);
  QAction* printAction() const { return printAction_; }
  QAction* importAction() const { return importAction_; }
  QAction* exportAction() const { return exportAction_; }
  QAction* downloadAction() const { return downloadAction_; }
  QAction* uploadAction() const { return uploadAction_; }
  QAction* defineFormatAction() const { return defineFormatAction_; }

  // What the commands read beyond the job; see the top of this file.
  struct CommandEnvironment {
    std::string CommparaDir;  // empty: where the program keeps Commpara
    int TransferClosingPauseMs = 2000;
    int TransferMessagePauseMs = 2000;
  };
  CommandEnvironment Environment;

  const EditionProfile& Profile() const { return profile_; }
  UiServices& Ui() const { return ui_; }
  JobDocument& Document() { return doc_; }
  const JobDocument& Document() const { return doc_; }
  const PointTable& Table() const { return table_; }
  PointTable& Table() { return table_; }

  void TableToLines();
  void LinesToTable();
  void ClearTable();
  void RefreshTable();
  bool AskSaveChanges();
  void ShowJobView();
  void ShowListingView();
  bool InListingView() const { return listingShown_; }
  void ShowDownloadResult(DocumentKind kind);
  void ShowImportedJob(const QString& countText);
  QString WindowCaption() const { return windowTitle(); }
  void ShowError(const std::string& message);

  // ---- commands ----
  bool NewJob();       // false: cancelled in the save-changes question
  void OpenJob();
  bool SaveJob();      // true when the job was written
  bool SaveJobAs();    // true when the job was written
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

  // ---- events ----
  bool CanLeaveCell(int col, int row);  // CanSelect
  bool GridKeyDown(int key);              // true when the key was used up (Enter)
  bool GridKeyAllowed(QChar key);           // false: the character is discarded
  void GridClicked();
  void SearchBoxKeyDown(int key);
  void IdleRecount();
  void ShowAppHint(const QString& hint);

  // Moves the current cell as a command does (through the leave check); true if it moved.
  bool SelectCell(int col, int row);
  int CurrentCol() const;
  int CurrentRow() const;
  QString StatusPanelText(int panel) const;
  bool StatusBarIsSinglePanel() const;

  // ---- controls, as the form designer names them ----
  BevelPanel* toolPanel = nullptr;
  QLineEdit* searchBox = nullptr;
  PointGridView* pointGrid = nullptr;
  ListingView* listingView = nullptr;
  QToolButton* newButton = nullptr;
  QToolButton* saveButton = nullptr;
  QToolButton* openButton = nullptr;
  QToolButton* printButton = nullptr;
  QToolButton* sortButton = nullptr;
  QToolButton* deleteButton = nullptr;
  QToolButton* clearButton = nullptr;
  QToolButton* findButton = nullptr;
  QToolButton* downloadButton = nullptr;
  QToolButton* uploadButton = nullptr;
  QMenu* jobMenu = nullptr;
  QMenu* recordMenu = nullptr;
  QMenu* commMenu = nullptr;
  QMenu* toolsMenu = nullptr;  // absent in the early English edition
  QMenu* helpMenu = nullptr;
  QAction* newAction = nullptr;
  QAction* openAction = nullptr;
  QAction* saveAction = nullptr;
  QAction* saveAsAction = nullptr;
  QAction* exitAction = nullptr;
  QAction* sortAction = nullptr;
  QAction* deleteAction = nullptr;
  QAction* clearAction = nullptr;
  QAction* aboutAction = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void BuildToolBar();
  void BuildStatusBar();
  void InitialiseWindow();
  QAction* AddMenuItem(QMenu* menu, MenuItemId id);
  QToolButton* AddToolButton(ToolButtonId id, const char* icon);
  void InstallCommands();
  void UpdateCommandStates();
  std::string CommparaDir() const;
  TransferRequest TransferRequestFor(TransferDirection direction);
  void ClearAllRecords();
  void SelectRowThenColumn(int row, int col);
  void WritePanel(int panel, const std::string& text);
  void SetCaption(const std::string& caption);
  void ShowListingText();
  void SetStatusPanels(bool single);
  UiServices::FileDialogRequest FileRequest(const std::string& title, const std::string& filter) const;
  void RememberDirectory(const QString& path);

  const EditionProfile& profile_;
  UiServices& ui_;
  JobDocument doc_;
  PointTable table_;
  RecountState recount_;
  PointTableModel* model_ = nullptr;
  bool listingShown_ = false;
  QString dialogDirectory_;
  std::array<QLabel*, 3> panels_{};

  QAction* printAction_ = nullptr;
  QAction* importAction_ = nullptr;
  QAction* exportAction_ = nullptr;
  QAction* downloadAction_ = nullptr;
  QAction* uploadAction_ = nullptr;
  QAction* defineFormatAction_ = nullptr;
  std::map<LaterCommand, std::function<void()>> installed_;
  std::unique_ptr<RawUnitState> rawUnits_;  // the raw records' display units, kept for the run
  QString exportPath_;  // the file last chosen in the export dialog
  QString importPath_;  // and in the import dialog
};

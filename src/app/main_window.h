// MainWindow, the main window: the open job shown as the point table or as a read-only listing,
// the menus, the tool bar, the search box and the status bar. The job itself is a JobSession:
// the window turns events into its operations, asks the user only through UiServices, and shows
// what the session then holds.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QMainWindow>

#include "edition/edition_profile.h"
#include "job/document_types.h"
#include "job/job_session.h"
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

  // A command's menu item (and its tool button, where there is one) runs `handler`. The window
  // installs its own when it is built; enabled as the views allow.
  enum class LaterCommand { Print, Import, Export, Download, Upload, DefineExportFormat };
  void InstallCommand(LaterCommand command, std::function<void()> handler);
  QAction* printAction() const { return printAction_; }
  QAction* importAction() const { return importAction_; }
  QAction* exportAction() const { return exportAction_; }
  QAction* downloadAction() const { return downloadAction_; }
  QAction* uploadAction() const { return uploadAction_; }
  QAction* defineFormatAction() const { return defineFormatAction_; }  // no Tools menu: null

  // Where the commands keep their settings. CommparaDir empty: the program's folder, or the
  // user's configuration folder when that cannot be written.
  struct CommandEnvironment {
    std::string CommparaDir;
    int TransferClosingPauseMs = 2000;
    int TransferMessagePauseMs = 2000;
  };
  CommandEnvironment Environment;

  const JobDocument& Document() const { return session_.Document(); }
  const PointTable& Table() const { return session_.Table(); }
  bool InListingView() const { return listingShown_; }

  // What a download and an import leave to the window once the dialogs are over.
  void ShowDownloadResult(JobSession::TransferJob job, DocumentKind kind);
  void ShowImportedJob(std::vector<std::string> lines, const std::string& countText);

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
  TransferRequest TransferRequestFor(JobSession::TransferJob& job, TransferDirection direction);
  bool AskSaveChanges();
  void ClearAllRecords();
  void ShowJobView();
  void ShowListingView();
  void ShowJobTexts();
  void SelectRowThenColumn(int row, int col);
  void WritePanel(int panel, const std::string& text);
  void SetStatusPanels(bool single);
  UiServices::FileDialogRequest FileRequest(const std::string& title, const std::string& filter) const;
  void RememberDirectory(const QString& path);
  void ShowError(const std::string& message);

  const EditionProfile& profile_;
  UiServices& ui_;
  JobSession session_;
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

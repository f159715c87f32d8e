// The tests' way into MainWindow, whose friend it is: the controls, the status bar, the current
// cell, and the window's inner steps that a test drives on its own (the idle recount, what a
// download or an import leaves behind, a command's handler).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QLabel>

#include "app/main_window.h"

class MainWindowProbe {
 public:
  using Command = MainWindow::ReplaceableCommand;

  explicit MainWindowProbe(MainWindow& window) : w_(window) {}

  BevelPanel* toolPanel() const { return w_.toolPanel_; }
  QLineEdit* searchBox() const { return w_.searchBox_; }
  PointGridView* pointGrid() const { return w_.pointGrid_; }
  ListingView* listingView() const { return w_.listingView_; }
  PlotView* plotView() const { return w_.plotView_; }
  QToolButton* plotButton() const { return w_.plotButton_; }
  QAction* plotAction() const { return w_.plotAction_; }
  QToolButton* newButton() const { return w_.newButton_; }
  QToolButton* saveButton() const { return w_.saveButton_; }
  QToolButton* openButton() const { return w_.openButton_; }
  QToolButton* printButton() const { return w_.printButton_; }
  QToolButton* sortButton() const { return w_.sortButton_; }
  QToolButton* deleteButton() const { return w_.deleteButton_; }
  QToolButton* clearButton() const { return w_.clearButton_; }
  QToolButton* findButton() const { return w_.findButton_; }
  QToolButton* downloadButton() const { return w_.downloadButton_; }
  QToolButton* uploadButton() const { return w_.uploadButton_; }
  QMenu* recordMenu() const { return w_.recordMenu_; }
  QMenu* toolsMenu() const { return w_.toolsMenu_; }
  QAction* newAction() const { return w_.newAction_; }
  QAction* saveAction() const { return w_.saveAction_; }
  QAction* saveAsAction() const { return w_.saveAsAction_; }
  QAction* printAction() const { return w_.printAction_; }
  QAction* importAction() const { return w_.importAction_; }
  QAction* exportAction() const { return w_.exportAction_; }
  QAction* exitAction() const { return w_.exitAction_; }
  QAction* sortAction() const { return w_.sortAction_; }
  QAction* deleteAction() const { return w_.deleteAction_; }
  QAction* clearAction() const { return w_.clearAction_; }
  QAction* downloadAction() const { return w_.downloadAction_; }
  QAction* uploadAction() const { return w_.uploadAction_; }
  QAction* defineFormatAction() const { return w_.defineFormatAction_; }
  QAction* aboutAction() const { return w_.aboutAction_; }
  QMenu* jobMenu() const { return w_.jobMenu_; }
  const std::vector<QAction*>& recentActions() const { return w_.recentActions_; }

  // The status bar: 0 hints, 1 record count, 2 row. A listing shows panel 0 alone.
  QString PanelText(int panel) const {
    return w_.panels_.at(static_cast<std::size_t>(panel))->text();
  }
  bool StatusBarIsSinglePanel() const {
    return w_.panels_[1]->isHidden() && w_.panels_[2]->isHidden();
  }

  int CurrentCol() const { return w_.CurrentCol(); }
  int CurrentRow() const { return w_.CurrentRow(); }
  // Moves the current cell as a command does (through the leave check); true if it moved.
  bool SelectCell(int col, int row) { return w_.SelectCell(col, row); }
  void IdleRecount() { w_.IdleRecount(); }

  void InstallCommand(Command command, std::function<void()> handler) {
    w_.InstallCommand(command, std::move(handler));
  }
  void ShowDownloadResult(JobSession::TransferJob job, DocumentKind kind) {
    w_.ShowDownloadResult(std::move(job), kind);
  }
  void ShowImportedJob(std::vector<std::string> lines, const std::string& countText) {
    w_.ShowImportedJob(std::move(lines), countText);
  }

 private:
  MainWindow& w_;
};

// The tests' way into MainWindow from outside: its controls found by their object names, the
// status bar's panels, the current cell, and the moment the event loop goes idle.
#pragma once

#include <vector>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "app/listing_view.h"
#include "app/main_window.h"
#include "app/plot_view.h"
#include "app/point_grid_view.h"

class MainWindowProbe {
 public:
  explicit MainWindowProbe(MainWindow& window) : w_(window) {}

  QLineEdit* searchBox() const { return Named<QLineEdit>("searchBox"); }
  PointGridView* pointGrid() const { return Named<PointGridView>("pointGrid"); }
  ListingView* listingView() const { return Named<ListingView>("listingView"); }
  PlotView* plotView() const { return Named<PlotView>("plotView"); }
  QToolButton* plotButton() const { return Named<QToolButton>("plotButton"); }
  QAction* plotAction() const { return Named<QAction>("plotAction"); }
  QToolButton* newButton() const { return Named<QToolButton>("newButton"); }
  QToolButton* saveButton() const { return Named<QToolButton>("saveButton"); }
  QToolButton* openButton() const { return Named<QToolButton>("openButton"); }
  QToolButton* printButton() const { return Named<QToolButton>("printButton"); }
  QToolButton* sortButton() const { return Named<QToolButton>("sortButton"); }
  QToolButton* deleteButton() const { return Named<QToolButton>("deleteButton"); }
  QToolButton* clearButton() const { return Named<QToolButton>("clearButton"); }
  QToolButton* undoButton() const { return Named<QToolButton>("undoButton"); }
  QToolButton* redoButton() const { return Named<QToolButton>("redoButton"); }
  QToolButton* findButton() const { return Named<QToolButton>("findButton"); }
  QToolButton* downloadButton() const { return Named<QToolButton>("downloadButton"); }
  QToolButton* uploadButton() const { return Named<QToolButton>("uploadButton"); }
  QMenu* jobMenu() const { return Named<QMenu>("jobMenu"); }
  QMenu* recordMenu() const { return Named<QMenu>("recordMenu"); }
  QMenu* toolsMenu() const { return Named<QMenu>("toolsMenu"); }  // none in early English
  QAction* newAction() const { return Named<QAction>("newAction"); }
  QAction* saveAction() const { return Named<QAction>("saveAction"); }
  QAction* saveAsAction() const { return Named<QAction>("saveAsAction"); }
  QAction* printAction() const { return Named<QAction>("printAction"); }
  QAction* importAction() const { return Named<QAction>("importAction"); }
  QAction* exportAction() const { return Named<QAction>("exportAction"); }
  QAction* exitAction() const { return Named<QAction>("exitAction"); }
  QAction* sortAction() const { return Named<QAction>("sortAction"); }
  QAction* deleteAction() const { return Named<QAction>("deleteAction"); }
  QAction* clearAction() const { return Named<QAction>("clearAction"); }
  QAction* undoAction() const { return Named<QAction>("undoAction"); }
  QAction* redoAction() const { return Named<QAction>("redoAction"); }
  QAction* downloadAction() const { return Named<QAction>("downloadAction"); }
  QAction* uploadAction() const { return Named<QAction>("uploadAction"); }
  QAction* defineFormatAction() const { return Named<QAction>("defineFormatAction"); }
  QAction* aboutAction() const { return Named<QAction>("aboutAction"); }
  // The File menu's recent-files entries, newest first.
  std::vector<QAction*> recentActions() const {
    std::vector<QAction*> entries;
    for (QAction* a : jobMenu()->actions())
      if (a->objectName() == QLatin1String("recentFile")) entries.push_back(a);
    return entries;
  }

  // The status bar: 0 hints, 1 record count, 2 row. A listing shows panel 0 alone.
  QString PanelText(int panel) const { return Panel(panel)->text(); }
  bool StatusBarIsSinglePanel() const { return Panel(1)->isHidden() && Panel(2)->isHidden(); }

  int CurrentCol() const { return pointGrid()->CurrentCol(); }
  int CurrentRow() const { return pointGrid()->CurrentRow(); }
  // Moves the current cell as a command does (through the leave check); true if it moved.
  bool SelectCell(int col, int row) { return pointGrid()->MoveTo(col, row); }
  // The event loop is about to wait for events: the window recounts the records then.
  void IdleRecount() { emit QAbstractEventDispatcher::instance()->aboutToBlock(); }

 private:
  template <typename T>
  T* Named(const char* name) const {
    return w_.findChild<T*>(QLatin1String(name));
  }
  QLabel* Panel(int panel) const {
    return w_.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel));
  }

  MainWindow& w_;
};

// The views of the open job, one shown at a time: the point table, the read-only listing of an
// observation job and the plot of a coordinate job. The session decides between its listing and
// the job view; in the job view the user chooses the table or the plot.
#pragma once

#include <array>
#include <memory>

#include <QWidget>

#include "edition/edition_profile.h"
#include "job/point_table.h"

class JobSession;
class ListingView;
class PlotView;
class PointGridView;
class PointTableModel;

class ViewStack : public QWidget {
  Q_OBJECT
 public:
  ViewStack(const EditionProfile& profile, JobSession& session, const QFont& tableFont,
            const QFont& listingFont, QWidget* parent);
  ~ViewStack() override;

  PointTableModel& Model() const { return *model_; }
  PointGridView* Grid() const { return grid_; }
  PlotView* Plot() const { return plot_; }
  ListingView* Listing() const { return listing_; }

  bool ListingShown() const;
  bool PlotShown() const;
  bool PlotChosen() const { return plotChosen_; }
  // The view of the job that takes the keys: the plot when it is shown, else the table.
  QWidget* JobView() const;

  // Shows the view the session's job belongs in, when another is shown: the listing, or the job
  // view. With `linesChanged` a listing shown reads its lines again. True when it showed one.
  bool FollowSession(bool linesChanged);
  // The job view: the table or the plot, whichever was chosen last (the plot drawn afresh).
  void ShowJob();
  // The plot rather than the table in the job view, from the next ShowJob on.
  void ChoosePlot(bool chosen) { plotChosen_ = chosen; }
  // The records the plot leaves out, for the status bar; empty when it shows them all.
  QString PlotNote() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // The table changed under the plot shown, and the plot has been drawn again.
  void PlotRedrawn();
  // A point was picked in the plot: its row is the table's current row now.
  void PointPicked(int row);

 private:
  void ShowListing();
  void RefreshPlot();
  void Switch(QWidget* shown);
  void SpreadColumns();

  const EditionProfile& profile_;
  JobSession& session_;
  std::unique_ptr<PointTableModel> model_;
  PointGridView* grid_ = nullptr;
  ListingView* listing_ = nullptr;
  PlotView* plot_ = nullptr;
  bool plotChosen_ = false;
  std::array<int, kTableColumns> columnWidths_{};  // what the edition's font or the user chose
  bool spreading_ = false;
};

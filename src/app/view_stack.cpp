// MainWindow's views of the job: the table, the listing and the plot, one shown at a time.
#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "bevel_panel.h"
#include "edition/text_catalogue.h"
#include "listing_view.h"
#include "main_window.h"
#include "plot_view.h"
#include "point_grid_view.h"
#include "screen_fonts.h"
#include "status_panels.h"
#include "window_text.h"

void MainWindow::BuildControls() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  toolPanel_ = new BevelPanel(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::Raised, 1, central);
  toolPanel_->setObjectName(QStringLiteral("toolPanel"));
  toolPanel_->setFixedHeight(40);
  column->addWidget(toolPanel_);

  auto* body = new QWidget(central);
  auto* row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  model_ = new PointTableModel(session_, this);
  pointGrid_ = new PointGridView(model_, body);
  pointGrid_->setObjectName(QStringLiteral("pointGrid"));
  const bool chinese = profile_.Texts == TextColumn::Chinese;
  pointGrid_->setFont(chinese ? ScreenFont(ScreenFace::SongTi, 15)
                              : ScreenFont(ScreenFace::TimesNewRoman, 16));
  pointGrid_->horizontalHeader()->setFont(pointGrid_->font());
  // The table's own widths, wider where the edition's font needs more to show a whole name or
  // coordinate; the table is 600 pixels wide unless its columns need more.
  pointGrid_->FitColumnsToTexts({93, 93, 117, 128, 128});
  pointGrid_->setFixedWidth(std::max(600, pointGrid_->WidthForColumns()));
  pointGrid_->verticalHeader()->setMinimumSectionSize(10);
  pointGrid_->verticalHeader()->setDefaultSectionSize(22);
  pointGrid_->horizontalHeader()->setFixedHeight(22);
  pointGrid_->SetHooks(
      [this](int col, int r) { return CanLeaveCell(col, r); },
      [this](int key, Qt::KeyboardModifiers modifiers) { return GridKeyDown(key, modifiers); },
      [this](QChar ch) { return GridKeyAllowed(ch); }, [this] { GridClicked(); });
  row->addWidget(pointGrid_, 0, Qt::AlignLeft);

  listingView_ = new ListingView(body);
  listingView_->setObjectName(QStringLiteral("listingView"));
  listingView_->SetWrap(profile_.WrapListing);
  listingView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  listingView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  switch (profile_.Texts) {
    case TextColumn::Chinese:
      listingView_->setFont(ScreenFont(ScreenFace::TimesNewRoman, 14));
      break;
    case TextColumn::English:
      listingView_->setFont(ScreenFont(ScreenFace::TimesNewRoman, 15));
      break;
    case TextColumn::EarlyEnglish: listingView_->setFont(ScreenFont(ScreenFace::SongTi, 16)); break;
  }
  listingView_->hide();
  row->addWidget(listingView_, 1);

  plotView_ = new PlotView(body);
  plotView_->setObjectName(QStringLiteral("plotView"));
  plotView_->setFont(pointGrid_->font());
  plotView_->SetPointClicked([this](int r) { SelectCell(CurrentCol(), r); });
  plotView_->hide();
  row->addWidget(plotView_, 1);
  // Whatever changes the table (a command, a download, an import) is drawn again at once.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] {
    if (!InPlotView()) return;
    RefreshPlot();
    ShowAppHint(QString());
  });

  column->addWidget(body, 1);
  setCentralWidget(central);
}

// One view at a time: the others hide before `shown` appears, since two views side by side even
// for a moment would widen the window for good. A view that has the focus gives it up before it
// hides (a table that loses the focus by hiding would be sent a Tab of its own and move its
// current cell), and the view shown in its place takes it.
void MainWindow::SwitchView(QWidget* shown) {
  bool switched = false;
  QWidget* focus = QApplication::focusWidget();
  for (QWidget* view : {static_cast<QWidget*>(pointGrid_), static_cast<QWidget*>(listingView_),
                        static_cast<QWidget*>(plotView_)}) {
    if (view == shown || view->isHidden()) continue;
    if (focus && (focus == view || view->isAncestorOf(focus))) focus->clearFocus();
    view->hide();
    switched = true;
  }
  shown->show();
  if (switched) shown->setFocus();
}

// The job view is the table or the plot, whichever the user chose last.
void MainWindow::ShowJobView() {
  listingShown_ = false;
  if (plotChosen_) RefreshPlot();
  SwitchView(plotChosen_ ? static_cast<QWidget*>(plotView_) : pointGrid_);
  listingView_->SetLines(nullptr);
  status_->SetSingle(false);
  if (plotChosen_) ShowAppHint(QString());
  UpdateCommandStates();
}

void MainWindow::ShowListingView() {
  const bool wasPlot = InPlotView();
  listingShown_ = true;
  listingView_->SetLines(&session_.Document().Lines);
  SwitchView(listingView_);
  listingView_->setFocus();
  status_->SetSingle(true);
  if (wasPlot) ShowAppHint(QString());
  UpdateCommandStates();
}

void MainWindow::ShowPlotView(bool shown) {
  if (shown == plotChosen_) return;
  if (shown && !listingShown_) {
    // The plot shows the table as it stands: a cell still being typed into is checked first.
    if (!CommitCellEdit()) {
      plotAction_->setChecked(false);
      return;
    }
    pointGrid_->CloseCellEditor();
  }
  plotChosen_ = shown;
  if (listingShown_) return;
  ShowJobView();
  if (shown) plotView_->FitToPoints();
  ShowAppHint(QString());
}

void MainWindow::RefreshPlot() {
  plotView_->SetPoints(session_.Table());
  plotView_->SetSelectedRow(CurrentRow());
}

QString MainWindow::PlotNote() const {
  const int left = plotView_->NotPlotted();
  if (left == 0) return QString();
  if (left == 1) return Utf8(Text(profile_, TextId::PlotOneNotPlotted));
  return Utf8(Text(profile_, TextId::PlotSomeNotPlotted)).arg(left);
}

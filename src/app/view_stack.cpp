#include "view_stack.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStringList>

#include "edition/text_catalogue.h"
#include "job/job_session.h"
#include "listing_view.h"
#include "plot_view.h"
#include "point_grid_view.h"
#include "window_text.h"

ViewStack::ViewStack(const EditionProfile& profile, JobSession& session, const QFont& tableFont,
                     const QFont& listingFont, QWidget* parent)
    : QWidget(parent),
      profile_(profile),
      session_(session),
      model_(std::make_unique<PointTableModel>(session)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  grid_ = new PointGridView(model_.get(), this);
  grid_->setObjectName(QStringLiteral("pointGrid"));
  grid_->setFont(tableFont);
  grid_->horizontalHeader()->setFont(grid_->font());
  // The table's own widths, wider where the edition's font needs more to show a whole name or
  // coordinate; the table is 600 pixels wide unless its columns need more.
  grid_->FitColumnsToTexts({93, 93, 117, 128, 128});
  for (int col = 0; col < kTableColumns; ++col) columnWidths_[col] = grid_->columnWidth(col);
  // The table is as wide as the window: wider than its columns need, they share what is left
  // over; on a small screen it scrolls sideways.
  grid_->setMinimumWidth(200);
  grid_->viewport()->installEventFilter(this);
  // A column the user widens or narrows keeps that width as its own.
  connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int col, int, int width) {
            if (!spreading_ && col >= 0 && col < kTableColumns) columnWidths_[col] = width;
          });
  grid_->verticalHeader()->setMinimumSectionSize(10);
  grid_->verticalHeader()->setDefaultSectionSize(22);
  grid_->horizontalHeader()->setFixedHeight(22);
  row->addWidget(grid_, 1);

  listing_ = new ListingView(this);
  listing_->setObjectName(QStringLiteral("listingView"));
  listing_->SetWrap(profile.WrapListing);
  listing_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  listing_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  listing_->setFont(listingFont);
  listing_->hide();
  row->addWidget(listing_, 1);

  plot_ = new PlotView(this);
  plot_->setObjectName(QStringLiteral("plotView"));
  plot_->setFont(grid_->font());
  plot_->SetLabelTexts(
      {Utf8(Text(profile, TextId::PlotLabelNames)), Utf8(Text(profile, TextId::PlotLabelCodes)),
       Utf8(Text(profile, TextId::PlotLabelHeights))},
      Utf8(Text(profile, TextId::PlotLabelsHint)));
  plot_->SetPointClicked([this](int r) {
    if (grid_->MoveTo(grid_->CurrentCol(), r)) emit PointPicked(r);
  });
  plot_->hide();
  row->addWidget(plot_, 1);
  // Whatever changes the table (a command, a download, an import) is drawn again at once.
  connect(model_.get(), &QAbstractItemModel::dataChanged, this, [this] {
    if (!PlotShown()) return;
    RefreshPlot();
    emit PlotRedrawn();
  });
}

bool ViewStack::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_->viewport() && event->type() == QEvent::Resize) SpreadColumns();
  return QWidget::eventFilter(watched, event);
}

// The columns at their own widths, or wider in the same proportions when the table has more
// room than they need.
void ViewStack::SpreadColumns() {
  int own = 0;
  for (int width : columnWidths_) own += width;
  const int room = grid_->viewport()->width();
  spreading_ = true;
  int given = 0;
  for (int col = 0; col < kTableColumns; ++col) {
    int width = columnWidths_[col];
    if (room > own) {
      width = col + 1 < kTableColumns ? columnWidths_[col] * room / own : room - given;
      width = std::max(width, columnWidths_[col]);
    }
    given += width;
    grid_->setColumnWidth(col, width);
  }
  spreading_ = false;
}

// The table goes before the model it shows.
ViewStack::~ViewStack() { delete grid_; }

bool ViewStack::ListingShown() const { return !listing_->isHidden(); }
bool ViewStack::PlotShown() const { return !plot_->isHidden(); }

QWidget* ViewStack::JobView() const { return PlotShown() ? static_cast<QWidget*>(plot_) : grid_; }

bool ViewStack::FollowSession(bool linesChanged) {
  if (session_.IsListing()) {
    if (ListingShown() && !linesChanged) return false;
    ShowListing();
  } else {
    if (!ListingShown()) return false;
    ShowJob();
  }
  return true;
}

void ViewStack::ShowJob() {
  if (plotChosen_) RefreshPlot();
  Switch(plotChosen_ ? static_cast<QWidget*>(plot_) : grid_);
  listing_->SetLines(nullptr);
}

void ViewStack::ShowListing() {
  listing_->SetLines(&session_.Document().Lines);
  Switch(listing_);
  listing_->setFocus();
}

// One view at a time: the others hide before `shown` appears, since two views side by side even
// for a moment would widen the window for good. A view that has the focus gives it up before it
// hides (a table that loses the focus by hiding would be sent a Tab of its own and move its
// current cell), and the view shown in its place takes it.
void ViewStack::Switch(QWidget* shown) {
  bool switched = false;
  QWidget* focus = QApplication::focusWidget();
  for (QWidget* view : {static_cast<QWidget*>(grid_), static_cast<QWidget*>(listing_),
                        static_cast<QWidget*>(plot_)}) {
    if (view == shown || view->isHidden()) continue;
    if (focus && (focus == view || view->isAncestorOf(focus))) focus->clearFocus();
    view->hide();
    switched = true;
  }
  shown->show();
  if (switched) shown->setFocus();
}

void ViewStack::RefreshPlot() {
  plot_->SetPoints(session_.Table());
  plot_->SetSelectedRow(grid_->CurrentRow());
}

QString ViewStack::PlotNote() const {
  const int left = plot_->NotPlotted();
  if (left == 0) return QString();
  if (left == 1) return Utf8(Text(profile_, TextId::PlotOneNotPlotted));
  return Utf8(Text(profile_, TextId::PlotSomeNotPlotted)).arg(left);
}

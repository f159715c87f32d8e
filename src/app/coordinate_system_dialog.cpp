// CoordinateSystemDialog: a search box over one list model; the search itself is the core's.
#include "app/coordinate_system_dialog.h"

#include <algorithm>
#include <utility>

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/window_text.h"
#include "edition/text_catalogue.h"

// The systems the search shows, with the entry for no system on top while nothing is typed. Only
// the rows in view are ever asked for, so the thousands of systems cost one index each.
class SystemListModel : public QAbstractTableModel {
 public:
  // An empty search fills shown_ at once, so the list and the entry for no system (where it is
  // offered) appear before anything is typed.
  SystemListModel(std::vector<CoordinateSystemInfo> systems, bool offersNone, QString noneText,
                  QStringList headers, QObject* parent)
      : QAbstractTableModel(parent),
        systems_(std::move(systems)),
        offersNone_(offersNone),
        noneText_(std::move(noneText)),
        headers_(std::move(headers)) {
    Search(QString());
  }

  void Search(const QString& text) {
    beginResetModel();
    // shown_ holds positions into systems_ in the order the core returns them; systems_ itself is
    // never reordered.
    shown_ = MatchingCoordinateSystems(systems_, text.toStdString());
    // The entry for no system shows only while the text is blank after trimming. "  " still shows
    // it, and "utm" hides it.
    noneShown_ = offersNone_ && text.trimmed().isEmpty();
    endResetModel();
  }

  int rowCount(const QModelIndex& parent) const override {
    // With 3 matches and the entry for no system shown, there are 4 rows, and row 0 is that entry.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size()) + (noneShown_ ? 1 : 0);
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const std::optional<std::string> code = CodeAt(index.row());
    if (!code) return {};
    // The entry for no system has a caption in column 1 only, in italics; column 0 stays blank.
    if (code->empty()) {  // the entry for no system
      if (role == Qt::DisplayRole && index.column() == 1) return noneText_;
      if (role == Qt::FontRole) {
        QFont italic;
        italic.setItalic(true);
        return italic;
      }
      return {};
    }
    // The tooltip repeats the display text, so a name cut off in its column can still be read in
    // full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const CoordinateSystemInfo& system = SystemAt(index.row());
    return Utf8(index.column() == 0 ? system.Code : system.Name);
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headers_.size())
      return headers_[section];
    return {};
  }

  // The code of a row, "" for the entry for no system; nothing for a row not shown.
  std::optional<std::string> CodeAt(int row) const {
    // Rows are checked against the bounds first, so SystemAt never gets a row outside shown_.
    if (row < 0 || row >= rowCount(QModelIndex())) return std::nullopt;
    if (noneShown_ && row == 0) return std::string();
    return SystemAt(row).Code;
  }

  // The row of a code ("" for no system); -1 where it is not shown.
  int RowOf(const std::string& code) const {
    if (code.empty()) return noneShown_ ? 0 : -1;
    for (std::size_t i = 0; i < shown_.size(); ++i)
      if (systems_[shown_[i]].Code == code) return static_cast<int>(i) + (noneShown_ ? 1 : 0);
    return -1;
  }

  int SystemsShown() const { return static_cast<int>(shown_.size()); }
  int SystemsListed() const { return static_cast<int>(systems_.size()); }

 private:
  const CoordinateSystemInfo& SystemAt(int row) const {
    // Undoes the offset of the entry for no system: with that entry shown, row 3 reads shown_[2].
    return systems_[shown_[static_cast<std::size_t>(row - (noneShown_ ? 1 : 0))]];
  }

  std::vector<CoordinateSystemInfo> systems_;
  bool offersNone_;
  QString noneText_;
  QStringList headers_;
  std::vector<std::size_t> shown_;  // positions in systems_
  bool noneShown_ = false;
};

CoordinateSystemDialog::CoordinateSystemDialog(const EditionProfile& profile,
                                               std::vector<CoordinateSystemInfo> systems,
                                               const Question& question, QWidget* parent)
    : QDialog(parent), profile_(profile) {
  auto text = [&profile](TextId id) { return Utf8(Text(profile, id)); };
  setWindowTitle(text(TextId::SystemChooserTitle));
  // Removes the context-help button from the title bar.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setObjectName(QStringLiteral("coordinateSystemDialog"));

  auto* prompt = new QLabel(
      Utf8(FillText(profile,
                    question.Asked == ExchangeWay::Export ? TextId::SystemChooserExportPrompt
                                                          : TextId::SystemChooserImportPrompt,
                    question.FileName.toStdString())),
      this);
  prompt->setWordWrap(true);

  searchBox_ = new QLineEdit(this);
  searchBox_->setObjectName(QStringLiteral("searchBox"));
  searchBox_->setPlaceholderText(text(TextId::SystemChooserSearch));
  searchBox_->setClearButtonEnabled(true);
  searchBox_->installEventFilter(this);

  // The names are replaced with the edition's chooser names before the model takes them, so the
  // list shows those names.
  for (CoordinateSystemInfo& system : systems) system.Name = ChooserName(profile, system);
  // The caption of the entry for no system depends on the direction: SystemChooserUnknown for
  // export, SystemChooserAsInFile for import.
  model_ = new SystemListModel(
      std::move(systems), question.OffersNone,
      text(question.Asked == ExchangeWay::Export ? TextId::SystemChooserUnknown
                                                 : TextId::SystemChooserAsInFile),
      {text(TextId::SystemChooserCodeHeader), text(TextId::SystemChooserNameHeader)}, this);
  systemList_ = new QTreeView(this);
  systemList_->setObjectName(QStringLiteral("systemList"));
  systemList_->setRootIsDecorated(false);
  systemList_->setUniformRowHeights(true);  // rows are never measured one by one
  systemList_->setAllColumnsShowFocus(true);
  systemList_->setSelectionMode(QAbstractItemView::SingleSelection);
  systemList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  systemList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  systemList_->setModel(model_);
  systemList_->header()->setStretchLastSection(true);
  systemList_->header()->setSectionsMovable(false);
  // The code column as wide as the longest code, up to a third of the list's width.
  const QFontMetrics metrics = systemList_->fontMetrics();
  // The width starts from a sample code so that short codes still get a usable column, then every
  // row of the initial list is measured once.
  int codeWidth = metrics.horizontalAdvance(QStringLiteral("EPSG:000000"));
  for (int row = 0; row < model_->rowCount({}); ++row)
    codeWidth =
        std::max(codeWidth, metrics.horizontalAdvance(model_->index(row, 0).data().toString()));
  // Adds 24 px of padding and caps the width at 220 px, so a 150 px code gets 174 px.
  systemList_->header()->resizeSection(0, std::min(codeWidth + 24, 220));
  // A double-click accepts only when Chosen finds a selected row.
  connect(systemList_, &QTreeView::doubleClicked, this, [this] {
    if (Chosen()) accept();
  });

  countLabel_ = new QLabel(this);
  okButton_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              text(TextId::OkButton), this);
  okButton_->setObjectName(QStringLiteral("okButton"));
  // OK is the default button, so Enter in the search box presses it.
  okButton_->setDefault(true);
  cancelButton_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                  text(TextId::CancelButton), this);
  cancelButton_->setObjectName(QStringLiteral("cancelButton"));
  // OK accepts only with a choice; ShowChoice also keeps it disabled without one.
  connect(okButton_, &QPushButton::clicked, this, [this] {
    if (Chosen()) accept();
  });
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(countLabel_);
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(searchBox_);
  layout->addWidget(systemList_, 1);
  layout->addLayout(buttons);
  resize(820, 500);  // room for a name with its Chinese description

  // Each change of text reruns the core search and resets the model.
  connect(searchBox_, &QLineEdit::textChanged, this, &CoordinateSystemDialog::Search);
  // The list's selection model lasts through the model's resets: connected once.
  connect(systemList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &CoordinateSystemDialog::ShowChoice);
  // A preselected code that the initial list does not show is ignored, and nothing is selected.
  if (question.Preselected) Select(*question.Preselected);
  searchBox_->setFocus();
  // Sets OK's state and the count for the initial list, because without a preselection nothing
  // emits currentRowChanged.
  ShowChoice();
}

CoordinateSystemDialog::~CoordinateSystemDialog() = default;

std::optional<std::string> CoordinateSystemDialog::Chosen() const {
  const QModelIndex current = systemList_->currentIndex();
  // A current index alone is not enough, because the current row may be unselected, and only a
  // selected row counts as a choice.
  if (!current.isValid() || !systemList_->selectionModel()->isRowSelected(current.row()))
    return std::nullopt;
  // Returns "" for the entry for no system. That is still a choice, so OK is enabled for it.
  return model_->CodeAt(current.row());
}

bool CoordinateSystemDialog::Select(const std::string& code) {
  const int row = model_->RowOf(code);
  if (row < 0) return false;
  const QModelIndex index = model_->index(row, 0);
  // ClearAndSelect with Rows makes this row both the only selected row and the current row. The
  // change emits currentRowChanged, which runs ShowChoice.
  systemList_->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  systemList_->scrollTo(index, QAbstractItemView::PositionAtCenter);
  return true;
}

// The choice stays selected while the search still shows it; otherwise the best match is.
void CoordinateSystemDialog::Search(const QString& text) {
  // The choice is read before the model reset clears the selection.
  const std::optional<std::string> before = Chosen();
  model_->Search(text);
  // When the former choice still matches, it is selected again. Otherwise, with text typed and at
  // least one row, the first row is selected; a blank search selects nothing new. With text typed,
  // the entry for no system is hidden, so row 0 is the best system match.
  if (!(before && Select(*before)) && !text.trimmed().isEmpty() && model_->rowCount({}) > 0)
    Select(*model_->CodeAt(0));
  ShowChoice();
}

void CoordinateSystemDialog::ShowChoice() {
  okButton_->setEnabled(Chosen().has_value());
  // SystemsShown and SystemsListed fill the text's two places, and the entry for no system counts
  // in neither.
  countLabel_->setText(
      Utf8(FillText(profile_, TextId::SystemChooserCount, std::to_string(model_->SystemsShown()),
                    std::to_string(model_->SystemsListed()))));
}

// Up, Down and the page keys in the search box move through the list, so that a system is found
// and chosen without leaving the keyboard's place.
bool CoordinateSystemDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == searchBox_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown: {
        // A fresh copy of the key goes to the list, which moves as if it had focus while the box
        // keeps it. Returning true keeps the box from acting on these keys.
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(systemList_, &copy);
        return true;
      }
      default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

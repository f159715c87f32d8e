// CoordinateSystemDialog: asks which coordinate reference system a job's coordinates are in (for
// an export whose file records it) or are to be transformed into (for an import), from a list of
// thousands of systems narrowed by a search box as one types.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "edition/edition_profile.h"
#include "exchange/coordinate_systems.h"
#include "exchange/format_table.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class SystemListModel;

class CoordinateSystemDialog : public QDialog {
  Q_OBJECT

 public:
  struct Question {
    ExchangeWay Asked = ExchangeWay::Export;
    QString FileName;  // the file exported or imported, named in the prompt
    // An entry for no system: the job's system is unknown (export) or the points stay as the
    // file has them (import).
    bool OffersNone = false;
    // Selected at first: a code, "" for the entry for no system; nothing: no entry.
    std::optional<std::string> Preselected;
  };

  // `systems` in the order they are listed (OrderCoordinateSystems), each shown and searched by
  // its name in the edition (ChooserName).
  CoordinateSystemDialog(const EditionProfile& profile, std::vector<CoordinateSystemInfo> systems,
                         const Question& question, QWidget* parent = nullptr);
  ~CoordinateSystemDialog() override;

  // The selected system's code, "" for the entry for no system; nothing while none is selected
  // (OK is then disabled).
  std::optional<std::string> Chosen() const;

  // Selects the entry of a code ("" for no system) where the list shows it; false where not.
  bool Select(const std::string& code);

  QLineEdit* searchBox() const { return searchBox_; }
  QTreeView* systemList() const { return systemList_; }
  QLabel* countLabel() const { return countLabel_; }
  QPushButton* okButton() const { return okButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Search(const QString& text);
  void ShowChoice();

  const EditionProfile& profile_;
  SystemListModel* model_;
  QLineEdit* searchBox_;
  QTreeView* systemList_;
  QLabel* countLabel_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

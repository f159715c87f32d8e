// UserFormatDialog: shows the stored user-defined layout and stores what the user chose.
#include "app/user_format_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QValidator>
#include <QVBoxLayout>

#include "app/gbk_text.h"
#include "app/ui_services.h"
#include "exchange/exchange_formats.h"
#include "job/file_error_texts.h"
#include "text/ini_text.h"

namespace {

// Refuses an edit that would take a field beyond its byte limit; a Chinese character counts two.
class GbkByteLimit : public QValidator {
 public:
  GbkByteLimit(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}
  State validate(QString& input, int&) const override {
    return FitsUserDefField(QStringToGbk(input), maxBytes_) ? Acceptable : Invalid;
  }

 private:
  int maxBytes_;
};

}  // namespace

UserFormatDialog::UserFormatDialog(const EditionProfile& profile, const std::string& commparaDir,
                                   UiServices& ui, QWidget* parent)
    : QDialog(parent), commparaDir_(commparaDir), ui_(ui) {
  const UserDefFormTexts texts = UserDefFormTextsFor(profile);
  auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };
  setWindowTitle(text(texts.Caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  layoutGroup = new QGroupBox(text(texts.GroupBox), this);
  auto* grid = new QGridLayout(layoutGroup);
  fieldLabel1 = new QLabel(layoutGroup);
  fieldLabel2 = new QLabel(layoutGroup);
  fieldLabel3 = new QLabel(layoutGroup);
  fieldLabel4 = new QLabel(layoutGroup);
  fieldLabel5 = new QLabel(layoutGroup);
  const std::array<QLabel*, 5> labels{fieldLabel1, fieldLabel2, fieldLabel3, fieldLabel4, fieldLabel5};
  fieldList1 = new QComboBox(layoutGroup);
  fieldList2 = new QComboBox(layoutGroup);
  fieldList3 = new QComboBox(layoutGroup);
  fieldList4 = new QComboBox(layoutGroup);
  fieldList5 = new QComboBox(layoutGroup);
  for (int k = 0; k < 5; ++k) {
    labels[k]->setText(text(texts.FieldLabels[k]));
    grid->addWidget(labels[k], 0, k);
    grid->addWidget(Lists()[k], 1, k);
  }

  nameLabel = new QLabel(text(texts.NameLabel), layoutGroup);
  nameEdit = new QLineEdit(layoutGroup);
  nameEdit->setMaxLength(kUserDefNameMaxChars);
  nameEdit->setValidator(new GbkByteLimit(kUserDefNameMaxChars, nameEdit));
  nameLabel->setBuddy(nameEdit);
  extensionLabel = new QLabel(text(texts.ExtensionLabel), layoutGroup);
  extensionEdit = new QLineEdit(layoutGroup);
  extensionEdit->setMaxLength(kUserDefExtMaxChars);
  extensionEdit->setValidator(new GbkByteLimit(kUserDefExtMaxChars, extensionEdit));
  extensionEdit->setMaximumWidth(extensionEdit->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")));
  extensionLabel->setBuddy(extensionEdit);
  uncutCoordinatesBox = new QCheckBox(text(texts.SequenceCheckBox), layoutGroup);
  grid->setRowMinimumHeight(2, 8);
  grid->addWidget(nameLabel, 3, 0);
  grid->addWidget(nameEdit, 3, 1, 1, 4);
  grid->addWidget(extensionLabel, 4, 0);
  grid->addWidget(extensionEdit, 4, 1, 1, 4, Qt::AlignLeft);
  grid->addWidget(uncutCoordinatesBox, 5, 1, 1, 4);

  okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), text(texts.OkButton), this);
  cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                            text(texts.CancelButton), this);
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &UserFormatDialog::StoreAndClose);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(layoutGroup);
  layout->addLayout(buttons);

  UserFormat def = DialogDefaultUserDefFormat(profile);
  const bool loaded = LoadUserDefFormat(commparaDir_, &def);
  if (!loaded) def = DialogDefaultUserDefFormat(profile);
  nameEdit->setText(GbkToQString(def.DefName));
  extensionEdit->setText(GbkToQString(def.DefFileExt));
  uncutCoordinatesBox->setChecked(def.AddSequenceNumber == 1);
  for (int tag = 0; tag < 5; ++tag) {
    QComboBox* list = Lists()[tag];
    list->setProperty("tag", tag);
    for (const char* item : texts.FieldItems) list->addItem(text(item));
    list->setCurrentIndex(loaded ? def.FieldOrder[tag] : tag);
  }
}

std::array<QComboBox*, 5> UserFormatDialog::Lists() const {
  return {fieldList1, fieldList2, fieldList3, fieldList4, fieldList5};
}

UserFormat UserFormatDialog::Definition() const {
  UserFormat def;
  def.DefName = QStringToGbk(nameEdit->text());
  def.DefFileExt = QStringToGbk(extensionEdit->text());
  for (int k = 0; k < 5; ++k) def.FieldOrder[k] = Lists()[k]->currentIndex();
  def.AddSequenceNumber = uncutCoordinatesBox->isChecked() ? 1 : 0;
  return def;
}

void UserFormatDialog::StoreAndClose() {
  if (!StoreUserDefFormat(commparaDir_, Definition())) {
    ui_.ReportError(this, CannotCreateFileText(CommparaPath(commparaDir_)));
    return;
  }
  accept();
}

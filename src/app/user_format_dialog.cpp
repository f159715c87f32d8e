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
#include <QVBoxLayout>
#include <QValidator>

#include "app/gbk_text.h"
#include "app/ui_services.h"
#include "edition/text_catalogue.h"
#include "exchange/exchange_formats.h"
#include "job/file_error_texts.h"
#include "text/ini_text.h"

namespace {

// Refuses an edit that would take a field beyond its byte limit; a Chinese character counts two.
class GbkByteLimit : public QValidator {
 public:
  // The validator is parented to its line edit, so Qt deletes it together with that edit.
  GbkByteLimit(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}
  State validate(QString& input, int&) const override {
    // Converts the whole candidate text to GBK and asks FitsUserDefField about it; Invalid makes
    // the line edit refuse the keystroke or paste, so the field never holds more than the limit.
    // The cursor position is not used. The same constant sets both setMaxLength (a count of
    // characters) and this byte limit, so for non-ASCII text the byte check is the tighter of the
    // two.
    return FitsUserDefField(QStringToGbk(input), maxBytes_) ? Acceptable : Invalid;
  }

 private:
  int maxBytes_;
};

}  // namespace

UserFormatDialog::UserFormatDialog(const EditionProfile& profile, const std::string& commparaDir,
                                   UiServices& ui, QWidget* parent)
    : QDialog(parent), profile_(profile), commparaDir_(commparaDir), ui_(ui) {
  const UserDefFormTexts texts = UserDefFormTextsFor(profile);
  // The catalogue texts are UTF-8, so each one goes through fromUtf8 before it reaches a widget.
  auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };
  setWindowTitle(text(texts.Caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  layoutGroup_ = new QGroupBox(text(texts.GroupBox), this);
  auto* grid = new QGridLayout(layoutGroup_);
  fieldLabel1_ = new QLabel(layoutGroup_);
  fieldLabel2_ = new QLabel(layoutGroup_);
  fieldLabel3_ = new QLabel(layoutGroup_);
  fieldLabel4_ = new QLabel(layoutGroup_);
  fieldLabel5_ = new QLabel(layoutGroup_);
  const std::array<QLabel*, 5> labels{fieldLabel1_, fieldLabel2_, fieldLabel3_, fieldLabel4_,
                                      fieldLabel5_};
  fieldList1_ = new QComboBox(layoutGroup_);
  fieldList2_ = new QComboBox(layoutGroup_);
  fieldList3_ = new QComboBox(layoutGroup_);
  fieldList4_ = new QComboBox(layoutGroup_);
  fieldList5_ = new QComboBox(layoutGroup_);
  // Places label k above list k, in rows 0 and 1 and columns 0 to 4. Lists() can be used here
  // because all five combo boxes already exist at this point.
  for (int k = 0; k < 5; ++k) {
    labels[k]->setText(text(texts.FieldLabels[k]));
    grid->addWidget(labels[k], 0, k);
    grid->addWidget(Lists()[k], 1, k);
  }

  nameLabel_ = new QLabel(text(texts.NameLabel), layoutGroup_);
  nameEdit_ = new QLineEdit(layoutGroup_);
  nameEdit_->setMaxLength(kUserDefNameMaxChars);
  nameEdit_->setValidator(new GbkByteLimit(kUserDefNameMaxChars, nameEdit_));
  nameLabel_->setBuddy(nameEdit_);
  extensionLabel_ = new QLabel(text(texts.ExtensionLabel), layoutGroup_);
  extensionEdit_ = new QLineEdit(layoutGroup_);
  extensionEdit_->setMaxLength(kUserDefExtMaxChars);
  extensionEdit_->setValidator(new GbkByteLimit(kUserDefExtMaxChars, extensionEdit_));
  // The extension box is kept about six wide characters wide, instead of stretching across the
  // four columns it spans.
  extensionEdit_->setMaximumWidth(
      extensionEdit_->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")));
  extensionLabel_->setBuddy(extensionEdit_);
  sequenceNumberBox_ = new QCheckBox(text(texts.SequenceCheckBox), layoutGroup_);
  // Row 2 stays empty; its minimum height of 8 leaves a gap between the field lists and the name
  // row.
  grid->setRowMinimumHeight(2, 8);
  grid->addWidget(nameLabel_, 3, 0);
  grid->addWidget(nameEdit_, 3, 1, 1, 4);
  grid->addWidget(extensionLabel_, 4, 0);
  grid->addWidget(extensionEdit_, 4, 1, 1, 4, Qt::AlignLeft);
  grid->addWidget(sequenceNumberBox_, 5, 1, 1, 4);

  okButton_ =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), text(texts.OkButton), this);
  cancelButton_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                  text(texts.CancelButton), this);
  okButton_->setDefault(true);
  // OK does not accept directly: StoreAndClose first checks and writes the definition.
  connect(okButton_, &QPushButton::clicked, this, &UserFormatDialog::StoreAndClose);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(layoutGroup_);
  layout->addLayout(buttons);

  UserFormat def = DialogDefaultUserDefFormat(profile);
  const bool loaded = LoadUserDefFormat(commparaDir_, &def);
  // A failed load goes back to the defaults, so nothing a failed LoadUserDefFormat may have
  // written into def reaches the controls.
  if (!loaded) def = DialogDefaultUserDefFormat(profile);
  nameEdit_->setText(GbkToQString(def.DefName));
  extensionEdit_->setText(GbkToQString(def.DefFileExt));
  sequenceNumberBox_->setChecked(def.AddSequenceNumber == 1);
  // Every list gets the same items and its own index as the "tag" property. A loaded definition
  // selects FieldOrder[tag]; without one, list k selects item k, so the lists start in the
  // catalogue's order.
  for (int tag = 0; tag < 5; ++tag) {
    QComboBox* list = Lists()[tag];
    list->setProperty("tag", tag);
    for (const char* item : texts.FieldItems) list->addItem(text(item));
    list->setCurrentIndex(loaded ? def.FieldOrder[tag] : tag);
  }
}

std::array<QComboBox*, 5> UserFormatDialog::Lists() const {
  return {fieldList1_, fieldList2_, fieldList3_, fieldList4_, fieldList5_};
}

// Builds the definition from the controls. FieldOrder[k] is the item index chosen in list k, and
// both texts are converted to GBK bytes.
UserFormat UserFormatDialog::Definition() const {
  UserFormat def;
  def.DefName = QStringToGbk(nameEdit_->text());
  def.DefFileExt = QStringToGbk(extensionEdit_->text());
  for (int k = 0; k < 5; ++k) def.FieldOrder[k] = Lists()[k]->currentIndex();
  def.AddSequenceNumber = sequenceNumberBox_->isChecked() ? 1 : 0;
  return def;
}

void UserFormatDialog::StoreAndClose() {
  // A definition the export would not use is not stored: the user hears why and stays here.
  const UserFormat def = Definition();
  // FindUserFormatFault fills in the item index of the repeated field. All lists share the same
  // items, so fieldList1_ can supply that item's text for the message.
  int field = 0;
  switch (FindUserFormatFault(def, &field)) {
    case UserFormatFault::EmptyName:
      ui_.Message(this, QString::fromUtf8(Text(profile_, TextId::UserFormatEmptyName)),
                  windowTitle(), UiServices::Icon::Information);
      nameEdit_->setFocus();
      return;
    case UserFormatFault::DuplicateField:
      ui_.Message(this,
                  QString::fromStdString(FillText(profile_, TextId::UserFormatDuplicateField,
                                                  fieldList1_->itemText(field).toStdString())),
                  windowTitle(), UiServices::Icon::Information);
      return;
    case UserFormatFault::None: break;
  }
  // accept() runs only after a successful store, so the dialog's result code is Accepted only when
  // Commpara was written; on failure the error names the Commpara path and the dialog stays open.
  if (!StoreUserDefFormat(commparaDir_, def)) {
    ui_.ReportError(this, CannotCreateFileText(CommparaPath(commparaDir_)));
    return;
  }
  accept();
}

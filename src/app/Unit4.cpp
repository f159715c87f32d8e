// TForm4: shows the stored user-defined layout and stores what the user chose.
#include "app/Unit4.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QValidator>
#include <QVBoxLayout>

#include "app/gbk_text.h"
#include "exchange/Data_format.h"
#include "job/file_error_texts.h"
#include "job/job_document.h"
#include "text/ini_text.h"

namespace {

// Refuses an edit that would take a field beyond its byte limit; a Chinese character counts two.
class GbkByteLimit : public QValidator {
 public:
  // The same number also serves as the setMaxLength character cap, so for text with Chinese
  // characters this byte check is the tighter limit.
  GbkByteLimit(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}
  // Converts the whole proposed text to GBK; anything too long is Invalid, so the line edit
  // refuses that keystroke or paste. No Intermediate state is ever returned.
  State validate(QString& input, int&) const override {
    return FitsUserDefField(QStringToGbk(input), maxBytes_) ? Acceptable : Invalid;
  }

 private:
  int maxBytes_;
};

}  // namespace

// The controls are built first and filled afterwards: the five lists sit in row 1 under their
// labels in row 0, the name, extension and check box go below them, and then the stored definition
// sets their values.
TForm4::TForm4(const EditionProfile& profile, const std::string& commparaDir, QWidget* parent)
    : QDialog(parent), commparaDir_(commparaDir) {
  const UserDefFormTexts texts = UserDefFormTextsFor(profile);
  auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };
  setWindowTitle(text(texts.Caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  GroupBox1 = new QGroupBox(text(texts.GroupBox), this);
  auto* grid = new QGridLayout(GroupBox1);
  Label1 = new QLabel(GroupBox1);
  Label2 = new QLabel(GroupBox1);
  Label3 = new QLabel(GroupBox1);
  Label4 = new QLabel(GroupBox1);
  Label5 = new QLabel(GroupBox1);
  const std::array<QLabel*, 5> labels{Label1, Label2, Label3, Label4, Label5};
  ComboBox1 = new QComboBox(GroupBox1);
  ComboBox2 = new QComboBox(GroupBox1);
  ComboBox3 = new QComboBox(GroupBox1);
  ComboBox4 = new QComboBox(GroupBox1);
  ComboBox5 = new QComboBox(GroupBox1);
  for (int k = 0; k < 5; ++k) {
    labels[k]->setText(text(texts.FieldLabels[k]));
    grid->addWidget(labels[k], 0, k);
    // Lists() reads the ComboBox members, so it can only be used here once all five have been
    // created.
    grid->addWidget(Lists()[k], 1, k);
  }

  Label6 = new QLabel(text(texts.NameLabel), GroupBox1);
  Edit1 = new QLineEdit(GroupBox1);
  Edit1->setMaxLength(kUserDefNameMaxChars);
  Edit1->setValidator(new GbkByteLimit(kUserDefNameMaxChars, Edit1));
  Label6->setBuddy(Edit1);
  Label7 = new QLabel(text(texts.ExtensionLabel), GroupBox1);
  Edit2 = new QLineEdit(GroupBox1);
  Edit2->setMaxLength(kUserDefExtMaxChars);
  Edit2->setValidator(new GbkByteLimit(kUserDefExtMaxChars, Edit2));
  // Limits the extension box to the width of six wide letters so that it stays narrow.
  Edit2->setMaximumWidth(Edit2->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")));
  Label7->setBuddy(Edit2);
  CheckBox1 = new QCheckBox(text(texts.SequenceCheckBox), GroupBox1);
  grid->setRowMinimumHeight(2, 8);
  grid->addWidget(Label6, 3, 0);
  grid->addWidget(Edit1, 3, 1, 1, 4);
  grid->addWidget(Label7, 4, 0);
  // AlignLeft keeps the four-column span from stretching the narrowed extension box.
  grid->addWidget(Edit2, 4, 1, 1, 4, Qt::AlignLeft);
  grid->addWidget(CheckBox1, 5, 1, 1, 4);

  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), text(texts.OkButton), this);
  BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                            text(texts.CancelButton), this);
  // Return presses OK; Cancel rejects the dialog without storing anything.
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addLayout(buttons);

  USER_DEF_FORMAT def = DialogDefaultUserDefFormat(profile);
  const bool loaded = LoadUserDefFormat(commparaDir_, &def);
  // Whatever a failed load left in def is discarded, and the edition's defaults are used again.
  if (!loaded) def = DialogDefaultUserDefFormat(profile);
  Edit1->setText(GbkToQString(def.DefName));
  Edit2->setText(GbkToQString(def.DefFileExt));
  // Only the stored value 1 checks the box.
  CheckBox1->setChecked(def.AddSequenceNumber == 1);
  for (int tag = 0; tag < 5; ++tag) {
    QComboBox* list = Lists()[tag];
    list->setProperty("tag", tag);
    for (const char* item : texts.FieldItems) list->addItem(text(item));
    // Every list offers the same items. A stored definition sets each list's index from
    // FieldOrder; otherwise list k starts at item k, which gives the order 0, 1, 2, 3, 4.
    list->setCurrentIndex(loaded ? def.FieldOrder[tag] : tag);
  }

  ShowErrorBox = [this](const QString& message) {
    QMessageBox::critical(this, QApplication::applicationDisplayName(),
                          QString::fromStdString(ErrorBoxText(message.toStdString())));
  };
}

std::array<QComboBox*, 5> TForm4::Lists() const {
  return {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5};
}

USER_DEF_FORMAT TForm4::Definition() const {
  USER_DEF_FORMAT def;
  def.DefName = QStringToGbk(Edit1->text());
  def.DefFileExt = QStringToGbk(Edit2->text());
  // Each list's current index becomes that position's field number, the reverse of what the
  // constructor applied.
  for (int k = 0; k < 5; ++k) def.FieldOrder[k] = Lists()[k]->currentIndex();
  def.AddSequenceNumber = CheckBox1->isChecked() ? 1 : 0;
  return def;
}

void TForm4::BitBtn1Click() {
  // On a failed write, the error names the Commpara path and accept is skipped, so the user's
  // choices stay on screen to try again.
  if (!StoreUserDefFormat(commparaDir_, Definition())) {
    ShowErrorBox(QString::fromStdString(CannotCreateFileText(CommparaPath(commparaDir_))));
    return;
  }
  accept();
}

// Qt's own texts in the edition's language: the Chinese edition's standard buttons and dialogs
// speak Chinese when Qt's translations are installed; the English editions stay English.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTimer>

#include "app/qt_translations.h"
#include "app/ui_services.h"

namespace {

bool ChineseTranslationsInstalled() {
  return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                       QStringLiteral("/qtbase_zh_CN.qm"));
}

// Installed for one test and taken away again, so that the other tests see Qt's English.
class InstalledTranslator {
 public:
  explicit InstalledTranslator(std::unique_ptr<QTranslator> t) : t_(std::move(t)) {
    if (t_) QCoreApplication::installTranslator(t_.get());
  }
  ~InstalledTranslator() {
    if (t_) QCoreApplication::removeTranslator(t_.get());
  }
  bool Installed() const { return t_ != nullptr; }

 private:
  std::unique_ptr<QTranslator> t_;
};

TEST(QtTranslations, TheEnglishEditionsKeepQtsEnglish) {
  for (EditionId id : {EditionId::English, EditionId::EarlyEnglish})
    EXPECT_EQ(LoadQtTranslations(EditionProfileFor(id)), nullptr);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

TEST(QtTranslations, TheChineseEditionsButtonsAndDialogsSpeakChinese) {
  if (!ChineseTranslationsInstalled())
    GTEST_SKIP() << "Qt's Chinese translations (Debian qt6-translations-l10n) are not installed";
  InstalledTranslator translator(LoadQtTranslations(EditionProfileFor(EditionId::Chinese)));
  ASSERT_TRUE(translator.Installed());
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("取消"));
  EXPECT_TRUE(
      QCoreApplication::translate("QPlatformTheme", "&Yes").contains(QString::fromUtf8("是")));
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
  EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), "Print");
}

// The save-changes question as the program really shows it: a QMessageBox whose Yes, No and
// Cancel come from Qt. With VELTRAN_SCREENSHOT_DIR set, the box is saved there as a picture.
TEST(QtTranslations, TheChineseQuestionBoxHasChineseButtons) {
  if (!ChineseTranslationsInstalled())
    GTEST_SKIP() << "Qt's Chinese translations (Debian qt6-translations-l10n) are not installed";
  InstalledTranslator translator(LoadQtTranslations(EditionProfileFor(EditionId::Chinese)));
  QStringList buttons;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    poll.stop();
    for (QAbstractButton* b : box->buttons()) buttons << b->text();
    const QByteArray shots = qgetenv("VELTRAN_SCREENSHOT_DIR");
    if (!shots.isEmpty())
      box->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("chinese-question.png"));
    box->button(QMessageBox::Cancel)->click();
  });
  poll.start(20);
  QtUiServices ui;
  const UiServices::Answer answer = ui.Ask(
      nullptr, QString::fromUtf8("您要保存对工作文件所作的更改吗？"), QString::fromUtf8("提示"),
      UiServices::Icon::Question, UiServices::Buttons::YesNoCancel);
  EXPECT_EQ(answer, UiServices::Answer::Cancel);
  ASSERT_EQ(buttons.size(), 3);
  const QString all = buttons.join(QLatin1Char(' '));
  for (const char* word : {"是", "否", "取消"})
    EXPECT_TRUE(all.contains(QString::fromUtf8(word))) << all.toStdString();
}

}  // namespace

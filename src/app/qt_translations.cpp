#include "app/qt_translations.h"

#include <QLibraryInfo>
#include <QLocale>

std::unique_ptr<QTranslator> LoadQtTranslations(const EditionProfile& profile) {
  if (*profile.StandardDialogLocale == '\0') return nullptr;
  auto translator = std::make_unique<QTranslator>();
  // qtbase holds the texts of the standard buttons and of the file and print dialogs.
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QLocale(QString::fromLatin1(profile.StandardDialogLocale)),
                        QStringLiteral("qtbase"), QStringLiteral("_"), folder))
    return nullptr;
  return translator;
}

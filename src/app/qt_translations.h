// Qt's own texts (the standard buttons, the file and print dialogs) in the edition's language:
// the Chinese edition loads Qt's Chinese translations, the English editions keep Qt's English.
#pragma once

#include <memory>

#include <QTranslator>

#include "edition/edition_profile.h"

// The translator of Qt's texts for the edition, loaded from Qt's translations folder; null for
// an English edition or when the translations are not installed (Qt then speaks English). The
// caller installs it on the application and keeps it for the run.
std::unique_ptr<QTranslator> LoadQtTranslations(const EditionProfile& profile);

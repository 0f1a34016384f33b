#pragma once

#include <QLocale>

class QCoreApplication;

namespace velmora {

// Which catalogues InstallTranslations found for the language.
struct TranslationsLoaded {
    bool Program = false; // Velmora's own texts (velmora_<language>.qm, built into the program)
    bool Qt = false;      // Qt's texts: standard buttons, the colour dialog, key names (qtbase_<language>.qm)
};

// Installs the program's catalogue and Qt's for the language of locale (by default the user's:
// LC_ALL, LC_MESSAGES or LANG) into the application. A language without a catalogue keeps the
// English texts; that is no error.
TranslationsLoaded InstallTranslations(QCoreApplication& app, const QLocale& locale = QLocale::system());

} // namespace velmora

/*
 * Loads Qt's catalogue and the program's through one helper; each result is reported on its own,
 * so either may be missing without affecting the other.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace velmora {

namespace {

// The program's catalogues live in its resources (see src/app/CMakeLists.txt).
const QString ProgramCatalogues = QStringLiteral(":/translations");

bool Install(QCoreApplication& app, const QLocale& locale, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(locale, name, QStringLiteral("_"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        // The application is already its parent, so a failed translator would otherwise stay
        // allocated until the application goes.
        delete translator;
        return false;
    }
    return true;
}

} // namespace

TranslationsLoaded InstallTranslations(QCoreApplication& app, const QLocale& locale) {
    TranslationsLoaded loaded;
    loaded.Qt = Install(app, locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Qt searches the translator installed last first, so the program's texts win over Qt's.
    loaded.Program = Install(app, locale, QStringLiteral("velmora"), ProgramCatalogues);
    return loaded;
}

} // namespace velmora

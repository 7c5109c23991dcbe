/*
 * Finds the toolkit's Russian texts and installs them once per run. The copy in the program's
 * folder is tried first, and Qt's own folder only when that fails to load.
 */
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/ProgramFolder.h"

namespace zelvor::platform {

bool InstallToolkitTranslation(const QString& programDir) {
    // One translator for the whole run, owned by the application.
    static QTranslator* translator = nullptr;
    // Once installed, later calls return here, whatever `programDir` they bring; after a failure
    // the pointer is still null, so another call tries again.
    if (translator) return true;
    auto* loaded = new QTranslator(QCoreApplication::instance());
    const QString name = QStringLiteral("qtbase_ru");
    if (!loaded->load(name, TranslationsFolderPath(programDir)) &&
        !loaded->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
    return true;
}

}  // namespace zelvor::platform

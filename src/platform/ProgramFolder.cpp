/*
 * Builds each path by appending a fixed name to `programDir` as plain text, with no separator put
 * in and no look at the disk. "/opt/app/" gives "/opt/app/im", while "/opt/app" would give
 * "/opt/appim".
 */
#include "ProgramFolder.h"

#include <QString>

namespace zelvor::platform {

QString CategoryListPath(const QString& programDir) {
    return programDir + QString::fromLatin1(core::kCategoryFileName);
}

QString SettingsPath(const QString& programDir) {
    return programDir + QString::fromLatin1(core::kSettingsFileName);
}

QString SmileysFolderPath(const QString& programDir) {
    return programDir + QString::fromLatin1(kSmileysFolderName);
}

// The field is appended as it stands: "cats" under "/opt/app/" gives "/opt/app/im/cats", and an
// empty field leaves "/opt/app/im/".
QString CategoryFolderPath(const QString& programDir, const QString& folderField) {
    return SmileysFolderPath(programDir) + QLatin1Char('/') + folderField;
}

QString HelpFilePath(const QString& programDir) {
    return programDir + QString::fromLatin1(kHelpFileName);
}

QString HelpPagesPath(const QString& programDir) {
    return programDir + QString::fromLatin1(kHelpPagesName);
}

QString TranslationsFolderPath(const QString& programDir) {
    return programDir + QString::fromLatin1(kTranslationsFolderName);
}

}  // namespace zelvor::platform

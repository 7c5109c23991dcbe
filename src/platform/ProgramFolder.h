#pragma once
// What the program keeps in its own folder, and where: the category list, the settings file,
// the smileys' folder "im" with one folder per category, and the help. Their paths are made
// here and nowhere else. The std::filesystem forms need no Qt, so the import (built without Qt)
// uses the same ones.
#include <filesystem>

#include "core/CategoryList.h"
#include "core/Settings.h"

class QString;

namespace zelvor::platform {

// The smileys' folder, holding a folder for each category.
inline constexpr const char* kSmileysFolderName = "im";
// The help file, and the same pages for a browser where the desktop has no viewer for it.
inline constexpr const char* kHelpFileName = "Help.chm";
inline constexpr const char* kHelpPagesName = "help/index.html";
// The toolkit's own Russian texts (the Yes/No buttons, the colour dialog), shipped beside it.
inline constexpr const char* kTranslationsFolderName = "translations";

inline std::filesystem::path CategoryListPath(const std::filesystem::path& programDir) {
    return programDir / core::kCategoryFileName;
}

inline std::filesystem::path SmileysFolderPath(const std::filesystem::path& programDir) {
    return programDir / kSmileysFolderName;
}

// The same for Qt's file names; `programDir` ends with "/"; nothing returned does.
QString CategoryListPath(const QString& programDir);
QString SettingsPath(const QString& programDir);
QString SmileysFolderPath(const QString& programDir);
// A category's folder as its line in the list names it (`folderField`, not checked here).
QString CategoryFolderPath(const QString& programDir, const QString& folderField);
QString HelpFilePath(const QString& programDir);
QString HelpPagesPath(const QString& programDir);
QString TranslationsFolderPath(const QString& programDir);

}  // namespace zelvor::platform

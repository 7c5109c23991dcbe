/*
 * Merges the parsed entries of a folder's keywords file into one hash for looking up search words.
 */
#include "platform/KeywordsFile.h"

#include "core/SmileKeywords.h"
#include "core/TextFile.h"
#include "platform/Paths.h"

namespace zelvor::platform {

QHash<QString, QString> ReadSmileKeywords(const QString& folder) {
    QHash<QString, QString> words;
    const auto bytes =
        core::ReadFileBytes(ToFsPath(folder + QString::fromLatin1(core::kKeywordsFileName)));
    if (!bytes) return words;
    for (const core::SmileKeywords& entry : core::ParseSmileKeywords(*bytes)) {
        // A new name starts as an empty string, so "A.gif" with "x", then "a.GIF" with "y", gives
        // "x y".
        QString& shown = words[QString::fromStdString(entry.file).toCaseFolded()];
        if (!shown.isEmpty()) shown += QLatin1Char(' ');
        shown += QString::fromStdString(entry.words);
    }
    return words;
}

}  // namespace zelvor::platform

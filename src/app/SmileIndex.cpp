/*
 * Builds a flat list of smileys by walking the categories' folders, then filters it by plain
 * substring search. The list is a snapshot: searching never looks at the disk again, and each
 * entry's category number is its position in the list passed in.
 */
#include "SmileIndex.h"

#include "CategoryCatalog.h"
#include "platform/DirectoryScan.h"
#include "platform/KeywordsFile.h"

namespace zelvor::app {

namespace core = zelvor::core;

std::vector<SmileSource> IndexSmiles(const QString& programDir,
                                     const std::vector<core::CategoryRecord>& categories) {
    std::vector<SmileSource> index;
    for (int category = 0; category < static_cast<int>(categories.size()); ++category) {
        const core::CategoryRecord& record = categories[static_cast<std::size_t>(category)];
        const CategoryFolder found = FolderOf(programDir, record);
        if (!found.found) continue;
        const QString& folder = found.path;
        const QString name = QString::fromStdString(record.Name);
        const QHash<QString, QString> keywords = platform::ReadSmileKeywords(folder);
        for (const QString& file : platform::ListPictureFiles(folder)) {
            // Keywords are looked up by the case-folded file name. A category "Fun" with keywords
            // "laugh joy" gives "Fun laugh joy"; a file without keywords keeps just the name and a
            // space.
            index.push_back({category, folder, file,
                             name + QLatin1Char(' ') + keywords.value(file.toCaseFolded())});
        }
    }
    return index;
}

bool SmileMatches(const SmileSource& source, const QString& text) {
    // An empty text is contained in every string, so it matches every smiley.
    return source.file.contains(text, Qt::CaseInsensitive) ||
           source.words.contains(text, Qt::CaseInsensitive);
}

std::vector<SmileSource> MatchSmiles(const std::vector<SmileSource>& index, const QString& text) {
    std::vector<SmileSource> matches;
    for (const SmileSource& source : index) {
        if (SmileMatches(source, text)) matches.push_back(source);
    }
    return matches;
}

}  // namespace zelvor::app

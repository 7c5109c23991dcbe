#include "platform/DirectoryScan.h"

#include <QDir>
#include <QDirIterator>
#include <string>
#include <vector>

#include "core/NaturalOrder.h"
#include "core/SmileyPack.h"

namespace zelvor::platform {

bool FolderExists(const QString& folder) { return QDir(folder).exists(); }

bool CreateFolder(const QString& folder) { return QDir().mkdir(folder); }

QStringList ListPictureFiles(const QString& folder) {
    // The ending is matched by hand so that "*.GIF" is taken on every system; without
    // QDir::Hidden hidden files are left out.
    // An iterator rather than QDir::entryList: the list keeps a QFileInfo of every entry
    // until it is done, several megabytes for a folder of tens of thousands of smileys.
    std::vector<std::string> names;
    QDirIterator entries(folder, QDir::Files | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (core::IsPictureName(name.toStdString())) {
            names.push_back(name.toStdString());
        }
    }
    core::SortNaturally(names);
    QStringList result;
    result.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& name : names) result << QString::fromStdString(name);
    return result;
}

bool HoldsMoreFilesThan(const QString& folder, int count) {
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (int seen = 0; entries.hasNext(); ++seen) {
        if (seen == count) return true;
        entries.next();
    }
    return false;
}

}  // namespace zelvor::platform

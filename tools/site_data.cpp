// What the program's web site is built from, computed by the program's own code: the default
// categories for a site address, their pictures in the order the panel shows them, the code a
// click on each copies with the default mask, the words the search finds each by, the
// addresses the program hands out, and the update descriptor of this build.
//
//   zelvor_site_data <im folder> <site> <manifest.json> [<update.txt>]
//
// An empty <site> is the address the build was made for.
// The manifest is JSON (UTF-8); the descriptor is written as the update check reads it. A site
// address that could not serve the program's files is refused with the reason (exit code 2).
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstdio>
#include <optional>
#include <string>

#include "core/CategoryList.h"
#include "core/Cp1251.h"
#include "core/Settings.h"
#include "core/SiteAddress.h"
#include "core/SmileCode.h"
#include "core/TextFile.h"
#include "core/UpdateCheck.h"
#include "core/Version.h"
#include "platform/DirectoryScan.h"
#include "platform/DurableFile.h"
#include "platform/KeywordsFile.h"
#include "platform/Paths.h"

namespace core = zelvor::core;
namespace platform = zelvor::platform;

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

bool Write(const QString& path, const std::string& bytes) {
    if (core::WriteFileAtomically(platform::SystemFileWriter(), platform::ToFsPath(path), bytes)) {
        return true;
    }
    std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s <im folder> <site> <manifest.json> [<update.txt>]\n",
                     argv[0]);
        return 2;
    }
    const QString im = QDir::fromNativeSeparators(QString::fromLocal8Bit(argv[1])) + u'/';
    // No address given: the one this build was made for.
    const std::string site = *argv[2] ? std::string(argv[2]) : std::string(core::BuiltInSiteBase());
    if (const std::optional<std::string> problem = core::SiteAddressProblem(site)) {
        std::fprintf(stderr, "ZELVOR_SITE: %s\n", problem->c_str());
        return 2;
    }
    const std::string mask = core::Settings{}.mask;
    const std::string download = core::DownloadPageAddress(site);

    QJsonArray categories;
    for (const core::CategoryRecord& record : core::DefaultCategories(site)) {
        const QString folder = im + Text(record.Folder) + u'/';
        if (!platform::FolderExists(folder)) {
            std::fprintf(stderr, "the shipped folder %s is missing\n",
                         folder.toLocal8Bit().constData());
            return 1;
        }
        const QHash<QString, QString> keywords = platform::ReadSmileKeywords(folder);
        QJsonArray smileys;
        for (const QString& file : platform::ListPictureFiles(folder)) {
            const std::string address = core::SmileAddress(record.ServerUrl, file.toStdString());
            smileys.append(QJsonObject{
                {"file", file},
                {"address", Text(address)},
                {"code", Text(core::ApplyMask(mask, address))},
                {"words", keywords.value(file.toCaseFolded())},
            });
        }
        categories.append(QJsonObject{
            {"name", Text(record.Name)},
            {"folder", Text(record.Folder)},
            {"address", Text(record.ServerUrl)},
            {"smileys", smileys},
        });
    }
    const std::string descriptor = core::FormatDescriptor(core::kProgramVersion, download);
    const QJsonObject manifest{
        {"version", QString::fromLatin1(core::kProgramVersion)},
        {"mask", Text(mask)},
        {"site", Text(core::SiteBase(site))},
        {"smiley_source", Text(core::SmileySourceAddress(site))},
        {"descriptor_address", Text(core::UpdateDescriptorAddress(site))},
        {"download_page", Text(download)},
        {"descriptor", Text(core::Cp1251ToUtf8(descriptor))},
        {"categories", categories},
    };
    if (!Write(QString::fromLocal8Bit(argv[3]),
               QJsonDocument(manifest).toJson(QJsonDocument::Indented).toStdString())) {
        return 1;
    }
    if (argc == 5 && !Write(QString::fromLocal8Bit(argv[4]), descriptor)) return 1;
    return 0;
}

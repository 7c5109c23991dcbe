/*
 * Keeps favourites and use counts in memory under text keys and translates between those keys and
 * smileys on disk. A change goes to `usage_` first, is then queued for the settings file, and is
 * announced by `changed` last. Listing goes the other way: each stored key is looked up among the
 * categories and on disk at that moment, so the lists follow what is there now.
 */
#include "SmileFavourites.h"

#include <QDateTime>
#include <QFileInfo>

#include "CategoryCatalog.h"
#include "SettingsStore.h"
#include "core/ProfileFile.h"

namespace zelvor::app {

namespace core = zelvor::core;

SmileFavourites::SmileFavourites(SettingsStore& store,
                                 const std::vector<core::CategoryRecord>& categories,
                                 const QString& programDir, QObject* parent,
                                 std::function<std::int64_t()> now)
    : QObject(parent),
      store_(store),
      categories_(categories),
      programDir_(programDir),
      now_(now ? std::move(now) : [] { return QDateTime::currentSecsSinceEpoch(); }) {
    setObjectName(QStringLiteral("SmileFavourites"));
    // Read now, while no write is under way: a use counted later never waits for the disk.
    usage_ = core::SmileUsage::Read(store_.File());
}

std::string SmileFavourites::KeyOf(const SmileSource& source) const {
    if (source.category < 0 || source.category >= static_cast<int>(categories_.size())) return {};
    return core::SmileyKey(categories_[static_cast<std::size_t>(source.category)].Folder,
                           source.file.toStdString());
}

std::optional<SmileSource> SmileFavourites::SourceOf(const std::string& key) const {
    // The last slash divides the key, so a folder may hold slashes itself: "a/b/c.gif" gives
    // folder "a/b" and file "c.gif".
    const std::size_t slash = key.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string folder = key.substr(0, slash);
    const QString file = QString::fromStdString(key.substr(slash + 1));
    for (int category = 0; category < static_cast<int>(categories_.size()); ++category) {
        const core::CategoryRecord& record = categories_[static_cast<std::size_t>(category)];
        if (record.Folder != folder) continue;
        const CategoryFolder found = FolderOf(programDir_, record);
        // The first category with this folder decides: if its file is gone, later categories
        // naming the same folder are not tried.
        if (!found.found || !QFileInfo(found.path + file).isFile()) return std::nullopt;
        return SmileSource{category, found.path, file, QString::fromStdString(record.Name)};
    }
    return std::nullopt;
}

bool SmileFavourites::IsFavourite(const SmileSource& source) const {
    const std::string key = KeyOf(source);
    return !key.empty() && usage_.IsFavourite(key);
}

bool SmileFavourites::SetFavourite(const SmileSource& source, bool favourite) {
    const std::string key = KeyOf(source);
    if (key.empty()) return false;
    const bool changed = favourite ? usage_.AddFavourite(key) : usage_.RemoveFavourite(key);
    if (!changed) return false;
    Save();
    // The local `changed` hides the signal of that name, hence `this->`.
    emit this->changed();
    return true;
}

void SmileFavourites::Used(const SmileSource& source) {
    const std::string key = KeyOf(source);
    if (key.empty()) return;
    usage_.RecordUse(key, now_());
    Save();
    emit changed();
}

std::vector<SmileSource> SmileFavourites::FavouritesAndMostUsed(std::size_t mostUsed) const {
    const core::SmileUsage& usage = usage_;
    std::vector<SmileSource> sources;
    for (const std::string& key : usage.Favourites()) {
        if (auto source = SourceOf(key)) sources.push_back(std::move(*source));
    }
    std::size_t added = 0;
    // The whole ranking is asked for, because favourites and missing files are skipped without
    // taking a place. With `mostUsed` 2 and the ranking A (a favourite), B (file gone), C, D, the
    // result gains C and D.
    for (const std::string& key : usage.MostUsed(now_(), usage.Uses().size())) {
        if (added == mostUsed) break;
        if (usage.IsFavourite(key)) continue;
        if (auto source = SourceOf(key)) {
            sources.push_back(std::move(*source));
            ++added;
        }
    }
    return sources;
}

void SmileFavourites::Save() {
    core::SmileUsage& usage = usage_;
    // The entries are copied here, on the caller's thread. The queued write works on its own
    // copies, so uses counted meanwhile do not touch what it is writing.
    store_.WriteLater([favourites = usage.FavouriteEntries(),
                       uses = usage.UseEntries()](core::ProfileFile& file) {
        for (const auto& [key, value] : favourites) {
            file.WriteString(core::kFavouritesSection, key, value);
        }
        for (const auto& [key, value] : uses) file.WriteString(core::kUsageSection, key, value);
    });
    // This runs once the write is queued, not once it is done.
    usage.MarkWritten();
}

}  // namespace zelvor::app

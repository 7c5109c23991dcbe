#include "SearchIndex.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QHash>
#include <QStringList>
#include <mutex>
#include <optional>

#include "CategoryCatalog.h"
#include "SmilePanel.h"
#include "core/SmileKeywords.h"
#include "core/TextFile.h"
#include "platform/DirectoryScan.h"
#include "platform/Paths.h"

namespace zelvor::app {

namespace {

// The words of a folder's smileys by file name (any letter case); none without a keywords file.
QHash<QString, QString> ReadKeywords(const QString& folder) {
    QHash<QString, QString> words;
    const auto bytes = core::ReadFileBytes(
        platform::ToFsPath(folder + QString::fromLatin1(core::kKeywordsFileName)));
    if (!bytes) return words;
    for (const core::SmileKeywords& entry : core::ParseSmileKeywords(*bytes)) {
        QString& shown = words[QString::fromStdString(entry.file).toCaseFolded()];
        if (!shown.isEmpty()) shown += QLatin1Char(' ');
        shown += QString::fromStdString(entry.words);
    }
    return words;
}

struct Listing {
    std::vector<SmileSource> sources;
    QStringList watched;  // the folders and keywords files a change of which lists again
};

// Every smiley of every category, as their folders hold them now. A folder that is missing or
// would lead out of "im" is passed over: a search reports nothing about it.
Listing List(const std::vector<core::CategoryRecord>& categories, const QString& programDir) {
    Listing listing;
    listing.watched.append(programDir + QStringLiteral("im"));
    for (int category = 0; category < static_cast<int>(categories.size()); ++category) {
        const core::CategoryRecord& record = categories[static_cast<std::size_t>(category)];
        const CategoryFolder found = FolderOf(programDir, record);
        if (!found.found) continue;
        const QString& folder = found.path;
        listing.watched.append(folder);
        listing.watched.append(folder + QString::fromLatin1(core::kKeywordsFileName));
        const QString name = QString::fromStdString(record.Name);
        const QHash<QString, QString> keywords = ReadKeywords(folder);
        for (const QString& file : platform::ListGifFiles(folder)) {
            listing.sources.push_back(
                {category, folder, file,
                 name + QLatin1Char(' ') + keywords.value(file.toCaseFolded())});
        }
    }
    return listing;
}

}  // namespace

// Where the reading thread leaves a listing for the window's thread; shared, since the index
// may go while a listing is under way.
struct SearchIndex::Landing {
    std::mutex mutex;
    SearchIndex* owner = nullptr;  // null once the index has gone
    std::optional<Listing> listing;
};

SearchIndex::SearchIndex(SmilePanel& panel, const std::vector<core::CategoryRecord>& categories,
                         const QString& programDir, QObject* parent)
    : QObject(parent),
      panel_(panel),
      categories_(categories),
      programDir_(programDir),
      landing_(std::make_shared<Landing>()) {
    setObjectName(QStringLiteral("SearchIndex"));
    landing_->owner = this;
    connect(this, &SearchIndex::landed, this, &SearchIndex::Take, Qt::QueuedConnection);
}

SearchIndex::~SearchIndex() {
    const std::lock_guard lock(landing_->mutex);
    landing_->owner = nullptr;
    landing_->listing.reset();
}

void SearchIndex::Start() {
    if (started_) return;
    started_ = true;
    // A change of a folder, of the folder of the categories or of a keywords file lists again.
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &SearchIndex::Refresh);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &SearchIndex::Refresh);
    Refresh();
}

void SearchIndex::Refresh() {
    if (!started_) return;
    if (listing_) {
        again_ = true;
        return;
    }
    listing_ = true;
    panel_.RunOnReader([landing = landing_, categories = categories_, programDir = programDir_] {
        Listing listing = List(categories, programDir);
        // Told under the lock: the index may go as soon as it has been told.
        const std::lock_guard lock(landing->mutex);
        if (!landing->owner) return;
        landing->listing = std::move(listing);
        emit landing->owner->landed();
    });
}

void SearchIndex::WaitForFirstListing() {
    Start();
    if (ready_) return;
    panel_.WaitForReader();
    Take();
}

void SearchIndex::Take() {
    std::optional<Listing> listing;
    {
        const std::lock_guard lock(landing_->mutex);
        listing.swap(landing_->listing);
    }
    if (!listing) return;
    listing_ = false;
    sources_ = std::move(listing->sources);
    ready_ = true;
    // Watched as they are now; a keywords file made later shows as a change of its folder.
    if (const QStringList old = watcher_->files() + watcher_->directories(); !old.isEmpty()) {
        watcher_->removePaths(old);
    }
    QStringList present;
    for (const QString& path : listing->watched) {
        if (platform::FolderExists(path) || QFile::exists(path)) present.append(path);
    }
    if (!present.isEmpty()) watcher_->addPaths(present);
    emit changed();
    if (again_) {
        again_ = false;
        Refresh();
    }
}

}  // namespace zelvor::app

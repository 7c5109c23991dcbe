#include "SearchIndex.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimer>
#include <mutex>
#include <optional>

#include "CategoryCatalog.h"
#include "SmileIndex.h"
#include "SmilePanel.h"
#include "core/SmileKeywords.h"
#include "platform/DirectoryScan.h"
#include "platform/ProgramFolder.h"

namespace zelvor::app {

namespace {

// How often the window's thread looks whether a listing under way has come in: far below what a
// person notices, and a search opened meanwhile waits for the listing at once.
constexpr int kLookEveryMs = 15;

struct Listing {
    std::vector<SmileSource> sources;
    QStringList watched;  // the folders and keywords files a change of which lists again
};

// Every smiley of every category (IndexSmiles), with the folders and keywords files whose change
// makes a new listing.
Listing List(const std::vector<core::CategoryRecord>& categories, const QString& programDir) {
    Listing listing;
    listing.watched.append(platform::SmileysFolderPath(programDir));
    for (const core::CategoryRecord& record : categories) {
        const CategoryFolder found = FolderOf(programDir, record);
        if (!found.found) continue;
        listing.watched.append(found.path);
        listing.watched.append(found.path + QString::fromLatin1(core::kKeywordsFileName));
    }
    listing.sources = IndexSmiles(programDir, categories);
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
    look_ = new QTimer(this);
    look_->setInterval(kLookEveryMs);
    connect(look_, &QTimer::timeout, this, &SearchIndex::Take);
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
        const std::lock_guard lock(landing->mutex);
        if (!landing->owner) return;
        landing->listing = std::move(listing);
    });
    look_->start();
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
    look_->stop();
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

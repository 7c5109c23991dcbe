#pragma once
// What a search looks through: every smiley of every category, with its category's name and
// its words (the folder's keywords file). It is listed on the smiley panel's reading thread,
// never on the window's, and listed again whenever a category's folder (or the folder of the
// categories, or a keywords file) changes, so that opening the search costs nothing.
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "SmileSource.h"
#include "core/CategoryList.h"

class QFileSystemWatcher;
class QTimer;

namespace zelvor::app {

class SmilePanel;

class SearchIndex : public QObject {
    Q_OBJECT
public:
    // `categories` outlive the index and are read when a listing starts; `programDir` ends with
    // "/". Nothing is listed until Start().
    SearchIndex(SmilePanel& panel, const std::vector<core::CategoryRecord>& categories,
                const QString& programDir, QObject* parent);
    ~SearchIndex() override;

    // Lists every category now, and again on every change from then on.
    void Start();
    // Lists every category again (the list of categories itself has changed); nothing before
    // Start().
    void Refresh();
    // Starts the index if need be and waits for its first listing, on a search opened before
    // that came in (the reading thread may be reading a large category first); once there is
    // one, returns at once.
    void WaitForFirstListing();
    // Whether a listing has come in since the index started.
    bool Ready() const { return ready_; }
    // The smileys of the listing that came in last, category by category, each in its natural
    // order.
    const std::vector<SmileSource>& Sources() const { return sources_; }
    // What it lists: the categories, and the program folder their folders are under.
    const std::vector<core::CategoryRecord>& Categories() const { return categories_; }
    const QString& ProgramDir() const { return programDir_; }

signals:
    // A new listing has come in.
    void changed();

private:
    struct Landing;
    void Take();

    SmilePanel& panel_;
    const std::vector<core::CategoryRecord>& categories_;
    QString programDir_;
    QFileSystemWatcher* watcher_ = nullptr;
    // While a listing is under way the window's thread looks for it now and then, under the
    // landing's lock: the reading thread posts nothing to the window's event queue, whose lock
    // (Qt's own) a race detector cannot see.
    QTimer* look_ = nullptr;
    std::shared_ptr<Landing> landing_;
    std::vector<SmileSource> sources_;
    bool started_ = false;
    bool ready_ = false;
    // A listing is under way; another change meanwhile lists again once it has come in.
    bool listing_ = false;
    bool again_ = false;
};

}  // namespace zelvor::app

#pragma once
// The user's favourite smileys and the ones used most, kept in "Zelvor.ini" in sections of
// their own and written on the settings writer's thread. Every code copied or pasted counts as
// a use of its smiley; the smiley's menu makes it a favourite or not.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SmileSource.h"
#include "core/CategoryList.h"
#include "core/SmileUsage.h"

namespace zelvor::app {

class SettingsStore;

class SmileFavourites : public QObject {
    Q_OBJECT
public:
    // `categories` outlive it; `programDir` ends with "/"; `now` gives seconds since the epoch
    // (the system's time when none is given). The file is read here.
    SmileFavourites(SettingsStore& store, const std::vector<core::CategoryRecord>& categories,
                    const QString& programDir, QObject* parent = nullptr,
                    std::function<std::int64_t()> now = {});

    bool IsFavourite(const SmileSource& source) const;
    // False when nothing changed: it was so already, the list is full, or the smiley's name
    // cannot be kept.
    bool SetFavourite(const SmileSource& source, bool favourite);
    void Used(const SmileSource& source);
    // The favourites in their order, then up to `mostUsed` of the smileys used most that are
    // not among them, heaviest first. A smiley whose category is no longer listed, or whose
    // file has gone, is passed over.
    std::vector<SmileSource> FavouritesAndMostUsed(std::size_t mostUsed) const;

signals:
    void changed();

private:
    // "folder/file" as the file keeps it; "" when the source's category is not listed.
    std::string KeyOf(const SmileSource& source) const;
    std::optional<SmileSource> SourceOf(const std::string& key) const;
    void Save();

    SettingsStore& store_;
    const std::vector<core::CategoryRecord>& categories_;
    QString programDir_;
    std::function<std::int64_t()> now_;
    core::SmileUsage usage_;
};

}  // namespace zelvor::app

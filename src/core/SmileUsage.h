#pragma once
// The user's favourite smileys and how often and how lately each smiley was used, kept in two
// sections of their own in "Zelvor.ini". A smiley is named by its category's folder field and
// its file name, "folder/file.gif", so that it keeps its name when the list is reordered.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ProfileFile.h"

namespace zelvor::core {

inline constexpr const char* kFavouritesSection = "Izbrannoe";
inline constexpr const char* kUsageSection = "Chastye";
inline constexpr std::size_t kMaxFavourites = 64;
inline constexpr std::size_t kMaxUsedSmileys = 200;
// A use counts half as much after this time: what one used much last year gives way to what
// one uses now.
inline constexpr std::int64_t kUseHalfLifeSeconds = 14 * 24 * 3600;
// A count stops here rather than wrapping round.
inline constexpr std::uint32_t kMaxUseCount = 1'000'000;

struct SmileUse {
    std::string smiley;
    std::uint32_t count = 0;
    std::int64_t lastUsed = 0;  // seconds since the epoch
    bool operator==(const SmileUse&) const = default;
};

// "folder/file" for a category's folder field and a file name.
std::string SmileyKey(std::string_view folder, std::string_view file);

class SmileUsage {
public:
    const std::vector<std::string>& Favourites() const { return favourites_; }
    const std::vector<SmileUse>& Uses() const { return uses_; }
    bool IsFavourite(std::string_view smiley) const;

    // Adds at the end; false when it is there already, the list is full, or the file could
    // not give the name back as it is (a line break, a letter Windows-1251 lacks, too long).
    bool AddFavourite(const std::string& smiley);
    // False when it was not there.
    bool RemoveFavourite(std::string_view smiley);

    // One more use at `now`. When kMaxUsedSmileys are counted already, a new smiley takes the
    // place of the one that weighs least now. A name the file could not give back is not kept.
    void RecordUse(const std::string& smiley, std::int64_t now);
    // The weight of a use count at `now`: the count, halved for every half-life since the last
    // use (a last use in the future, after the clock was set back, counts as now).
    static double Weight(const SmileUse& use, std::int64_t now);
    // Up to `limit` smileys, the heaviest first; equal weights, the one used last first.
    std::vector<std::string> MostUsed(std::int64_t now, std::size_t limit) const;

    // What the two sections hold; values that cannot be read are passed over.
    static SmileUsage Read(const ProfileFile& file);
    // The keys "1".."n" of each section with their values, "" for the keys the file held
    // beyond those now kept, so that one write of all of them replaces what was there.
    std::vector<std::pair<std::string, std::string>> FavouriteEntries() const;
    std::vector<std::pair<std::string, std::string>> UseEntries() const;
    // The entries above have been written: the file holds values in as many keys as are kept.
    void MarkWritten();
    // Both sections in one replacement of the file. Throws as the file's writes do.
    void Write(ProfileFile& file);

private:
    std::vector<std::string> favourites_;
    std::vector<SmileUse> uses_;
    // How many keys of each section the file holds values in, as last read or written.
    std::size_t favouriteSlots_ = 0;
    std::size_t useSlots_ = 0;
};

}  // namespace zelvor::core

/*
 * Keeps a list of favourites and a bounded list of use records, ranks the records by a count that
 * fades with age, and stores both lists under numbered keys of a profile file. Read builds the
 * object from one snapshot and puts stored names through the same Storable test as new ones. Two
 * slot counts remember how far the file's keys are filled, so that a shorter list overwrites the
 * leftover keys with empty values. MarkWritten belongs after the entries have reached the file.
 */
#include "core/SmileUsage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/Cp1251.h"

namespace zelvor::core {
namespace {

// Whether a name survives a trip through the file: one line, letters of Windows-1251 only,
// and short enough for a value that reads back whole (with the use counts in front of it).
bool Storable(const std::string& smiley) {
    if (smiley.empty() || smiley.find_first_of("\r\n") != std::string::npos) return false;
    const std::string bytes = Utf8ToCp1251(smiley);
    // The 32 bytes are room for the count, the time, two commas and two quotes, so a name may take
    // up to 2015 bytes. A letter outside Windows-1251 does not come back equal from the round
    // trip, which refuses the name.
    return bytes.size() + 32 <= kMaxProfileValueLength && Cp1251ToUtf8(bytes) == smiley;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    // from_chars stops at the first character it cannot use, so the end is compared too: "12x" is
    // refused although 12 was read. Empty text and a number too large for the type give an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "count,lastUsed,smiley": the name last, so that a comma in it needs no escaping.
std::optional<SmileUse> ParseUse(std::string_view value) {
    // In "5,1700000000,a/b,c.gif" the commas found are at 1 and 12, which leaves "a/b,c.gif" as
    // the name.
    const std::size_t first = value.find(',');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = value.find(',', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    SmileUse use;
    if (!ParseNumber(value.substr(0, first), use.count) ||
        !ParseNumber(value.substr(first + 1, second - first - 1), use.lastUsed)) {
        return std::nullopt;
    }
    use.smiley = std::string(value.substr(second + 1));
    if (use.smiley.empty() || use.count == 0) return std::nullopt;
    // Capping a stored count here means that the `count + 1` in RecordUse starts from kMaxUseCount
    // at most.
    use.count = std::min(use.count, kMaxUseCount);
    return use;
}

// The profile reader takes a pair of matching quotes off a value: blanks at a name's ends
// come back as they were.
std::string Quoted(const std::string& value) { return "\"" + value + "\""; }

}  // namespace

std::string SmileyKey(std::string_view folder, std::string_view file) {
    std::string key(folder);
    key += '/';
    key += file;
    return key;
}

bool SmileUsage::IsFavourite(std::string_view smiley) const {
    return std::find(favourites_.begin(), favourites_.end(), smiley) != favourites_.end();
}

bool SmileUsage::AddFavourite(const std::string& smiley) {
    // Read relies on these tests as well: a repeated or unstorable favourite in the file is
    // dropped on loading.
    if (IsFavourite(smiley) || favourites_.size() >= kMaxFavourites || !Storable(smiley)) {
        return false;
    }
    favourites_.push_back(smiley);
    return true;
}

bool SmileUsage::RemoveFavourite(std::string_view smiley) {
    const auto found = std::find(favourites_.begin(), favourites_.end(), smiley);
    if (found == favourites_.end()) return false;
    favourites_.erase(found);
    return true;
}

// The count halves with every kUseHalfLifeSeconds since the last use: a count of 8 weighs 2 after
// two half-lives. A last use later than `now` counts as age zero, so a clock set back never lifts
// a weight above its count.
double SmileUsage::Weight(const SmileUse& use, std::int64_t now) {
    const double age = static_cast<double>(std::max<std::int64_t>(0, now - use.lastUsed));
    return use.count * std::exp2(-age / static_cast<double>(kUseHalfLifeSeconds));
}

void SmileUsage::RecordUse(const std::string& smiley, std::int64_t now) {
    const auto found = std::find_if(uses_.begin(), uses_.end(),
                                    [&](const SmileUse& use) { return use.smiley == smiley; });
    if (found != uses_.end()) {
        found->count = std::min(found->count + 1, kMaxUseCount);
        // The time never moves backwards, even when `now` is earlier than the stored use.
        found->lastUsed = std::max(found->lastUsed, now);
        return;
    }
    // This test comes before the removal below, so a name that cannot be stored does not push a
    // record out.
    if (!Storable(smiley)) return;
    if (uses_.size() >= kMaxUsedSmileys) {
        const auto lightest = std::min_element(
            uses_.begin(), uses_.end(), [now](const SmileUse& a, const SmileUse& b) {
                const double wa = Weight(a, now);
                const double wb = Weight(b, now);
                // Between equal weights the older use goes. This also decides between uses so old
                // that their weights have both rounded to zero.
                return wa != wb ? wa < wb : a.lastUsed < b.lastUsed;
            });
        uses_.erase(lightest);
    }
    uses_.push_back({smiley, 1, now});
}

std::vector<std::string> SmileUsage::MostUsed(std::int64_t now, std::size_t limit) const {
    // Pointers are sorted, so `uses_` keeps its order and only the chosen names are copied.
    // Records equal in weight and time stay in stored order.
    std::vector<const SmileUse*> order;
    order.reserve(uses_.size());
    for (const SmileUse& use : uses_) order.push_back(&use);
    std::stable_sort(order.begin(), order.end(), [now](const SmileUse* a, const SmileUse* b) {
        const double wa = Weight(*a, now);
        const double wb = Weight(*b, now);
        return wa != wb ? wa > wb : a->lastUsed > b->lastUsed;
    });
    std::vector<std::string> smileys;
    for (std::size_t i = 0; i < order.size() && i < limit; ++i) smileys.push_back(order[i]->smiley);
    return smileys;
}

SmileUsage SmileUsage::Read(const ProfileFile& file) {
    // One reading of the file for every key: it may be large.
    const ProfileSnapshot snapshot = file.Snapshot();
    SmileUsage usage;
    for (std::size_t i = 1; i <= kMaxFavourites; ++i) {
        const std::string smiley = snapshot.ReadString(kFavouritesSection, std::to_string(i), "");
        if (smiley.empty()) continue;
        // The slot is noted before the name is tested, so the key of a refused entry is still
        // cleared by the next write. Gaps count too: with only keys 1 and 5 filled, the slot count
        // is 5 while the list holds two names.
        usage.favouriteSlots_ = i;
        usage.AddFavourite(smiley);
    }
    for (std::size_t i = 1; i <= kMaxUsedSmileys; ++i) {
        const std::string value = snapshot.ReadString(kUsageSection, std::to_string(i), "");
        if (value.empty()) continue;
        usage.useSlots_ = i;
        const auto use = ParseUse(value);
        if (!use || !Storable(use->smiley)) continue;
        const bool known =
            std::any_of(usage.uses_.begin(), usage.uses_.end(),
                        [&](const SmileUse& kept) { return kept.smiley == use->smiley; });
        // The first record of a name wins; a later one is dropped, and its count is not added.
        if (!known) usage.uses_.push_back(*use);
    }
    return usage;
}

std::vector<std::pair<std::string, std::string>> SmileUsage::FavouriteEntries() const {
    std::vector<std::pair<std::string, std::string>> entries;
    // With two favourites and five slots, keys 1 and 2 get names and keys 3 to 5 get empty values.
    for (std::size_t i = 0; i < std::max(favourites_.size(), favouriteSlots_); ++i) {
        entries.emplace_back(std::to_string(i + 1),
                             i < favourites_.size() ? Quoted(favourites_[i]) : std::string());
    }
    return entries;
}

std::vector<std::pair<std::string, std::string>> SmileUsage::UseEntries() const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t i = 0; i < std::max(uses_.size(), useSlots_); ++i) {
        std::string value;
        if (i < uses_.size()) {
            const SmileUse& use = uses_[i];
            value = Quoted(std::to_string(use.count) + "," + std::to_string(use.lastUsed) + "," +
                           use.smiley);
        }
        entries.emplace_back(std::to_string(i + 1), std::move(value));
    }
    return entries;
}

void SmileUsage::Write(ProfileFile& file) {
    file.WriteTogether([&] {
        for (const auto& [key, value] : FavouriteEntries()) {
            file.WriteString(kFavouritesSection, key, value);
        }
        for (const auto& [key, value] : UseEntries()) file.WriteString(kUsageSection, key, value);
    });
    // When WriteTogether throws, this is not reached, and the slot counts go on describing the
    // file as it was, so a later write still clears the old keys.
    MarkWritten();
}

// Once the entries are written, the keys past the end of each list are empty, so the slot counts
// can shrink to the list sizes.
void SmileUsage::MarkWritten() {
    favouriteSlots_ = favourites_.size();
    useSlots_ = uses_.size();
}

}  // namespace zelvor::core

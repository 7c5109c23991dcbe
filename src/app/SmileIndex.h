#pragma once
// Every smiley of every category with the words it is found by (its category's name and its
// keywords), and the matching of a typed text against them: what the window's search and the
// panel at the pointer both look through.
#include <QString>
#include <vector>

#include "SmileSource.h"
#include "core/CategoryList.h"

namespace zelvor::app {

// Every smiley of every category, as their folders hold them now, in the list's order. A folder
// that is missing or would lead out of "im" is passed over. `programDir` ends with "/".
std::vector<SmileSource> IndexSmiles(const QString& programDir,
                                     const std::vector<core::CategoryRecord>& categories);

// Whether `source`'s file name or words hold `text` (any letter case).
bool SmileMatches(const SmileSource& source, const QString& text);

// The entries of `index` that match `text`, in its order.
std::vector<SmileSource> MatchSmiles(const std::vector<SmileSource>& index, const QString& text);

}  // namespace zelvor::app

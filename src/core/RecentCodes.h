#pragma once
// The codes copied last, newest first, kept in a section of their own in "Zelvor.ini" so
// that they never touch the settings' lines.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/ProfileFile.h"

namespace zelvor::core {

inline constexpr const char* kRecentSection = "Nedavnie";
inline constexpr std::size_t kMaxRecentCodes = 12;

// `code` in front; an equal code further down moves up rather than standing twice; at most
// kMaxRecentCodes remain. A code that the file could not give back as it was is left out: one
// with a line break, or one longer than a value that reads back whole.
std::vector<std::string> AddRecentCode(std::vector<std::string> recents, const std::string& code);

// The stored codes, newest first; keys "1".."12", empty values and gaps passed over.
std::vector<std::string> ReadRecentCodes(const ProfileSnapshot& file);
// The same from the file, read once.
std::vector<std::string> ReadRecentCodes(const ProfileFile& file);

// Every key of the section with its value ("" where fewer codes are kept), so that one write
// of all of them replaces what was there. Values are quoted, so blanks and quotes at their
// ends come back as they were.
std::vector<std::pair<std::string, std::string>> RecentCodeEntries(
    const std::vector<std::string>& recents);

}  // namespace zelvor::core

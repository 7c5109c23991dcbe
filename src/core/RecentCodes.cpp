/*
 * Keeps a short list of distinct strings, newest first, and turns it into numbered keys of a
 * profile section and back. The caller owns the list: it reads it, passes it through AddRecentCode
 * and writes the entries itself, as nothing here changes the file.
 */
#include "core/RecentCodes.h"

#include <algorithm>

#include "core/Cp1251.h"

namespace zelvor::core {

std::vector<std::string> AddRecentCode(std::vector<std::string> recents, const std::string& code) {
    if (code.find_first_of("\r\n") != std::string::npos) return recents;
    // The conversion runs only for a code of more than 2047 UTF-8 bytes. A Cyrillic letter takes
    // two bytes there and one in Windows-1251, so 3000 bytes of such letters become 1500 and pass.
    if (code.size() > kMaxProfileValueLength &&
        Utf8ToCp1251(code).size() > kMaxProfileValueLength) {
        return recents;
    }
    // Erasing comes before the cut to size, so copying a code again from a full list of 12 pushes
    // no other code out.
    std::erase(recents, code);
    recents.insert(recents.begin(), code);
    if (recents.size() > kMaxRecentCodes) recents.resize(kMaxRecentCodes);
    return recents;
}

std::vector<std::string> ReadRecentCodes(const ProfileSnapshot& file) {
    std::vector<std::string> recents;
    for (std::size_t i = 1; i <= kMaxRecentCodes; ++i) {
        std::string code = file.ReadString(kRecentSection, std::to_string(i), "");
        if (!code.empty() && std::find(recents.begin(), recents.end(), code) == recents.end()) {
            recents.push_back(std::move(code));
        }
    }
    return recents;
}

std::vector<std::string> ReadRecentCodes(const ProfileFile& file) {
    return ReadRecentCodes(file.Snapshot());
}

std::vector<std::pair<std::string, std::string>> RecentCodeEntries(
    const std::vector<std::string>& recents) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t i = 0; i < kMaxRecentCodes; ++i) {
        // The profile reader takes a pair of matching quotes off a value.
        entries.emplace_back(std::to_string(i + 1),
                             i < recents.size() ? "\"" + recents[i] + "\"" : std::string());
    }
    return entries;
}

}  // namespace zelvor::core

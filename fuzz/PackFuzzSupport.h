#pragma once
// What every pack reader's target checks of what it read: well-formed UTF-8 throughout, no
// empty file name, hidden entries last, and names made from it fit for a web address and a
// folder under "im".
#include <algorithm>

#include "FuzzSupport.h"
#include "core/CategoryInput.h"
#include "core/SmileyPack.h"
#include "core/WebSafeName.h"

namespace zelvor::fuzz {

inline bool IsWebSafeFileName(const std::string& name) {
    return !name.empty() && name.front() != '.' &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return core::IsFolderNameChar(c) || c == '.'; });
}

inline void CheckPack(const core::SmileyPack& pack, bool hiddenLast) {
    FUZZ_CHECK(IsValidUtf8(pack.name));
    FUZZ_CHECK(IsValidUtf8(pack.description));
    FUZZ_CHECK(IsValidUtf8(pack.author));
    FUZZ_CHECK(core::IsValidFolderName(core::WebSafeFolderName(pack.name)));
    bool seenHidden = false;
    for (const core::PackEntry& entry : pack.entries) {
        FUZZ_CHECK(!entry.file.empty());
        FUZZ_CHECK(IsValidUtf8(entry.file) && IsValidUtf8(entry.title));
        for (const std::string& code : entry.codes) FUZZ_CHECK(IsValidUtf8(code));
        FUZZ_CHECK(IsWebSafeFileName(core::WebSafeFileName(entry.file)));
        if (hiddenLast) FUZZ_CHECK(entry.hidden || !seenHidden);
        seenHidden = seenHidden || entry.hidden;
    }
}

}  // namespace zelvor::fuzz

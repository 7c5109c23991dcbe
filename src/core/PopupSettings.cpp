/*
 * Reads the popup's settings from one snapshot of the profile, bounding the sizes and splitting
 * the terminal list into words.
 */
#include "core/PopupSettings.h"

#include <algorithm>

namespace zelvor::core {

std::vector<std::string> SplitClassList(const std::string& list) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : list) {
        if (c == ' ' || c == ',' || c == '\t' || c == ';') {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is cleared before the next word.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

PopupSettings ReadPopupSettings(const ProfileFile& file) {
    // One reading of the file for every key: it may be large.
    const ProfileSnapshot snapshot = file.Snapshot();
    PopupSettings settings;
    // For example, a width of 50 becomes 200 and 9000 becomes 8192.
    settings.width =
        std::clamp(snapshot.ReadInteger(kPopupSection, kKeyPopupWidth, kPopupDefaultWidth),
                   kPopupMinWidth, kPopupMaxSide);
    settings.height =
        std::clamp(snapshot.ReadInteger(kPopupSection, kKeyPopupHeight, kPopupDefaultHeight),
                   kPopupMinHeight, kPopupMaxSide);
    // The default list serves only an absent key; "terminals=" with nothing after it gives an
    // empty list.
    settings.terminals =
        SplitClassList(snapshot.ReadString(kPopupSection, kKeyTerminals, kDefaultTerminals));
    settings.restoreClipboard = snapshot.ReadBool(kPopupSection, kKeyRestoreClipboard, true);
    return settings;
}

}  // namespace zelvor::core

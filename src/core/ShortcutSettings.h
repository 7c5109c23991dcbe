#pragma once
// The global shortcut that opens the smiley popup from anywhere, kept in "Zelvor.ini" in a
// section of its own, so that it never touches the settings' lines.
#include <string>

#include "core/ProfileFile.h"

namespace zelvor::core {

inline constexpr const char* kShortcutSection = "Klavisha";
inline constexpr const char* kKeyShortcutOn = "Vklyuchena";
inline constexpr const char* kKeyShortcutKeys = "Sochetanie";
// The combination in the toolkit's portable text form ("Ctrl+Alt+Z").
inline constexpr const char* kDefaultShortcutKeys = "Ctrl+Alt+Z";

struct ShortcutSettings {
    bool on = true;
    std::string keys = kDefaultShortcutKeys;

    bool operator==(const ShortcutSettings&) const = default;
    // Whether anything is to be registered at all.
    bool wanted() const { return on && !keys.empty(); }
};

// Both keys with their defaults when absent; never throws. A stored empty combination stays
// empty: the user cleared it.
ShortcutSettings ReadShortcutSettings(const ProfileFile& file);
// Both keys in one replacement of the file. Throws as ProfileFile's writes do.
void WriteShortcutSettings(ProfileFile& file, const ShortcutSettings& settings);

}  // namespace zelvor::core

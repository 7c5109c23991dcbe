#pragma once
// The user settings kept in "Zelvor.ini", section "Nastroyki", with their defaults.
#include <cstdint>
#include <string>

#include "core/ProfileFile.h"

namespace zelvor::core {

inline constexpr const char* kSettingsFileName = "Zelvor.ini";
inline constexpr const char* kSettingsSection = "Nastroyki";

inline constexpr const char* kKeyOpacity = "prozra4";
inline constexpr const char* kKeyMask = "Maska";
inline constexpr const char* kKeyMinimizeOnClose = "Svora4ivat_zakritie";
inline constexpr const char* kKeyAnimate = "animaciya";
inline constexpr const char* kKeyCheckUpdates = "obnovlenie";
inline constexpr const char* kKeyBackColor = "cvet";

struct Settings {
    std::int32_t opacity = 255;
    std::string mask = "[img]*[/img]";
    bool minimizeOnClose = false;
    bool animate = false;
    bool checkUpdates = false;
    std::string backColorHex = "e2e2e2";
};

// Every key with its default when absent; never throws.
Settings ReadSettings(const ProfileSnapshot& file);
// The same from the file, read once.
Settings ReadSettings(const ProfileFile& file);

}  // namespace zelvor::core

/*
 * Fills a settings structure from one profile section. Each fallback comes from a
 * default-constructed Settings, so the defaults stand in the structure's declaration alone. The
 * file overload takes one snapshot, so all six values come from the same reading.
 */
#include "core/Settings.h"

namespace zelvor::core {

Settings ReadSettings(const ProfileSnapshot& file) {
    const Settings defaults;
    Settings s;
    s.opacity = file.ReadInteger(kSettingsSection, kKeyOpacity, defaults.opacity);
    s.mask = file.ReadString(kSettingsSection, kKeyMask, defaults.mask);
    s.minimizeOnClose =
        file.ReadBool(kSettingsSection, kKeyMinimizeOnClose, defaults.minimizeOnClose);
    s.animate = file.ReadBool(kSettingsSection, kKeyAnimate, defaults.animate);
    s.checkUpdates = file.ReadBool(kSettingsSection, kKeyCheckUpdates, defaults.checkUpdates);
    s.backColorHex = file.ReadString(kSettingsSection, kKeyBackColor, defaults.backColorHex);
    return s;
}

Settings ReadSettings(const ProfileFile& file) { return ReadSettings(file.Snapshot()); }

}  // namespace zelvor::core

#include "core/ShortcutSettings.h"

namespace zelvor::core {

ShortcutSettings ReadShortcutSettings(const ProfileFile& file) {
    // One reading of the file for every key: it may be large.
    const ProfileSnapshot snapshot = file.Snapshot();
    ShortcutSettings settings;
    settings.on = snapshot.ReadBool(kShortcutSection, kKeyShortcutOn, settings.on);
    settings.keys = snapshot.ReadString(kShortcutSection, kKeyShortcutKeys, settings.keys);
    return settings;
}

void WriteShortcutSettings(ProfileFile& file, const ShortcutSettings& settings) {
    file.WriteTogether([&] {
        file.WriteBool(kShortcutSection, kKeyShortcutOn, settings.on);
        file.WriteString(kShortcutSection, kKeyShortcutKeys, settings.keys);
    });
}

}  // namespace zelvor::core

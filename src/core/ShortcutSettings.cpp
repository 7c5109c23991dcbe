#include "core/ShortcutSettings.h"

namespace zelvor::core {

ShortcutSettings ReadShortcutSettings(const ProfileFile& file) {
    ShortcutSettings settings;
    settings.on = file.ReadBool(kShortcutSection, kKeyShortcutOn, settings.on);
    settings.keys = file.ReadString(kShortcutSection, kKeyShortcutKeys, settings.keys);
    return settings;
}

void WriteShortcutSettings(ProfileFile& file, const ShortcutSettings& settings) {
    file.WriteTogether([&] {
        file.WriteBool(kShortcutSection, kKeyShortcutOn, settings.on);
        file.WriteString(kShortcutSection, kKeyShortcutKeys, settings.keys);
    });
}

}  // namespace zelvor::core

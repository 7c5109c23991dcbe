#pragma once
#include <QString>

namespace zelvor::platform {

// Makes the settings file carry the hidden attribute alone (clearing read-only and archive).
// Only Windows has such an attribute; elsewhere the file is left as it is. A missing file is
// left alone.
void HideSettingsFile(const QString& path);

// The file attributes as the windows are handed them.
class FileAttributes {
public:
    virtual ~FileAttributes() = default;
    // As HideSettingsFile.
    virtual void hideSettingsFile(const QString& path) = 0;
};

// HideSettingsFile itself.
FileAttributes& SystemFileAttributes();

}  // namespace zelvor::platform

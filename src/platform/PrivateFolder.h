#pragma once
// Folders that only the user who runs the program can write, for files that another user
// must never be able to plant, replace or read: the update answer's copy, the single-instance
// lock and the channel's socket.
#include <QString>

namespace zelvor::platform {

// The folder for the program's temporary files, ending with "/", or "" when no safe folder
// can be had (the caller then does without the file). Where the temporary folder is shared
// by every user, this is a folder of the user's own inside it, made on first use.
QString PrivateTempFolder();

// The folder for the single-instance lock and the channel's socket, ending with "/", or ""
// when none is safe: the user's run-time folder when it is the user's own and closed to
// others, else PrivateTempFolder().
QString InstanceFolder();

// The private temporary folder as the windows are handed it.
class PrivateFolder {
public:
    virtual ~PrivateFolder() = default;
    // As PrivateTempFolder.
    virtual QString temporary() = 0;
};

// PrivateTempFolder itself.
PrivateFolder& SystemPrivateFolder();

}  // namespace zelvor::platform

#pragma once
// The one way the program puts a file in place whole: the bytes go to a new temporary file
// beside it, which is then renamed over it, so a reader, a crash or a full disk sees the old
// file or the new one, never half of one. Qt-free, so that tools and the core's Windows build
// can use it too.
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/FileWriter.h"

namespace zelvor::platform {

// What a replacement keeps and how far it goes. The temporary file is always created
// exclusively under a fresh random name (TempPathFor), so nothing planted there, a link
// included, is ever opened, and two writers never share one; on failure it is removed and the
// old file is as it was.
struct ReplaceOptions {
    // The new content, and on POSIX the folder's entry for it, reach the disk before the call
    // returns, so that a power cut too leaves the old file or the new one.
    bool flushToDisk = true;
    // A symbolic link at the path (or a chain of them) is written through to its target, the
    // user's own file. Off: whatever stands at the path, a link included, is replaced, never
    // followed.
    bool followLinks = true;
    // The new file gets the old one's permissions and, where the program may give files away,
    // its owner (on Windows its attributes, such as hidden); a file made read-only, or anything
    // but a plain file, is left as it is, as a write into it would. Off: the new file has the
    // permissions a new file gets.
    bool keepPermissions = true;
    // Only its owner may read or write the new file, from its creation on.
    bool ownerOnly = false;
    // While another program holds the file for a moment (a virus scanner, an editor), the
    // rename is tried again for about a second. Only Windows has such holds.
    bool retryWhileHeld = true;
};

// The program's own files, "Zelvor.ini" and "spisok.txt": durable, as the user keeps them.
inline constexpr ReplaceOptions kProgramFile{};
// A file in a folder other users may share (the update's copy in the temporary folder): for
// its owner's eyes only, and nothing planted at its name is followed.
inline constexpr ReplaceOptions kPrivateCopy{.flushToDisk = false,
                                             .followLinks = false,
                                             .keepPermissions = false,
                                             .ownerOnly = true,
                                             .retryWhileHeld = false};

// Replaces the file at `path` with `bytes`. True when it now holds them; false, with the
// reason in `error`, when it still holds what it held. Thread-safe.
bool ReplaceFileWhole(const std::filesystem::path& path, std::string_view bytes,
                      const ReplaceOptions& options, std::error_code& error);

// The system's writer of the program's files: ReplaceFileWhole with kProgramFile.
core::FileWriter& SystemFileWriter();

// The file a symbolic link `path` leads to (through any chain of links), or `path` itself.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// A fresh name for the temporary file of a replacement of `target`: "<name>.tmp-XXXXXXXX"
// beside it, with eight random lower-case hexadecimal digits from the system's random source.
std::filesystem::path TempPathFor(const std::filesystem::path& target);
// Whether `candidate` is named as TempPathFor names the temporary files of `target`.
bool IsTempPathFor(const std::filesystem::path& target, const std::filesystem::path& candidate);
// Removes the temporary files that interrupted replacements of `target` (the file its links
// lead to) left beside it. Call it only while nothing else can be writing the file.
void RemoveLeftoverTempFiles(const std::filesystem::path& target);

// At start: what interrupted writes of the program's files ("Zelvor.ini", "spisok.txt") left
// in `programDir` is removed. Call it once the program knows it is the only copy running.
void PrepareFileWrites(const std::filesystem::path& programDir);

}  // namespace zelvor::platform

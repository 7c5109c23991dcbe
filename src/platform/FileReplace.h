#pragma once
// Durable whole-file writes of "Zelvor.ini" and "spisok.txt".
#include <filesystem>
#include <string_view>
#include <system_error>

#include <QString>

namespace zelvor::platform {

// Replaces the file with `bytes`: they go to a temporary file beside the file (beside the
// target, when `path` is a symbolic link), which is flushed to disk, given the old file's
// permissions (on Windows its attributes, such as hidden) and then renamed over it. A file
// that another program holds for a moment (a virus scanner, an editor) is tried again for
// about a second. On failure the old file is as it was and no temporary file is left.
bool ReplaceFileDurably(const std::filesystem::path& path, std::string_view bytes,
                        std::error_code& error);

// At start: every whole-file write of the program goes through ReplaceFileDurably from now on,
// and what interrupted writes of the program's files left beside them is removed. Call it once
// the program knows it is the only copy running.
void PrepareFileWrites(const QString& programDir);

}  // namespace zelvor::platform

#pragma once
// Whole-file reads and all-or-nothing writes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace zelvor::core {

// The file's raw bytes, or nothing when it cannot be opened for reading.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);
// The same, telling why it failed through `error` (cleared on success).
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::error_code& error);

// Replaces the file whole: the bytes go to a temporary file beside it, which is then renamed
// over it, so a crash or a full disk leaves the old file or the new one, never half of one.
// Returns false (and leaves the old file as it was) when any step fails.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// The same, telling why it failed through `error` (cleared on success).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::error_code& error);

// The path as UTF-8 text, for messages.
std::string PathToUtf8(const std::filesystem::path& path);

}  // namespace zelvor::core

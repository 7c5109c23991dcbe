#pragma once
// Whole-file reads and all-or-nothing writes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace zelvor::core {

class FileWriter;

// The file's raw bytes, or nothing when it cannot be opened for reading. Only an ordinary file
// (or a link to one) is read: anything else that stands at the path counts as a file that
// cannot be opened, since a pipe would wait for a writer for good and a device may never end.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);
// The same, telling why it failed through `error` (cleared on success).
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::error_code& error);

// Something stands at the path that is neither an ordinary file nor a link to one (a pipe, a
// device, a folder, a socket).
bool IsThereButNotOrdinaryFile(const std::filesystem::path& path);

// Replaces the file whole through `writer` (see FileWriter): the old file or the new one, never
// half of one. False when it could not, with the reason in `error` (an I/O error when the
// writer named none); `error` is cleared on success.
bool WriteFileAtomically(FileWriter& writer, const std::filesystem::path& path,
                         std::string_view bytes, std::error_code& error);
bool WriteFileAtomically(FileWriter& writer, const std::filesystem::path& path,
                         std::string_view bytes);

// The path as UTF-8 text with the system's own separators, for messages.
std::string PathToUtf8(const std::filesystem::path& path);

}  // namespace zelvor::core

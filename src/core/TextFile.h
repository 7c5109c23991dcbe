#pragma once
// Whole-file reads and all-or-nothing writes.
#include <filesystem>
#include <functional>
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
// A symbolic link is written through to its target, and the file keeps its permissions.
// Returns false (and leaves the old file as it was) when any step fails. The replacement is
// done by the installed FileReplacer, else by a plain one that does not flush to disk.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// The same, telling why it failed through `error` (cleared on success).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::error_code& error);

// How a file is replaced whole: true when `path` now holds `bytes`; false (with the reason in
// `error`) when it still holds what it held before.
using FileReplacer = std::function<bool(const std::filesystem::path& path, std::string_view bytes,
                                        std::error_code& error)>;
// Makes WriteFileAtomically use `replacer` (the platform's durable writer; a test's failing
// one); an empty one restores the plain replacement. Returns the previous replacer.
// Set it before any file is written, not while another thread may be writing.
FileReplacer SetFileReplacer(FileReplacer replacer);

// The plain replacement used when no replacer is installed.
bool ReplaceFilePlainly(const std::filesystem::path& path, std::string_view bytes,
                        std::error_code& error);

// The file a symbolic link `path` leads to (through any chain of links), or `path` itself.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// A fresh name for the temporary file of a replacement of `target`: "<name>.tmp-XXXXXXXX"
// beside it, with eight random lower-case hexadecimal digits.
std::filesystem::path TempPathFor(const std::filesystem::path& target);
// Whether `candidate` is named as TempPathFor names the temporary files of `target`.
bool IsTempPathFor(const std::filesystem::path& target, const std::filesystem::path& candidate);
// Removes the temporary files that interrupted replacements of `target` (the file its links lead
// to) left beside it. Call it only while nothing else can be writing the file.
void RemoveLeftoverTempFiles(const std::filesystem::path& target);

// The path as UTF-8 text with the system's own separators, for messages.
std::string PathToUtf8(const std::filesystem::path& path);

}  // namespace zelvor::core

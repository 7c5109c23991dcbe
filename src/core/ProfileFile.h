#pragma once
// A Windows profile (INI) file in the Windows-1251 code page, read and written with the
// semantics of the Windows profile functions.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zelvor::core {

class FileWriter;

// The values of a profile file as it was at one moment: the file is read once, and each look-up
// follows the same rules as ProfileFile's reads below, in memory. Only the first section of a
// name counts, so a look-up goes through that section's lines alone, however large the file.
class ProfileSnapshot {
public:
    // `bytes` are the file's content; nothing when it is missing (every look-up gives its
    // fallback).
    explicit ProfileSnapshot(std::optional<std::string> bytes);

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

private:
    std::optional<std::string> RawValue(std::string_view section, std::string_view key) const;

    std::string bytes_;
    // Each section's first occurrence, by its name in lower case (Windows-1251 bytes): where its
    // header line starts and where the next section's starts.
    std::map<std::string, std::pair<std::size_t, std::size_t>, std::less<>> sections_;
};

// The longest value that reads back whole, in the file's bytes (Windows-1251): the profile
// functions hand back text through a 2048-character buffer.
inline constexpr std::size_t kMaxProfileValueLength = 2047;

class ProfileFile {
public:
    // Every write replaces the file whole through `writer`, which must outlive this object.
    ProfileFile(FileWriter& writer, std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    // The whole file read once, for many look-ups.
    ProfileSnapshot Snapshot() const;

    // Each of these reads the file again.
    // The value as text (at most 2047 characters), or `fallback` when the file, the section
    // or the key is missing; a key that is present with an empty value reads as "".
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // Optional blanks and sign, then decimal digits that fit 32 signed bits, or after
    // "$", "x", "X", "0x" or "0X" hexadecimal digits that fit 32 bits (taken as a bit
    // pattern); anything else, the empty value included, gives `fallback`.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;
    // An integer; any non-zero value is true.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    // Each write re-reads the file, sets one key (creating the file and the section when
    // missing, keeping every other line as it was) and replaces the file atomically.
    // A value is written up to its first line break (CR or LF), so it stays one line.
    // Throws WriteError("Unable to write to <path>") when the file cannot be written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Runs `writes` (calls of the Write functions above on this file) and replaces the file
    // once with all of their values: either all of them are kept or none. Throws as they do.
    void WriteTogether(const std::function<void()>& writes);

private:
    std::string ReadForWriting() const;
    void Replace(std::string_view bytes);

    FileWriter* writer_;
    std::filesystem::path path_;
    // Inside WriteTogether: the file's content as the writes so far have made it.
    std::optional<std::string> pending_;
};

}  // namespace zelvor::core

#pragma once
// The update descriptor and version comparison.
//
// The descriptor's first line holds two fields split at "|" (quoted when they hold blanks):
// the published version, dot-separated integers, and the address to download it from.
// Pure functions: safe on any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvor::core {

// Version components are signed 16-bit values: each item is read as a 32-bit integer (decimal,
// or hexadecimal after "$") and only its low 16 bits are kept, so 40000 becomes -25536.
using VersionComponents = std::vector<std::int16_t>;

// The items of `text` split at "." and converted; nothing when an item is not an integer or
// there is no item at all.
std::optional<VersionComponents> ParseVersion(std::string_view text);

// Compares the first four components in order; the first that differs decides, and only a
// greater published one is newer. Components a version does not have count as 0, so "1.4"
// is 1.4.0.0. Equal versions are not newer.
bool IsNewerVersion(const VersionComponents& published, const VersionComponents& own);

struct UpdateDescriptor {
    std::string version;                 // item 0 of the first line
    std::optional<std::string> address;  // item 1, when the line has one
};

// The first line through the category list's line reader ("" for an empty text), decoded from
// Windows-1251 to UTF-8.
std::string FirstDescriptorLine(std::string_view bytes);

// Whether an answer has the descriptor's shape: exactly one line as the list reader splits it
// (CR, LF or CR LF end a line, one at the very end adds none, a NUL ends the text). An empty
// answer, a page or anything else of several lines is not one, whatever its first line says.
bool IsOneLineDescriptor(std::string_view bytes);

// The fields of a descriptor line; nothing when the line holds no item at all.
std::optional<UpdateDescriptor> ParseDescriptorLine(std::string_view line);

// The descriptor a site publishes: one line, the version and the download address each quoted,
// then CR LF, in Windows-1251; what FirstDescriptorLine and ParseDescriptorLine read back.
std::string FormatDescriptor(std::string_view version, std::string_view address);

// Whether a download address (UTF-8) may go to the desktop's opener: an http or https address
// with a host, and no control characters anywhere. Anything else (file:, a local path, another
// scheme) is refused.
bool IsWebAddress(std::string_view address);

}  // namespace zelvor::core

// The profile (INI) reader and writer on an arbitrary existing file.
//
// Input: section, key, value, another section, another key and a number as NUL-terminated
// fields, then the file's bytes. Names and the value are taken as Windows-1251 bytes with
// the characters a name or a one-line value cannot hold removed. After a write the key
// reads back what was written (a value longer than 2047 characters as its first 2047), a
// number reads back as that number, and a key that was not written reads as before.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzWriter.h"
#include "core/Cp1251.h"
#include "core/ProfileFile.h"

using zelvor::core::Cp1251ToUtf8;
using zelvor::core::ProfileFile;
using zelvor::fuzz::TakeFields;

namespace {

constexpr char kMissing[] = "\x01missing";

bool IsProfileBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string Without(std::string text, std::string_view characters) {
    std::erase_if(text, [&](char c) { return characters.find(c) != std::string_view::npos; });
    return text;
}

std::string TrimBlanks(std::string text) {
    while (!text.empty() && IsProfileBlank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && IsProfileBlank(text[start])) ++start;
    return text.substr(start);
}

// A section name as a header line can carry it: one line, no blanks at its ends.
std::string SectionName(std::string bytes) { return TrimBlanks(Without(std::move(bytes), "\r\n")); }

// A key as an entry line can carry it: one line, no "=", no blanks at its ends, not taken
// for a section header.
std::string KeyName(std::string bytes) {
    std::string key = TrimBlanks(Without(std::move(bytes), "\r\n="));
    if (!key.empty() && key.front() == '[') key.insert(0, "k");
    return key;
}

// A one-line value that reads back as written: no blanks at its ends (the reader trims
// them) and not wrapped in a pair of matching quotes (the reader strips them).
std::string ValueBytes(std::string bytes) {
    std::string value = TrimBlanks(Without(std::move(bytes), "\r\n"));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value += 'v';
    }
    return value;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> fields =
        TakeFields(std::string_view(reinterpret_cast<const char*>(data), size), 6);
    const std::string sectionBytes = SectionName(fields[0]);
    const std::string keyBytes = KeyName(fields[1]);
    const std::string valueBytes = ValueBytes(fields[2]);
    const std::string otherSectionBytes = SectionName(fields[3]);
    const std::string otherKeyBytes = KeyName(fields[4]);
    std::uint32_t bits = 0;
    for (const char c : fields[5]) bits = bits * 31 + static_cast<unsigned char>(c);
    const auto number = static_cast<std::int32_t>(bits);

    const std::string section = Cp1251ToUtf8(sectionBytes);
    const std::string key = Cp1251ToUtf8(keyBytes);
    const std::string other = Cp1251ToUtf8(otherSectionBytes);
    const std::string otherKey = Cp1251ToUtf8(otherKeyBytes);
    const bool sameKey =
        SameName(sectionBytes, otherSectionBytes) && SameName(keyBytes, otherKeyBytes);

    const auto path = zelvor::fuzz::Scratch() / "Zelvor.ini";
    zelvor::fuzz::PutBytes(path, fields[6]);
    ProfileFile profile(zelvor::fuzz::Writer(), path);
    const std::string otherBefore = profile.ReadString(other, otherKey, kMissing);
    (void)profile.ReadInteger(section, key, 7);  // whatever stands there, it must parse safely

    profile.WriteString(section, key, Cp1251ToUtf8(valueBytes));
    FUZZ_CHECK(profile.ReadString(section, key, kMissing) ==
               Cp1251ToUtf8(valueBytes.substr(0, 2047)));
    if (!sameKey) FUZZ_CHECK(profile.ReadString(other, otherKey, kMissing) == otherBefore);

    // Written again, now over a key that exists.
    profile.WriteInteger(section, key, number);
    FUZZ_CHECK(profile.ReadInteger(section, key, number ^ 1) == number);
    FUZZ_CHECK(profile.ReadBool(section, key, number == 0) == (number != 0));
    if (!sameKey) FUZZ_CHECK(profile.ReadString(other, otherKey, kMissing) == otherBefore);
    return 0;
}

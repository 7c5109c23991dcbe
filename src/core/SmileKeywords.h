#pragma once
// The words a category's smileys are searched by, from "keywords.txt" in the category's
// folder: one line per picture, "name.gif = слова через пробел". Lines starting with "#" and
// lines without "=" are skipped; a name may appear on several lines, which add up. The file
// may be UTF-8 (with or without a byte-order mark) or Windows-1251, as a user's editor saves it.
#include <string>
#include <string_view>
#include <vector>

namespace zelvor::core {

inline constexpr const char* kKeywordsFileName = "keywords.txt";

struct SmileKeywords {
    std::string file;   // as written, blanks around it trimmed
    std::string words;  // UTF-8, blanks around it trimmed
};

std::vector<SmileKeywords> ParseSmileKeywords(std::string_view bytes);

// Lines in the same form, UTF-8, each "name = words" followed by "\n"; the words lose line
// breaks and other control characters, and an entry left without words writes no line.
// Appended to what a file holds, they add to the words its pictures already have.
std::string FormatSmileKeywords(const std::vector<SmileKeywords>& entries);

}  // namespace zelvor::core

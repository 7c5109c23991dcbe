#pragma once
// The quoted, delimiter-separated split rule shared by the category list and the update
// descriptor.
#include <string>
#include <string_view>
#include <vector>

namespace zelvor::core {

// Characters 1..32 are blanks; the double quote quotes an item ("" inside stands for one ").
// Text is UTF-8: "a character" is a whole code point.
std::vector<std::string> SplitDelimited(std::string_view text, char delimiter);

// Field n (1, 2 or 3) of a category line split at "|"; "" when the line has no such field.
std::string GetCategoryField(std::string_view line, int n);

}  // namespace zelvor::core

// The quoted, delimiter-separated split rule.
//
// Any text: well-formed UTF-8 splits into well-formed items (an unterminated quote loses a
// whole last character, never part of one), and a category field is the split's item.
// Items built from the input: written as the writers write them (quoted, "" for a quote,
// blanks around the delimiters) or bare where that is unambiguous, they split back exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "core/SplitDelimited.h"

using zelvor::core::GetCategoryField;
using zelvor::core::SplitDelimited;
using zelvor::fuzz::IsValidUtf8;

namespace {

bool IsBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

std::string Quoted(std::string_view item) {
    std::string out = "\"";
    for (const char c : item) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// An item reads back bare when it is not empty, holds no blank or delimiter and does not
// start with a quote.
bool CanStandBare(std::string_view item, char delimiter) {
    if (item.empty() || item.front() == '"') return false;
    for (const char c : item) {
        if (IsBlank(c) || c == delimiter) return false;
    }
    return true;
}

void CheckRoundTrip(const std::vector<std::string>& items, char delimiter) {
    std::string line;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            line += (i % 3 == 0) ? std::string(1, delimiter) : std::string(" ") + delimiter + "\t ";
        const bool bare = items[i].size() % 2 == 1 && CanStandBare(items[i], delimiter);
        line += bare ? items[i] : Quoted(items[i]);
    }
    if (items.size() % 2 == 0) line = "  " + line + " ";
    FUZZ_CHECK(SplitDelimited(line, delimiter) == items);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> items = SplitDelimited(input, '|');
    if (IsValidUtf8(input)) {
        for (const std::string& item : items) FUZZ_CHECK(IsValidUtf8(item));
    }
    for (int n = 0; n <= 4; ++n) {
        const std::string field = GetCategoryField(input, n);
        const bool exists = n >= 1 && static_cast<std::size_t>(n) <= items.size();
        FUZZ_CHECK(field == (exists ? items[static_cast<std::size_t>(n) - 1] : std::string()));
    }

    // Items: the input's lines (LF is a blank, so it never stands inside a bare item).
    std::vector<std::string> built;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t lf = input.find('\n', start);
        const std::size_t stop = lf == std::string_view::npos ? input.size() : lf;
        built.emplace_back(input.substr(start, stop - start));
        start = stop + 1;
    }
    CheckRoundTrip(built, '|');
    CheckRoundTrip(built, ',');
    CheckRoundTrip(built, ';');
    return 0;
}

/*
 * Cleans and checks text typed for a new category and keeps no state, so the functions can be
 * called in any order. One returns a trimmed copy; the others only judge a name, a field or an
 * address. Characters are tested by plain ASCII ranges, so the answers do not depend on the
 * locale.
 */
#include "core/CategoryInput.h"

namespace zelvor::core {

namespace {

// Where char is signed, a byte above 127 is negative; without the cast it would compare below 32
// and be trimmed as a blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

char ToUpperAscii(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

bool StartsWithHttp(std::string_view text) {
    constexpr std::string_view kScheme = "HTTP://";
    if (text.size() < kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (ToUpperAscii(text[i]) != kScheme[i]) return false;
    }
    return true;
}

}  // namespace

std::string TrimBlanks(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) ++first;
    std::size_t last = text.size();
    while (last > first && IsBlank(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

bool IsFolderNameChar(char c) {
    return c == '-' || c == '_' || IsDigit(c) || IsUpper(c) || IsLower(c);
}

bool IsValidFolderName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        if (!IsFolderNameChar(c)) return false;
    }
    return true;
}

char ForbiddenCategoryChar(std::string_view text) {
    if (text.find('|') != std::string_view::npos) return '|';
    if (text.find('"') != std::string_view::npos) return '"';
    return '\0';
}

bool IsValidServerPath(std::string_view path) {
    // back() needs a non-empty view; an empty path is refused by the dot search below.
    if (!path.empty() && path.back() == '.') return false;
    const std::size_t dot = path.find('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    if (StartsWithHttp(path)) path.remove_prefix(7);
    // Bytes of characters outside ASCII are all above 127, so no letter outside Latin passes.
    for (const char c : path) {
        const char upper = ToUpperAscii(c);
        if (!(upper == '-' || upper == '.' || upper == '/' || upper == '_' || IsDigit(upper) ||
              IsUpper(upper))) {
            return false;
        }
    }
    return true;
}

}  // namespace zelvor::core

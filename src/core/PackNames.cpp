/*
 * Helpers for comparing and cutting pack paths; they look at bytes alone, so UTF-8 names pass
 * through whole.
 */
#include "core/PackNames.h"

namespace zelvor::core {

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
    // Only `text` is lowered, so a `tail` with a capital letter would never match.
    return text.size() >= tail.size() && LowerAscii(text.substr(text.size() - tail.size())) == tail;
}

std::string_view BaseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace zelvor::core

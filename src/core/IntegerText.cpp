/*
 * Reads a number in one pass from left to right: blanks, sign, base prefix, then digits. The
 * prefix alone picks the base, and each base has its own loop and limit. Both loops gather the
 * magnitude in 64 bits and apply the sign last, so overflow is noticed before the value is
 * narrowed.
 */
#include "core/IntegerText.h"

#include <cstddef>

namespace zelvor::core {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> ParseInteger32(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::string_view rest = text.substr(pos);
    std::size_t prefix = 0;
    // A prefix with no digits after it, such as "0x" or "$", leaves `digits` empty and gives
    // nothing.
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        prefix = 2;
    } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        prefix = 1;
    }
    const std::string_view digits = rest.substr(prefix);
    if (digits.empty()) return std::nullopt;

    if (prefix > 0) {
        std::uint64_t value = 0;
        for (const char c : digits) {
            const int digit = HexDigitValue(c);
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit);
            // Checking after every digit keeps `value` below 2^32 before the next multiplication,
            // so the 64-bit sum cannot wrap however long the text is.
            if (value > 0xFFFFFFFFu) return std::nullopt;
        }
        auto bits = static_cast<std::uint32_t>(value);
        // The sign negates the bit pattern modulo 2^32: "-$1" becomes 0xFFFFFFFF, which is -1.
        if (negative) bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }

    // The negative side reaches one further, so "-2147483648" is accepted while "2147483648" is
    // not.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? 0u - static_cast<std::uint32_t>(value)
                                              : static_cast<std::uint32_t>(value));
}

}  // namespace zelvor::core

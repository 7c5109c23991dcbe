/*
 * Walks two names side by side with a separate position in each, taking a whole run of digits as
 * one step when both names have a digit there and a single byte otherwise. The first difference
 * decides. NaturalLess turns that three-way result into the yes-or-no answer that sorting needs,
 * and SortNaturally uses it to order a list in place.
 */
#include "core/NaturalOrder.h"

#include <algorithm>

namespace zelvor::core {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

unsigned char AsciiLower(char c) {
    // Unsigned bytes make everything above 0x7F, such as UTF-8 letters, sort after ASCII; a signed
    // char could put it first.
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

std::size_t DigitRunEnd(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos;
}

// Compares two runs of digits by value without converting them, so any length works.
int CompareNumbers(std::string_view a, std::string_view b) {
    // A run of zeros alone gives npos here; the min turns that into the full length, so "000"
    // becomes empty and equals "0".
    a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
    b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
    // Without leading zeros the longer run is the larger number, as 10 is against 9; at equal
    // length byte order is numeric order.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int CompareNaturally(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const std::size_t endA = DigitRunEnd(a, i);
            const std::size_t endB = DigitRunEnd(b, j);
            if (const int order = CompareNumbers(a.substr(i, endA - i), b.substr(j, endB - j))) {
                return order;
            }
            // Equal numbers may differ in length, as "007" and "7" do, so each position moves to
            // its own run's end.
            i = endA;
            j = endB;
            continue;
        }
        const unsigned char ca = AsciiLower(a[i]);
        const unsigned char cb = AsciiLower(b[j]);
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // One name ran out first and sorts before the longer one: "smile" comes before "smile1".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
    if (const int order = CompareNaturally(a, b)) return order < 0;
    // "a01" and "A1" tie above; plain byte order settles it so that sorting is repeatable.
    return a < b;
}

void SortNaturally(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
}

}  // namespace zelvor::core

/*
 * Pins down the order of file names that NaturalLess defines and SortNaturally applies to a list:
 * runs of digits compare by value, letters without regard to case, and bytes settle what is still
 * equal. Pairs are tried in both directions, so the comparison must be strict, as sorting with it
 * requires.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/NaturalOrder.h"

namespace zelvor::core {
namespace {

TEST(NaturalOrder, ComparesNumbersByValueAndLettersInEitherCase) {
    const struct {
        const char* a;
        const char* b;
    } ascending[] = {
        {"2", "10"},
        {"smile2.gif", "smile10.gif"},
        {"a.gif", "B.gif"},
        {"abc", "abcd"},
        {"x9y", "x10a"},
        {"file-1", "file_1"},  // other characters by their byte value
        {"999999999999999999999999", "1000000000000000000000000"},  // any length of digits
        {"x01", "x1"},  // equal values: byte order settles it
        {"A1", "a1"},
        {"z", "\xD0\xB0"},  // non-ASCII after ASCII
    };
    for (const auto& c : ascending) {
        EXPECT_TRUE(NaturalLess(c.a, c.b)) << c.a << " < " << c.b;
        EXPECT_FALSE(NaturalLess(c.b, c.a)) << c.b << " < " << c.a;
    }
    EXPECT_FALSE(NaturalLess("same1", "same1"));
}

TEST(NaturalOrder, SortsFileNamesTheSameWayWhateverTheirStartingOrder) {
    const std::vector<std::string> sorted = {"1.gif",       "2.gif",      "10.gif",
                                             "a.gif",       "Smile1.gif", "smile1.gif",
                                             "smile02.gif", "smile2.gif", "smile10.gif"};
    std::vector<std::string> names(sorted.rbegin(), sorted.rend());
    SortNaturally(names);
    EXPECT_EQ(names, sorted);
    // The first sort started from the reverse order. This one starts at "Smile1.gif" and wraps
    // round to "a.gif", so the result can't depend on how the list arrived.
    std::rotate(names.begin(), names.begin() + 4, names.end());
    SortNaturally(names);
    EXPECT_EQ(names, sorted);
}

}  // namespace
}  // namespace zelvor::core

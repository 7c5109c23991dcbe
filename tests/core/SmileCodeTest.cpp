/*
 * Checks that ApplyMask puts an address in place of the first star of a mask, and that a mask
 * without a star comes back unchanged, with the address left out.
 */
#include <gtest/gtest.h>

#include "core/SmileCode.h"

namespace zelvor::core {
namespace {

TEST(ApplyMask, ReplacesOnlyTheFirstStar) {
    const struct {
        const char* mask;
        const char* address;
        const char* code;
    } cases[] = {
        {"[img]*[/img]", "http://x/im/a/1.gif", "[img]http://x/im/a/1.gif[/img]"},
        {"*|*", "u", "u|*"},
        {"*", "a*b", "a*b"},  // the address is not searched again
        {"no star", "u", "no star"},
        {"", "u", ""},
        {"<*>", "", "<>"},
    };
    for (const auto& c : cases) EXPECT_EQ(ApplyMask(c.mask, c.address), c.code) << c.mask;
}

}  // namespace
}  // namespace zelvor::core

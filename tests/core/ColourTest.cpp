/*
 * Checks the two conversions between a colour number, whose low byte is red, and its six hex
 * digits in the order red, green, blue. Reading must also report text it cannot use by throwing an
 * Error that quotes the bad pair.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Colour.h"
#include "core/Error.h"

namespace zelvor::core {
namespace {

// For 0x123456 the low byte 0x56 is red and is written first, then 0x34 and 0x12, giving "563412".
// Digits come out in upper case.
TEST(Colour, WritesRedGreenBlueFromTheLowByteUp) {
    const struct {
        Colour colour;
        const char* text;
    } cases[] =
        {
            {0xE2E2E2, "E2E2E2"},   {0x0000FF, "FF0000"}, {0x00FF00, "00FF00"},
            {0xFF0000, "0000FF"},   {0x123456, "563412"}, {0x000000, "000000"},
            {0xFF123456, "563412"},  // nothing above 24 bits
        };
    for (const auto& c : cases) EXPECT_EQ(ColorToHexRGB(c.colour), c.text) << c.text;
}

// "12345" splits into 12, 34 and 5, so blue is 0x05 and the result is 0x053412.
TEST(Colour, ReadsPairsAsRedGreenBlue) {
    const struct {
        const char* text;
        Colour colour;
    } cases[] = {
        {"e2e2e2", 0xE2E2E2}, {"ff0000", 0x0000FF},   {"0000FF", 0xFF0000}, {"123456", 0x563412},
        {"aBcDeF", 0xEFCDAB}, {"12345678", 0x563412},  // read from the first six
        {"12345", 0x053412},                           // a last pair of one digit
    };
    for (const auto& c : cases) EXPECT_EQ(HexRGBToColor(c.text), c.colour) << c.text;
    EXPECT_EQ(ColorToHexRGB(HexRGBToColor("e2e2e2")), "E2E2E2");
}

// Pairs are read from the left and the first bad one is quoted whole. In "e2e2" the third pair is
// empty, so nothing follows the "$".
TEST(Colour, NamesTheFirstBadPairInTheError) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"e2e2", "'$' is not a valid integer value"},
        {"", "'$' is not a valid integer value"},
        {"1", "'$' is not a valid integer value"},
        {"zz0000", "'$zz' is not a valid integer value"},
        {"12zzyy", "'$zz' is not a valid integer value"},
        {"1z0000", "'$1z' is not a valid integer value"},
        {"-10000", "'$-1' is not a valid integer value"},
        {" 10000", "'$ 1' is not a valid integer value"},
        {"ЖЖ0000", "'$ЖЖ' is not a valid integer value"},  // pairs of letters, not bytes
    };
    for (const auto& c : cases) {
        try {
            HexRGBToColor(c.text);
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}

}  // namespace
}  // namespace zelvor::core

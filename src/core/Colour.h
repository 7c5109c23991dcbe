#pragma once
// The six-digit red-green-blue text form of a colour.
#include <cstdint>
#include <string>
#include <string_view>

namespace zelvor::core {

// A 24-bit colour with red in the low byte, green in the middle byte, blue in the high byte.
using Colour = std::uint32_t;

// Red, green, blue, each as two upper-case hexadecimal digits.
std::string ColorToHexRGB(Colour colour);

// Characters 1-2 are red, 3-4 green, 5-6 blue; characters after the sixth are ignored.
// A pair that is empty or holds anything but hexadecimal digits throws
// Error("'$<pair>' is not a valid integer value").
Colour HexRGBToColor(std::string_view text);

}  // namespace zelvor::core

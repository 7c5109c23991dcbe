#pragma once
// Integers written as text, read the way the settings file and the update descriptor need.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zelvor::core {

// Optional blanks and sign, then decimal digits that fit 32 signed bits, or after "$", "x",
// "X", "0x" or "0X" hexadecimal digits that fit 32 bits (taken as a bit pattern: "$FFFFFFFF"
// is -1). The whole text must be the number; anything else, the empty text included, gives
// nothing.
std::optional<std::int32_t> ParseInteger32(std::string_view text);

}  // namespace zelvor::core

#include "core/Colour.h"

#include "core/Error.h"
#include "core/Utf8.h"

namespace zelvor::core {

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The next pair of characters (whole characters, not bytes: the text may hold any letters)
// read as "$" + pair, as the stored colour has always been read.
Colour ReadPair(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    for (int n = 0; n < 2 && pos < text.size(); ++n) pos += utf8::CharLengthAt(text, pos);
    const std::string_view pair = text.substr(start, pos - start);
    bool valid = !pair.empty();
    Colour value = 0;
    for (const char c : pair) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            valid = false;
            break;
        }
        value = value * 16 + static_cast<Colour>(digit);
    }
    if (!valid) throw Error("'$" + std::string(pair) + "' is not a valid integer value");
    return value;
}

}  // namespace

std::string ColorToHexRGB(Colour colour) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (int shift = 0; shift < 24; shift += 8) {  // red, green, blue: low byte first
        const unsigned byte = (colour >> shift) & 0xFF;
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
    }
    return text;
}

Colour HexRGBToColor(std::string_view text) {
    std::size_t pos = 0;
    const Colour red = ReadPair(text, pos);
    const Colour green = ReadPair(text, pos);
    const Colour blue = ReadPair(text, pos);
    return red | (green << 8) | (blue << 16);
}

}  // namespace zelvor::core

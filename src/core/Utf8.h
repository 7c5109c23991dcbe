#pragma once
// Small UTF-8 helpers shared by the codec and the text rules; internal to the core.
#include <cstddef>
#include <string>
#include <string_view>

namespace zelvor::core::utf8 {

struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 1;  // bytes consumed; 1 for a malformed byte
    bool valid = false;
};

// Decodes the code point starting at `pos`; overlong forms, surrogates and values past
// U+10FFFF count as malformed so that each bad byte is dealt with on its own.
inline Decoded DecodeAt(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return {};
    }
    if (pos + length > text.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) return {};
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {value, length, true};
}

// Whether the whole text is well-formed UTF-8.
inline bool IsValid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded decoded = DecodeAt(text, pos);
        if (!decoded.valid) return false;
        pos += decoded.length;
    }
    return true;
}

inline void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The byte length of the character starting at `pos` (1 for a malformed byte), so that
// character counts of user text match what the user sees.
inline std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
    return DecodeAt(text, pos).length;
}

// Removes the last character: its lead byte and the continuation bytes after it.
inline void DropLastChar(std::string& text) {
    if (text.empty()) return;
    std::size_t start = text.size() - 1;
    // A character is at most four bytes; stop there so that stray continuation bytes go one
    // at a time rather than all at once.
    while (start > 0 && text.size() - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    if (CharLengthAt(text, start) != text.size() - start) start = text.size() - 1;
    text.resize(start);
}

}  // namespace zelvor::core::utf8

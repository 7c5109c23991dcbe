#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Cp1251.h"

namespace zelvor::core {
namespace {

std::string Byte(int value) { return std::string(1, static_cast<char>(value)); }

// The upper half of the code page as the characters themselves, byte 0x80 first; 0x98 has no
// character of its own and reads as the control character U+0098.
const std::vector<std::string> kUpperHalf = {
    "Ђ",      "Ѓ", "‚", "ѓ", "„", "…", "†", "‡", "€",      "‰", "Љ", "‹", "Њ", "Ќ",      "Ћ", "Џ",
    "ђ",      "‘", "’", "“", "”", "•", "–", "—", "\u0098", "™", "љ", "›", "њ", "ќ",      "ћ", "џ",
    "\u00A0", "Ў", "ў", "Ј", "¤", "Ґ", "¦", "§", "Ё",      "©", "Є", "«", "¬", "\u00AD", "®", "Ї",
    "°",      "±", "І", "і", "ґ", "µ", "¶", "·", "ё",      "№", "є", "»", "ј", "Ѕ",      "ѕ", "ї",
    "А",      "Б", "В", "Г", "Д", "Е", "Ж", "З", "И",      "Й", "К", "Л", "М", "Н",      "О", "П",
    "Р",      "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш",      "Щ", "Ъ", "Ы", "Ь", "Э",      "Ю", "Я",
    "а",      "б", "в", "г", "д", "е", "ж", "з", "и",      "й", "к", "л", "м", "н",      "о", "п",
    "р",      "с", "т", "у", "ф", "х", "ц", "ч", "ш",      "щ", "ъ", "ы", "ь", "э",      "ю", "я",
};

TEST(Cp1251, EveryUpperByteDecodesToItsCharacter) {
    ASSERT_EQ(kUpperHalf.size(), 128u);
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        EXPECT_EQ(Cp1251ToUtf8(Byte(byte)), kUpperHalf[byte - 0x80]) << std::hex << byte;
    }
}

TEST(Cp1251, EveryByteSurvivesTheRoundTrip) {
    for (int byte = 0x00; byte <= 0xFF; ++byte) {
        EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(Byte(byte))), Byte(byte)) << std::hex << byte;
    }
    const std::string line = "\"\xDF \xF2\xE0\xEA\xEE\xE9\"|\"yatakoy\"\r\n";
    EXPECT_EQ(Cp1251ToUtf8(line), "\"Я такой\"|\"yatakoy\"\r\n");
    EXPECT_EQ(Utf8ToCp1251("\"Я такой\"|\"yatakoy\"\r\n"), line);
}

TEST(Cp1251, TextTheCodePageCannotHoldBecomesQuestionMarks) {
    const struct {
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {"é", "?"},                    // Latin-1 letter outside the code page
        {"日本", "??"},                // three-byte characters
        {"a😀b", "a?b"},                // four-byte character
        {"\uFFFD", "?"},               // the replacement character has no byte
        {"\x80", "?"},                 // stray continuation byte
        {"a\xD0", "a?"},               // sequence cut short by the end
        {"\xD0z", "?z"},               // sequence cut short by an ASCII byte
        {"\xC0\x80", "??"},            // overlong NUL
        {"\xED\xA0\x80", "???"},       // surrogate
        {"\xF4\x90\x80\x80", "????"},  // past U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1251(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
}  // namespace zelvor::core

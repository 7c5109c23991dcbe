#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SplitDelimited.h"

namespace zelvor::core {
namespace {

using Items = std::vector<std::string>;

TEST(SplitDelimited, TakesQuotedAndUnquotedItemsApart) {
    const struct {
        const char* text;
        char delimiter;
        Items items;
    } cases[] = {
        {"", '|', {}},
        {" \t ", '|', {}},
        {"\"Основные\"|\"osnova\"|\"http://x/im/osnova/\"",
         '|',
         {"Основные", "osnova", "http://x/im/osnova/"}},
        // unquoted, a blank ends an item just as the delimiter does
        {"Я такой|yatakoy|http://x/im/yatakoy/",
         '|',
         {"Я", "такой", "yatakoy", "http://x/im/yatakoy/"}},
        {"\"Я | ты\"|\"f\"|\"u\"", '|', {"Я | ты", "f", "u"}},
        {"\"say \"\"hi\"\"\"|b", '|', {"say \"hi\"", "b"}},
        {"   a|b", '|', {"a", "b"}},
        {"a  |  b  ", '|', {"a", "b"}},
        {"a\x01|\x1f"
         "b",
         '|',
         {"a", "b"}},  // codes 1 to 32 are all blanks
        {"\"a\"b|c", '|', {"a", "b", "c"}},
        {"a\"b|c", '|', {"a\"b", "c"}},  // a quote inside an item is just a character
        {"1.3.4.0", '.', {"1", "3", "4", "0"}},
        {"1.3|4", '.', {"1", "3|4"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitDelimited(c.text, c.delimiter), c.items) << c.text;
}

TEST(SplitDelimited, GivesEmptyItemsOnlyWhereDelimitersSayTo) {
    const struct {
        const char* text;
        Items items;
    } cases[] = {
        {"a|", {"a", ""}},  // a delimiter that ends the text
        {"a| ", {"a"}},     // ... but not one followed by a blank
        {"|a", {"", "a"}}, {"a||b", {"a", "", "b"}}, {"|", {"", ""}}, {"\"\"|\"\"", {"", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitDelimited(c.text, '|'), c.items) << c.text;
}

TEST(SplitDelimited, AnUnclosedQuoteTakesTheRestLessItsLastCharacter) {
    const struct {
        const char* text;
        Items items;
    } cases[] = {
        {"\"", {""}},
        {"\"a", {""}},
        {"\"abc", {"ab"}},
        {"\"ab\"\"c", {"ab\""}},  // doubled quotes made single first
        {"\"ab\"\"", {"ab"}},
        {"x|\"a|b", {"x", "a|"}},  // the split ends there
        {"x|\"абв", {"x", "аб"}},  // a whole character goes, not a byte of it
        {"\"a😀", {"a"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitDelimited(c.text, '|'), c.items) << c.text;
}

TEST(GetCategoryField, GivesTheNthItemOrEmptyText) {
    const std::string line = "\"Я такой\"|\"yatakoy\"|\"http://x/im/yatakoy/\"";
    EXPECT_EQ(GetCategoryField(line, 1), "Я такой");
    EXPECT_EQ(GetCategoryField(line, 2), "yatakoy");
    EXPECT_EQ(GetCategoryField(line, 3), "http://x/im/yatakoy/");
    EXPECT_EQ(GetCategoryField(line, 4), "");
    EXPECT_EQ(GetCategoryField(line, 0), "");
    EXPECT_EQ(GetCategoryField("Я такой|yatakoy|http://x/im/yatakoy/", 2), "такой");
    EXPECT_EQ(GetCategoryField("", 1), "");
}

}  // namespace
}  // namespace zelvor::core

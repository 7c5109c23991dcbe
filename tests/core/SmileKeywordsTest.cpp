/*
 * Runs ParseSmileKeywords over small keyword texts, one named case at a time, and compares the
 * file names and words it yields, in order. The cases cover both encodings, the trimming of
 * blanks, and lines that give no entry.
 */
#include "core/SmileKeywords.h"

#include <gtest/gtest.h>

#include "core/Cp1251.h"

namespace zelvor::core {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Flattens the entries into pairs of strings, which GoogleTest can compare and print by itself.
// Order and repeats are kept, so a name given twice must show up as two entries.
Entries Parse(std::string_view bytes) {
    Entries out;
    for (const SmileKeywords& entry : ParseSmileKeywords(bytes)) {
        out.emplace_back(entry.file, entry.words);
    }
    return out;
}

// The name ends up in the test's own name, so it must be unique and hold only letters, digits and
// underscores; GoogleTest refuses others.
struct Case {
    const char* name;
    std::string bytes;
    Entries expected;
};

class SmileKeywordsTest : public ::testing::TestWithParam<Case> {};

TEST_P(SmileKeywordsTest, ReadsTheLinesAUserWrites) {
    EXPECT_EQ(Parse(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SmileKeywordsTest,
    ::testing::Values(
        Case{"utf8", "smile.gif = улыбка радость\n", {{"smile.gif", "улыбка радость"}}},
        Case{"utf8_with_bom_and_crlf",
             "\xEF\xBB\xBF"
             "a.gif=раз\r\nb.gif  =  два три \r\n",
             {{"a.gif", "раз"}, {"b.gif", "два три"}}},
        // A user's editor on Windows saves in the system's code page.
        Case{"windows_1251", Utf8ToCp1251("sad.gif = грусть\n"), {{"sad.gif", "грусть"}}},
        Case{"comments_blank_and_malformed_lines_are_skipped",
             "# words\n\n  \nno equals sign\n= no name\nnone.gif =\nok.gif = да",
             {{"ok.gif", "да"}}},
        // Only the first "=" splits: the words may hold one.
        Case{"equals_in_the_words", "x.gif = a=b\n", {{"x.gif", "a=b"}}},
        Case{"a_name_twice_adds_up",
             "a.gif = раз\na.gif = два\n",
             {{"a.gif", "раз"}, {"a.gif", "два"}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelvor::core

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/UpdateCheck.h"
#include "core/Version.h"

namespace zelvor::core {
namespace {

// The numbers are written out on purpose: a change to kProgramVersion must be matched here and in
// the table of the next test, whose answers are all relative to 1.3.4.0.
TEST(UpdateCheck, OwnVersionParsesIntoFourComponents) {
    const std::optional<VersionComponents> own = ParseVersion(kProgramVersion);
    ASSERT_TRUE(own);
    EXPECT_EQ(*own, (VersionComponents{1, 3, 4, 0}));
}

// Each item is read as a 32-bit number and cut to a signed 16-bit component. 40000 becomes 40000 -
// 65536 = -25536 and counts as older than 0, while 65537 becomes 1 and counts as newer.
TEST(UpdateCheck, NewerVersionAgainstTheProgramsOwn) {
    const struct {
        const char* published;
        bool newer;
    } cases[] = {
        {"1.3.4.1", true},
        {"1.4.0.0", true},
        {"2.0.0.0", true},  // the first differing component decides
        {"1.3.4.0", false},
        {"1.3.3.9", false},
        {"0.9.9.9", false},
        {"1.3.4.40000", false},  // the fourth component becomes -25536
        {"1.3.4.65537", true},   // ... and this one becomes 1
        {"1.3.4.-1", false},
        {"$1.$3.$4.$1", true},  // hexadecimal items
        {"$1.$3.$4.$0", false},
        {"1.3.4.$FFFF", false},  // low 16 bits: -1
        {"1.$A.0.0", true},
        {"1.3.4.0.99", false},  // only the first four components take part
        {"1.3.3.9.99", false},
        {"\"1\".\"3\".\"5\".\"0\"", true},  // items may be quoted
        // fewer than four components: the missing ones count as 0
        {"1.4", true},
        {"2", true},
        {"1.3.4", false},
        {"1.3", false},
    };
    const VersionComponents own = *ParseVersion(kProgramVersion);
    for (const auto& c : cases) {
        const std::optional<VersionComponents> published = ParseVersion(c.published);
        // Stops before the dereference below, which needs a parsed value.
        ASSERT_TRUE(published) << c.published;
        EXPECT_EQ(IsNewerVersion(*published, own), c.newer) << c.published;
    }
}

// Compared as unsigned, -1 would be 65535 and the first two results would swap. In the third case
// the leading 1 against 2 decides, whatever the nines after it say.
TEST(UpdateCheck, ComparisonIsSignedAndOrderedByComponent) {
    EXPECT_TRUE(IsNewerVersion({0, 0, 0, 1}, {0, 0, 0, -1}));
    EXPECT_FALSE(IsNewerVersion({0, 0, 0, -1}, {0, 0, 0, 1}));
    EXPECT_FALSE(IsNewerVersion({1, 9, 9, 9}, {2, 0, 0, 0}));
    EXPECT_FALSE(IsNewerVersion({}, {}));
    EXPECT_TRUE(IsNewerVersion({0, 0, 0, 1}, {}));
}

// A missing component at the end counts as 0, but an empty one in the middle, as in "1..3", makes
// the whole text invalid. So does 2147483648, one more than a signed 32-bit decimal can hold.
TEST(UpdateCheck, VersionTextsThatAreNotVersions) {
    for (const char* text : {"", " ", "1.3.x.0", "1.3.4.0a", "v1.3.4.0", "1..3", "1.3.4.2147483648",
                             "<html>", "$.1", "1,3,4,0"}) {
        EXPECT_FALSE(ParseVersion(text)) << text;
    }
    // Whole 32-bit values are read before only their low bits remain.
    EXPECT_EQ(*ParseVersion("2147483647.$FFFFFFFF.-32769"), (VersionComponents{-1, -1, 32767}));
}

TEST(UpdateCheck, DescriptorFirstLineAndFields) {
    EXPECT_EQ(FirstDescriptorLine(""), "");
    EXPECT_EQ(FirstDescriptorLine("1.4.0.0|http://x/z.zip\r\n"), "1.4.0.0|http://x/z.zip");
    EXPECT_EQ(FirstDescriptorLine("<html>\r\n<body>404</body>\r\n"), "<html>");
    EXPECT_EQ(FirstDescriptorLine("\xc2\xe5\xf0\xf1\xe8\xff|x"), "Версия|x");  // Windows-1251

    const struct {
        const char* line;
        std::optional<std::string> version;
        std::optional<std::string> address;
    } cases[] = {
        {"", std::nullopt, std::nullopt},
        {"  ", std::nullopt, std::nullopt},
        {"1.4.0.0|http://x/z.zip", "1.4.0.0", "http://x/z.zip"},
        {"\"1.4.0.0\"|\"http://x/a b.zip\"", "1.4.0.0", "http://x/a b.zip"},
        {"1.4.0.0", "1.4.0.0", std::nullopt},
        {"1.4.0.0|", "1.4.0.0", ""},
        {"|http://x/", "", "http://x/"},
        {"Not Found", "Not", "Found"},  // unquoted words are items of their own
    };
    for (const auto& c : cases) {
        const std::optional<UpdateDescriptor> d = ParseDescriptorLine(c.line);
        ASSERT_EQ(d.has_value(), c.version.has_value()) << c.line;
        if (!d) continue;
        EXPECT_EQ(d->version, *c.version) << c.line;
        EXPECT_EQ(d->address, c.address) << c.line;
    }
}

// What tells the descriptor from a page or a broken answer, before its fields are read.
TEST(UpdateCheck, DescriptorIsOneLineAsTheListReaderSplitsIt) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view bytes;
        bool oneLine;
    } cases[] = {
        {""sv, false},
        {"1.4.0.0|http://x/z.zip"sv, true},
        {"1.4.0.0|http://x/z.zip\r\n"sv, true},  // the line end at the end adds no line
        {"1.4.0.0|http://x/z.zip\r"sv, true},
        {"\r\n"sv, true},  // one empty line: still one line, refused later by its fields
        {"1.4.0.0|x\r\n\r\n"sv, false},
        {"1.4.0.0|x\n\n"sv, false},
        {"1.4.0.0|x\r\r"sv, false},
        {"<html>\r\n<body>404</body>\r\n"sv, false},
        {"1.4.0.0|x\0\r\nrest\r\n"sv, true},  // the text ends at a NUL
        {"1.4.0.0|x\x1a\r\nrest"sv, false},   // Ctrl-Z is an ordinary character here
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsOneLineDescriptor(c.bytes), c.oneLine) << testing::PrintToString(c.bytes);
    }
}

TEST(UpdateCheck, OnlyWebAddressesMayBeOpened) {
    const struct {
        const char* address;
        bool web;
    } cases[] = {
        {"http://zelvor.example.org/files/zelvor-1.4.zip", true},
        {"https://zelvor.example.org/", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"http://127.0.0.1:8080/a?b=c#d", true},
        {"http://пример.рф/файл.zip", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"FILE:///C:/Windows/system32/calc.exe", false},
        {"/usr/bin/xterm", false},
        {"C:\\Windows\\system32\\calc.exe", false},
        {"\\\\server\\share\\setup.exe", false},
        {"zelvor-1.4.zip", false},
        {"ftp://example.org/z.zip", false},
        {"javascript:alert(1)", false},
        {"mailto:a@example.org", false},
        {"http:/example.org", false},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"https://\\evil", false},
        {" http://example.org", false},
        {"http://example.org/\x01x", false},
        {"http://example.org/\nfile:///x", false},
        {"http://example.org/\x7f", false},
        {"http://example.org/\xc2\x98", false},  // U+0098, a C1 control
        {"http://example.org/\xff", false},      // not UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
}

}  // namespace
}  // namespace zelvor::core

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "TempDir.h"
#include "TestWriter.h"
#include "core/RecentCodes.h"

namespace zelvor::core {
namespace {

using Codes = std::vector<std::string>;

TEST(AddRecentCode, NewestFirstNoDoublesAtMostTwelve) {
    Codes recents;
    // Fourteen codes against a limit of twelve: c1 and c2 drop off the end, which leaves c14 down
    // to c3.
    for (int i = 1; i <= 14; ++i) recents = AddRecentCode(recents, "c" + std::to_string(i));
    ASSERT_EQ(recents.size(), kMaxRecentCodes);
    EXPECT_EQ(recents.front(), "c14");
    EXPECT_EQ(recents.back(), "c3");

    // Copying one again moves it up instead of keeping it twice.
    recents = AddRecentCode(recents, "c10");
    EXPECT_EQ(recents.size(), kMaxRecentCodes);
    EXPECT_EQ(recents[0], "c10");
    EXPECT_EQ(recents[1], "c14");
    EXPECT_EQ(std::count(recents.begin(), recents.end(), "c10"), 1);

    // A code that the file could not hold on one line is not kept.
    EXPECT_EQ(AddRecentCode({"a"}, "x\ny"), Codes{"a"});
    EXPECT_EQ(AddRecentCode({"a"}, "x\ry"), Codes{"a"});
}

TEST(AddRecentCode, KeepsOnlyCodesThatReadBackWhole) {
    // Counted in the file's bytes: a Cyrillic letter is two bytes of UTF-8 but one in the file.
    struct Case {
        std::string code;
        bool kept;
    };
    const Case cases[] = {
        {std::string(kMaxProfileValueLength, 'a'), true},
        {std::string(kMaxProfileValueLength + 1, 'a'), false},
        {[] {
             std::string code;
             for (std::size_t i = 0; i < kMaxProfileValueLength; ++i) code += "ж";
             return code;
         }(),
         true},
        {std::string(10 * 1024 * 1024, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.size());
        const Codes expected = c.kept ? Codes{c.code, "a"} : Codes{"a"};
        EXPECT_EQ(AddRecentCode({"a"}, c.code), expected);
    }

    // What is kept comes back from the file as it was.
    testing::TempDir dir;
    testing::TestWriter writer;
    ProfileFile file(writer, dir / "Zelvor.ini");
    const Codes longest = {std::string(kMaxProfileValueLength, 'b')};
    for (const auto& [key, value] : RecentCodeEntries(longest)) {
        file.WriteString(kRecentSection, key, value);
    }
    EXPECT_EQ(ReadRecentCodes(file), longest);
}

TEST(RecentCodeEntries, EveryKeyOnceWithQuotedValuesThatReadBackExactly) {
    const Codes recents = {" [img]http://h/a.gif[/img] ", "\"quoted\"", "Ёжик * <b>"};
    const auto entries = RecentCodeEntries(recents);
    ASSERT_EQ(entries.size(), kMaxRecentCodes);
    EXPECT_EQ(entries[0].first, "1");
    EXPECT_EQ(entries[11].first, "12");
    EXPECT_EQ(entries[3].second, "");

    testing::TempDir dir;
    testing::TestWriter writer;
    ProfileFile file(writer, dir / "Zelvor.ini");
    for (const auto& [key, value] : entries) file.WriteString(kRecentSection, key, value);
    EXPECT_EQ(ReadRecentCodes(file), recents);
}

}  // namespace
}  // namespace zelvor::core

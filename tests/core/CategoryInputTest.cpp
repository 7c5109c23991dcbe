// What the category windows store: quoted fields that read back as typed, the folder-name and
// blank rules of the add dialog, and list files that cannot be edited line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "TestWriter.h"
#include "core/CategoryInput.h"
#include "core/CategoryList.h"
#include "core/SplitDelimited.h"

namespace zelvor::core {
namespace {

using testing::BytesOf;
using testing::PutBytes;
using testing::TempDir;
using Fields = std::vector<std::string>;

// Each case is checked both ways: the record must format to exactly these bytes, and splitting
// them must return the same three fields. A quote inside a field is doubled and the whole field is
// then wrapped in quotes. A name of two quotes thus becomes six: four for the doubled pair and two
// around them.
TEST(CategoryLineQuoting, WhatIsTypedIsWhatReadsBack) {
    const struct {
        CategoryRecord record;
        std::string line;  // the bytes as written, before the code page
    } cases[] = {
        {{"Основные", "osnova", "http://h/im/osnova/"},
         R"("Основные"|"osnova"|"http://h/im/osnova/")"},
        {{"Я | ты", "ya_ty", "http://x/"}, R"("Я | ты"|"ya_ty"|"http://x/")"},
        {{"Мой \"лучший\"", "f", "u"}, R"("Мой ""лучший"""|"f"|"u")"},
        {{"\"", "f", "u"}, R"(""""|"f"|"u")"},
        {{"a\"|\"b", "f", "u"}, R"("a""|""b"|"f"|"u")"},
        {{"\"\"", "f", "http://h/\"q\"/"}, R"(""""""|"f"|"http://h/""q""/")"},
        {{"  пробелы  ", "f", " "}, R"("  пробелы  "|"f"|" ")"},
        {{"", "", ""}, R"(""|""|"")"},
        {{"Я такой", "yatakoy", "http://h/im/yatakoy/"},
         R"("Я такой"|"yatakoy"|"http://h/im/yatakoy/")"},
    };
    for (const auto& c : cases) {
        const std::string line = FormatCategoryLine(c.record);
        EXPECT_EQ(line, c.line);
        // Comparing the whole list also catches a stray fourth field, which is what "Я | ты" would
        // give if a bar inside quotes still split.
        EXPECT_EQ(SplitDelimited(line, '|'),
                  (Fields{c.record.Name, c.record.Folder, c.record.ServerUrl}))
            << line;
    }
}

// Takes the quoting through the whole path: records to Windows-1251 bytes on disk, back to UTF-8
// lines, then to fields numbered from 1.
TEST(CategoryLineQuoting, SavedQuotesSurviveTheFileAndTheLoad) {
    TempDir dir;
    const std::vector<CategoryRecord> records = {{"Мой \"лучший\" | набор", "best", "http://h/b/"},
                                                 {"Второй", "second", "http://h/s/"}};
    testing::TestWriter writer;
    ASSERT_TRUE(SaveCategories(writer, dir / "spisok.txt", records));
    EXPECT_EQ(BytesOf(dir / "spisok.txt"),
              "\"\xCC\xEE\xE9 \"\"\xEB\xF3\xF7\xF8\xE8\xE9\"\" | \xED\xE0\xE1\xEE\xF0\"|\"best\"|"
              "\"http://h/b/\"\r\n\"\xC2\xF2\xEE\xF0\xEE\xE9\"|\"second\"|\"http://h/s/\"\r\n");
    const auto lines = ReadCategoryLines(dir / "spisok.txt");
    ASSERT_TRUE(lines);
    // Fatal on a mismatch, because the loop below indexes the lines by the records' positions.
    ASSERT_EQ(lines->size(), 2u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(GetCategoryField((*lines)[i], 1), records[i].Name);
        EXPECT_EQ(GetCategoryField((*lines)[i], 2), records[i].Folder);
        EXPECT_EQ(GetCategoryField((*lines)[i], 3), records[i].ServerUrl);
    }
}

TEST(FolderName, OnlyLatinLettersDigitsDashAndUnderscore) {
    for (const char* good : {"a", "Z", "0", "new_category", "my-smileys2", "___", "-"}) {
        EXPECT_TRUE(IsValidFolderName(good)) << good;
    }
    // The empty name is refused too, and so are letters outside ASCII, such as the two UTF-8 bytes
    // that end the last name.
    for (const char* bad : {"", "../x", "..", ".", "a/b", "a\\b", "имя", "a b", "a.b", "a:b",
                            "a\"b", "a|b", "\t", "caf\xC3\xA9"}) {
        EXPECT_FALSE(IsValidFolderName(bad)) << bad;
    }
}

TEST(FolderName, TrimmingTakesCodesUpToThirtyTwoFromBothEndsOnly) {
    EXPECT_EQ(TrimBlanks(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimBlanks(std::string("\x01x\x1F", 3)), "x");
    EXPECT_EQ(TrimBlanks("   "), "");
    // Its bytes 0xC2 and 0xA0 are above 32 only as unsigned values; where char is signed, a plain
    // comparison would see them as negative and cut them off.
    EXPECT_EQ(TrimBlanks("\xC2\xA0x"), "\xC2\xA0x");  // a no-break space is no blank
}

TEST(CategoryFileHasNul, FindsANulAnywhereAndPassesMissingFiles) {
    TempDir dir;
    // A missing file counts as having no NUL and raises no error.
    EXPECT_FALSE(CategoryFileHasNul(dir / "missing.txt"));
    PutBytes(dir / "a.txt", "\"a\"|\"b\"|\"c\"\r\n");
    EXPECT_FALSE(CategoryFileHasNul(dir / "a.txt"));
    // The NUL is added as a single char, since a literal converted to std::string without a length
    // would end at it.
    PutBytes(dir / "b.txt", std::string("\"a\"|\"b\"|\"c\"\r\n") + '\0' + "\"d\"|\"e\"|\"f\"\r\n");
    EXPECT_TRUE(CategoryFileHasNul(dir / "b.txt"));
    // The length of 2 keeps the NUL, here the very last byte of the file.
    PutBytes(dir / "c.txt", std::string("x\0", 2));
    EXPECT_TRUE(CategoryFileHasNul(dir / "c.txt"));
}

}  // namespace
}  // namespace zelvor::core

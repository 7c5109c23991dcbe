/*
 * Checks the path of a category list in both directions: file bytes to UTF-8 lines to fields, and
 * records to quoted lines to Windows-1251 bytes with CR LF ends. The splitting, parsing and
 * formatting functions are tested on tables of literal input. The edits of a list on disk share a
 * fixture and are judged by the raw bytes left in the file, because the readers accept several
 * line ends and would hide a wrong one. Within such a test the steps often build on the file the
 * previous step left, so their order matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "TempDir.h"
#include "TestWriter.h"
#include "core/CategoryList.h"
#include "core/Error.h"
#include "core/SiteAddress.h"
#include "core/SplitDelimited.h"

namespace zelvor::core {
namespace {

using testing::BytesOf;
using testing::PutBytes;
using testing::TempDir;
using Lines = std::vector<std::string>;

// The wording comes from the standard library, so the expected messages follow the platform the
// tests run on.
std::string ErrorText(std::errc code) { return std::make_error_code(code).message(); }

// The exact text of the Error a call throws, or "<no error>".
template <typename Call>
std::string ErrorOf(Call call) {
    // Another exception type passes through and fails the test in GoogleTest itself; a call that
    // throws nothing gives the placeholder, which then fails the comparison with readable text.
    try {
        call();
    } catch (const Error& e) {
        return e.what();
    }
    return "<no error>";
}

// A line end closes a line and does not open a new one, so "a\r\n" is one line, while text after
// the last end still counts as a line. Literals are broken after \x1A because the hex escape would
// otherwise take in the letters c and d that follow. Input holding a NUL is built with its length,
// and here the NUL stays in the line.
TEST(SplitLinesForLoading, EndsLinesAtLfCrLfOrALoneCr) {
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},  // a trailing empty line is a line
        {"a\r\n\r", {"a", ""}},    // so is a lone CR after the last LF
        {"\n\n", {"", ""}},
        // A lone CR ends a line too (old Mac text), as the list reader has it.
        {"a\rb\n", {"a", "b"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\rb\r\n", {"a", "", "b"}},
        {"\"A\"|\"a\"|\"http://h/a/\"\r\"B\"|\"b\"|\"http://h/b/\"\r",
         {"\"A\"|\"a\"|\"http://h/a/\"", "\"B\"|\"b\"|\"http://h/b/\""}},
        {"ab\x1A"
         "cd\ref\r",
         {"ab", "ef"}},  // Ctrl-Z inside a line skips to that line's end, a CR as well
        {"\x1A", {}},    // Ctrl-Z at the start of a line ends the file
        {"a\n\x1A"
         "b\nc\n",
         {"a"}},
        {"ab\x1A"
         "cd\nef\n",
         {"ab", "ef"}},  // inside a line it ends the line
        {"ab\x1A"
         "cd",
         {"ab"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"\xDF \xF2\xE0\xEA\xEE\xE9|x\r\n", {"Я такой|x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLinesForLoading(c.bytes), c.lines) << c.bytes;
}

// Differs from the splitter for loading in two ways: a NUL ends the text, and Ctrl-Z is an
// ordinary character. In the eight-byte case the NUL stands right after a line end, so the result
// is just "a", with no empty line added for it.
TEST(SplitLinesAsList, EndsLinesAtCrLfOrCrLfAndStopsAtNul) {
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a\r\n", {"a"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},  // LF then CR are two line ends
        {"\r\n", {""}},
        {std::string("a\r\n\0b\r\nc", 8), {"a"}},
        {"a\x1A"
         "b\r\n",
         {"a\x1A"
          "b"}},
        {"\xDF\r\n", {"Я"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLinesAsList(c.bytes), c.lines) << c.bytes;
}

TEST(CategoryLines, FindsTheFirstLineWithoutADelimiterByItsNumber) {
    EXPECT_EQ(FindMalformedLine({}), std::nullopt);
    EXPECT_EQ(FindMalformedLine({"a|b", "|"}), std::nullopt);
    EXPECT_EQ(FindMalformedLine({"a"}), 1u);
    EXPECT_EQ(FindMalformedLine({"a|b", "", "c"}), 2u);

    // A result above 255 shows that the number is not cut to a single byte.
    Lines many(300, "\"n\"|\"f\"|\"u\"");
    many.back() = "no delimiter";
    EXPECT_EQ(FindMalformedLine(many), 300u);
}

TEST(CategoryLines, ReadsEveryLineOfTheFileOrNothingWhenItIsMissing) {
    TempDir dir;
    EXPECT_EQ(ReadCategoryLines(dir / "spisok.txt"), std::nullopt);

    std::string bytes;
    // Each line carries its own number as the name, so finding "300" in the last one shows that
    // the order is kept.
    for (int i = 1; i <= 300; ++i) {
        bytes += '"';
        bytes += std::to_string(i);
        bytes += "\"|\"f\"|\"u\"\r\n";
    }
    PutBytes(dir / "spisok.txt", bytes);
    const auto lines = ReadCategoryLines(dir / "spisok.txt");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 300u);
    EXPECT_EQ(GetCategoryField(lines->back(), 1), "300");

    // The reader keeps the empty second line instead of skipping it, so the check can report it by
    // its number.
    PutBytes(dir / "spisok.txt", "\"a\"|\"b\"|\"c\"\r\n\r\n");
    EXPECT_EQ(FindMalformedLine(*ReadCategoryLines(dir / "spisok.txt")), 2u);
}

// The bar inside the quoted name must not split it: the result is three fields, not four.
TEST(CategoryLines, FormatsARecordSoThatItSplitsBackIntoTheSameFields) {
    const CategoryRecord record{"Я | ты", "ya_ty", "http://x/im/ya_ty/"};
    const std::string line = FormatCategoryLine(record);
    EXPECT_EQ(line, "\"Я | ты\"|\"ya_ty\"|\"http://x/im/ya_ty/\"");
    EXPECT_EQ(SplitDelimited(line, '|'), (Lines{record.Name, record.Folder, record.ServerUrl}));
}

TEST(CategoryLines, ParsesALineIntoTheFieldsEveryReaderTakes) {
    const struct {
        std::string line;
        CategoryRecord record;
    } cases[] = {
        {"\"Я | ты\"|\"ya_ty\"|\"http://x/im/ya_ty/\"", {"Я | ты", "ya_ty", "http://x/im/ya_ty/"}},
        // Unquoted fields lose their blanks, which split them too; missing ones are empty.
        {" a | b ", {"a", "b", ""}},
        {"no bar at all", {"no", "bar", "at"}},
        {"", {"", "", ""}},
    };
    // The parsed record must agree with GetCategoryField, which counts fields from 1. The line
    // without a bar splits at its blanks into four words, and the fourth is dropped.
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCategoryLine(c.line), c.record) << c.line;
        for (int n = 1; n <= 3; ++n) {
            const CategoryRecord parsed = ParseCategoryLine(c.line);
            // The reference points into the named `parsed`; taken from a temporary record it would
            // dangle on the next line.
            const std::string& field =
                n == 1 ? parsed.Name : (n == 2 ? parsed.Folder : parsed.ServerUrl);
            EXPECT_EQ(field, GetCategoryField(c.line, n)) << c.line << " field " << n;
        }
    }
}

class CategoryFileTest : public ::testing::Test {
protected:
    TempDir dir_;
    testing::TestWriter writer_;
    // Declared after dir_, since members are initialised in order of declaration and this path is
    // built from dir_. It is just a path: the file does not exist until a test writes it, which
    // the missing-file test relies on.
    std::filesystem::path file_ = dir_ / "spisok.txt";
};

TEST_F(CategoryFileTest, AppendingRewritesEveryLineWithCrLf) {
    // The three lines end in LF, in CR and in nothing. The last one must get its own line end
    // first, or the new line would run on from "c|3".
    PutBytes(file_, "a|1\nb|2\rc|3");
    AppendCategoryLine(writer_, file_, "\"Я\"|\"d\"|\"u\"");
    EXPECT_EQ(BytesOf(file_), "a|1\r\nb|2\r\nc|3\r\n\"\xDF\"|\"d\"|\"u\"\r\n");

    // An empty file holds no lines, so the new line comes first with no blank line above it.
    PutBytes(file_, "");
    AppendCategoryLine(writer_, file_, "x|y");
    EXPECT_EQ(BytesOf(file_), "x|y\r\n");

    // What follows a NUL is not read, so it is not written back either.
    PutBytes(file_, std::string("a|1\r\n\0rest|2\r\n", 14));
    AppendCategoryLine(writer_, file_, "c|3");
    EXPECT_EQ(BytesOf(file_), "a|1\r\nc|3\r\n");
}

TEST_F(CategoryFileTest, DeletingRemovesOneLineByItsIndex) {
    PutBytes(file_, "a|1\r\nb|2\r\nc|3\r\n");
    // The index counts from 0, unlike the numbers of FindMalformedLine. Removing index 1 takes
    // "b|2" and moves "c|3" into its place, so the same index removes that next.
    DeleteCategoryLine(writer_, file_, 1);
    EXPECT_EQ(BytesOf(file_), "a|1\r\nc|3\r\n");
    DeleteCategoryLine(writer_, file_, 1);
    EXPECT_EQ(BytesOf(file_), "a|1\r\n");
    DeleteCategoryLine(writer_, file_, 0);
    // Deleting the last remaining line leaves an empty file, not a file with one blank line.
    EXPECT_EQ(BytesOf(file_), "");

    PutBytes(file_, "a|1\nb|2");
    // Two lines have indexes 0 and 1, so 2 is the first one past the end. The lone LF survives,
    // which shows that the file was not rewritten with CR LF.
    DeleteCategoryLine(writer_, file_, 2);
    EXPECT_EQ(BytesOf(file_), "a|1\nb|2") << "an index past the end changes nothing";
}

TEST_F(CategoryFileTest, ListEditsReportAFileThatCannotBeOpenedOrCreated) {
    const std::string missing = "Cannot open file \"" + file_.string() + "\". " +
                                ErrorText(std::errc::no_such_file_or_directory);
    EXPECT_EQ(ErrorOf([&] { AppendCategoryLine(writer_, file_, "a|b"); }), missing);
    EXPECT_EQ(ErrorOf([&] { DeleteCategoryLine(writer_, file_, 0); }), missing);
    // A failed edit must not leave an empty list behind.
    EXPECT_FALSE(std::filesystem::exists(file_));

    // Writing a whole list may create the file but not its folder, hence the other message.
    const auto inMissingFolder = dir_ / "gone" / "spisok.txt";
    EXPECT_EQ(ErrorOf([&] { WriteCategoryList(writer_, inMissingFolder, {"a|b"}); }),
              "Cannot create file \"" + inMissingFolder.string() + "\". " +
                  ErrorText(std::errc::no_such_file_or_directory));
}

TEST_F(CategoryFileTest, SavingWritesOneQuotedLinePerRecordInOrder) {
    ASSERT_TRUE(
        SaveCategories(writer_, file_, {{"Б в", "b", "http://b/"}, {"a", "a", "http://a/"}}));
    EXPECT_EQ(BytesOf(file_), "\"\xC1 \xE2\"|\"b\"|\"http://b/\"\r\n\"a\"|\"a\"|\"http://a/\"\r\n");
    // Saving replaces the old content, so no records means an empty file.
    ASSERT_TRUE(SaveCategories(writer_, file_, {}));
    EXPECT_EQ(BytesOf(file_), "");
    // The missing folder that makes WriteCategoryList throw is reported here by the returned
    // false.
    EXPECT_FALSE(SaveCategories(writer_, dir_ / "gone" / "spisok.txt", {{"a", "a", "a"}}));
}

TEST_F(CategoryFileTest, WritesTheThirteenDefaultCategories) {
    const struct {
        const char* name;
        const char* folder;
    } expected[] = {
        {"Основные", "osnova"},     {"Жаркая дискусия", "jarkaya_diskusiya"},
        {"Действия", "deystviya"},  {"Удивление", "udivlenie"},
        {"Оценка", "ocenka"},       {"Печаль/Усталость", "pechal_ustalost"},
        {"Праздники", "prazdniki"}, {"Радость/Улыбки", "radost_ulibki"},
        {"Спорт", "sport"},         {"Я такой", "yatakoy"},
        {"Девушки", "devushki"},    {"Злость", "zlost"},
        {"Таблички", "tabli4ki"},
    };
    // Old content is put there first to show that the defaults replace it and are not appended.
    PutBytes(file_, "old|content\r\n");
    ASSERT_TRUE(WriteDefaultCategories(writer_, file_, "http://site.test"));

    // Eleven bytes are the quote, eight letters of one byte each, the quote and the bar; in UTF-8
    // the same text would take 19.
    const std::string bytes = BytesOf(file_);
    EXPECT_EQ(bytes.substr(0, 11), "\"\xCE\xF1\xED\xEE\xE2\xED\xFB\xE5\"|") << "Windows-1251";
    const auto lines = ReadCategoryLines(file_);
    ASSERT_TRUE(lines);
    // The lines are UTF-8 by now, so the join must also turn them back into the code page to match
    // the file's bytes.
    EXPECT_EQ(JoinLinesCrLf(*lines), bytes) << "one CR LF after every line, nothing else";
    // Fatal, because the loop uses the same index for the lines and the expected table.
    ASSERT_EQ(lines->size(), std::size(expected));
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        EXPECT_EQ(GetCategoryField(line, 1), expected[i].name);
        EXPECT_EQ(GetCategoryField(line, 2), expected[i].folder);
        EXPECT_EQ(GetCategoryField(line, 3),
                  "http://site.test/im/" + std::string(expected[i].folder) + "/");
    }
}

// The built-in address must pass the same check as any other; nullopt means no problem was found.
TEST(CategoryList, BuiltInSiteCanServe) {
    EXPECT_EQ(SiteAddressProblem(BuiltInSiteBase()), std::nullopt);
}

TEST(CategoryList, DefaultAddressesDropTheSitesTrailingSlash) {
    EXPECT_EQ(DefaultCategories("http://site.test/").front().ServerUrl,
              "http://site.test/im/osnova/");
}

}  // namespace
}  // namespace zelvor::core

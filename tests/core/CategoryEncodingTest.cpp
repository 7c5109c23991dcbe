// What the category list lets in: a UTF-8 list with a byte-order mark, and folder fields that
// must stay inside "im".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "TestWriter.h"
#include "core/CategoryList.h"

namespace zelvor::core {
namespace {

using Lines = std::vector<std::string>;
using testing::BytesOf;
using testing::PutBytes;
using testing::TempDir;

const std::string kBom = "\xEF\xBB\xBF";
// "Я такой" in UTF-8, as a modern editor saves it.
const std::string kUtf8Line = "\"\xD0\xAF \xD1\x82\xD0\xB0\xD0\xBA\xD0\xBE\xD0\xB9\"|\"y\"|\"u/\"";

TEST(CategoryListEncoding, AListWithAUtf8ByteOrderMarkIsReadAsUtf8ByBothReaders) {
    const std::string utf8 = kBom + kUtf8Line + "\r\n\"b\"|\"c\"|\"d\"\r\n";
    const Lines expected = {"\"Я такой\"|\"y\"|\"u/\"", "\"b\"|\"c\"|\"d\""};
    EXPECT_EQ(SplitLinesForLoading(utf8), expected);
    EXPECT_EQ(SplitLinesAsList(utf8), expected);
    // Without the mark the same bytes are Windows-1251, as every list the program writes.
    EXPECT_EQ(SplitLinesAsList(kUtf8Line).front().substr(0, 5), "\"РЇ");
    // Only a mark at the very start counts; a mark alone is an empty list.
    EXPECT_EQ(SplitLinesForLoading(kBom), Lines{});
    EXPECT_EQ(SplitLinesAsList("a\r\n" + kBom + "b"), (Lines{"a", "п»їb"}));
}

TEST(CategoryListEncoding, AnEditOfAUtf8ListWritesItBackInWindows1251) {
    TempDir dir;
    const auto file = dir / "spisok.txt";
    PutBytes(file, kBom + kUtf8Line + "\r\n");
    testing::TestWriter writer;
    AppendCategoryLine(writer, file, "\"Ж\"|\"z\"|\"w/\"");
    EXPECT_EQ(BytesOf(file),
              "\"\xDF \xF2\xE0\xEA\xEE\xE9\"|\"y\"|\"u/\"\r\n\"\xC6\"|\"z\"|\"w/\"\r\n");
}

TEST(FolderFieldStaysInside, RefusesFoldersThatLeadOutOfIm) {
    const struct {
        std::string folder;
        bool inside;
    } cases[] = {
        {"osnova", true},
        {"jarkaya_diskusiya-2", true},
        {"Смайлы", true},
        {"a.b", true},
        {"", true},  // "im" itself
        {"..", false},
        {"../../elsewhere", false},
        {"...", false},
        {"a..b", false},
        {"/etc", false},
        {"sub/folder", false},
        {"\\\\server\\share", false},
        {"sub\\folder", false},
        {"C:", false},
        {"C:\\Windows", false},
        {"c:temp", false},
        {std::string("osnova\0/..", 10), false},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderFieldStaysInside(c.folder), c.inside) << c.folder;
}

}  // namespace
}  // namespace zelvor::core

// Whole-file replacement with either set of options: the file holds the new bytes or the old
// ones, and nothing else is left beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "TempDir.h"
#include "platform/DurableFile.h"

namespace zelvor::platform {
namespace {

using core::testing::BytesOf;
using core::testing::PutBytes;
using core::testing::TempDir;

// The order of directory_iterator is unspecified, so the names are sorted before they are compared
// with a literal list. Only the folder's own entries are listed, subfolders by name but not
// entered.
std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every test runs once for each row, in a fresh TempDir, and SCOPED_TRACE puts the row's name into
// failure messages.
const struct {
    const char* name;
    ReplaceOptions options;
} kOptions[] = {{"program file", kProgramFile}, {"private copy", kPrivateCopy}};

TEST(ReplaceFileWhole, CreatesOrReplacesTheFileAndLeavesNothingElse) {
    for (const auto& [name, options] : kOptions) {
        SCOPED_TRACE(name);
        TempDir dir;
        const auto file = dir / "spisok.txt";
        std::error_code error;
        // The first content is 19 bytes and the second 4, so overwriting in place without
        // truncation would leave 15 old bytes behind. The \r\n would show a text-mode write on
        // Windows.
        ASSERT_TRUE(ReplaceFileWhole(file, "first, and longer\r\n", options, error)) << error;
        EXPECT_EQ(BytesOf(file), "first, and longer\r\n");
        // The explicit length keeps the trailing NUL; built from the literal alone, the string
        // would stop at three bytes.
        ASSERT_TRUE(ReplaceFileWhole(file, std::string("new\0", 4), options, error)) << error;
        EXPECT_FALSE(error);
        EXPECT_EQ(BytesOf(file), std::string("new\0", 4));
        EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"spisok.txt"});
    }
}

// Failures are made without permissions, which do not stop root: a missing folder, a folder
// in the file's place, and a name too long to take the temporary suffix.
TEST(ReplaceFileWhole, FailsCleanlyWhenTheFolderIsMissing) {
    for (const auto& [name, options] : kOptions) {
        SCOPED_TRACE(name);
        TempDir dir;
        std::error_code error;
        EXPECT_FALSE(ReplaceFileWhole(dir / "no-such-folder" / "spisok.txt", "x", options, error));
        // Comparing with std::errc goes through the portable error condition, so a system-specific
        // code matches if its category maps it there.
        EXPECT_EQ(error, std::errc::no_such_file_or_directory);
        EXPECT_TRUE(NamesIn(dir.path()).empty());
    }
}

TEST(ReplaceFileWhole, FailsCleanlyWhenAFolderHoldsTheName) {
    for (const auto& [name, options] : kOptions) {
        SCOPED_TRACE(name);
        TempDir dir;
        std::filesystem::create_directory(dir / "Zelvor.ini");
        // The file inside shows whether the folder kept its contents after the failed call.
        PutBytes(dir / "Zelvor.ini" / "inside", "kept");
        std::error_code error;
        EXPECT_FALSE(ReplaceFileWhole(dir / "Zelvor.ini", "x", options, error));
        EXPECT_TRUE(error);
        EXPECT_EQ(BytesOf(dir / "Zelvor.ini" / "inside"), "kept");
        EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"Zelvor.ini"}) << "temp file left";
    }
}

TEST(ReplaceFileWhole, KeepsTheOldFileWhenTheTempFileCannotBeMade) {
    for (const auto& [name, options] : kOptions) {
        SCOPED_TRACE(name);
        TempDir dir;
        // File systems commonly allow 255 bytes in a name, so 250 fits but leaves only 5 for a
        // suffix.
        const auto file = dir / std::string(250, 'n');
        // The unnamed stream closes at the end of this statement, so the bytes are written out
        // before the next line reads them.
        std::ofstream(file, std::ios::binary) << "old content";
        // GTEST_SKIP returns from the whole test, so the remaining options are skipped too.
        if (BytesOf(file) != "old content") GTEST_SKIP() << "file system refuses 250-byte names";
        std::error_code error;
        EXPECT_FALSE(ReplaceFileWhole(file, "new content", options, error));
        EXPECT_TRUE(error);
        EXPECT_EQ(BytesOf(file), "old content");
        EXPECT_EQ(NamesIn(dir.path()).size(), 1u);
    }
}

}  // namespace
}  // namespace zelvor::platform

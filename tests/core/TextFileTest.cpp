/*
 * Checks whole-file reading and atomic replacement against a real file system. ReadFileBytes must
 * return the exact bytes or an error code, and WriteFileAtomically must either put the new content
 * in place or leave what was there. After writes the tests also list the folder, because a
 * temporary file left behind would not show in the target's content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "TempDir.h"
#include "core/TextFile.h"

namespace zelvor::core {
namespace {

using testing::BytesOf;
using testing::PutBytes;
using testing::TempDir;

// Sorted because directory_iterator gives entries in no specified order, and callers compare the
// whole list.
std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReadFileBytes, ReturnsEveryByteOfAFileLargerThanOneRead) {
    TempDir dir;
    std::string bytes;
    // 7 and 256 share no factor, so the low byte of i * 7 runs through all 256 values before it
    // repeats.
    for (int i = 0; i < 200'000; ++i) bytes += static_cast<char>(i * 7);  // NUL, CR, 0x1A...
    PutBytes(dir / "big.bin", bytes);
    EXPECT_EQ(ReadFileBytes(dir / "big.bin"), bytes);
    PutBytes(dir / "empty.txt", "");
    EXPECT_EQ(ReadFileBytes(dir / "empty.txt"), "");
}

TEST(ReadFileBytes, FailsWithAReasonForAMissingFileOrAFolder) {
    TempDir dir;
    std::error_code error;
    EXPECT_EQ(ReadFileBytes(dir / "missing.txt", error), std::nullopt);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);

    // Cleared so that the error left by the missing file can't satisfy the check below.
    error.clear();
    EXPECT_EQ(ReadFileBytes(dir.path(), error), std::nullopt);
    EXPECT_TRUE(error) << "a folder is not a file";
}

TEST(WriteFileAtomically, CreatesOrReplacesTheFileAndLeavesNothingElse) {
    TempDir dir;
    const auto file = dir / "spisok.txt";
    ASSERT_TRUE(WriteFileAtomically(file, "first, and longer\r\n"));
    EXPECT_EQ(BytesOf(file), "first, and longer\r\n");
    // The length is given because a plain literal would end at the NUL. The content is also
    // shorter than the first, so remains of the old file would show.
    ASSERT_TRUE(WriteFileAtomically(file, std::string("new\0", 4)));
    EXPECT_EQ(BytesOf(file), std::string("new\0", 4));
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"spisok.txt"});
}

// Failures are made without permissions, which do not stop root: a missing folder, a folder
// in the file's place, and a name too long to take the temporary suffix.
TEST(WriteFileAtomically, FailsCleanlyWhenTheFolderIsMissing) {
    TempDir dir;
    std::error_code error;
    EXPECT_FALSE(WriteFileAtomically(dir / "no-such-folder" / "spisok.txt", "x", error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(NamesIn(dir.path()).empty());
}

TEST(WriteFileAtomically, FailsCleanlyWhenAFolderHoldsTheName) {
    TempDir dir;
    std::filesystem::create_directory(dir / "Zelvor.ini");
    // With a file inside, the test can tell whether the folder survived the failed write
    // untouched.
    PutBytes(dir / "Zelvor.ini" / "inside", "kept");
    std::error_code error;
    EXPECT_FALSE(WriteFileAtomically(dir / "Zelvor.ini", "x", error));
    EXPECT_TRUE(error);
    EXPECT_EQ(BytesOf(dir / "Zelvor.ini" / "inside"), "kept");
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"Zelvor.ini"}) << "temp file left";
}

TEST(WriteFileAtomically, KeepsTheOldFileWhenTheTempFileCannotBeMade) {
    TempDir dir;
    const auto file = dir / std::string(250, 'n');
    std::ofstream(file, std::ios::binary) << "old content";
    // 250 bytes fit the usual limit of 255 for a name but leave little room for a suffix. Where
    // even the plain name is refused there is no old file to keep, so the test is skipped.
    if (BytesOf(file) != "old content") GTEST_SKIP() << "file system refuses 250-byte names";
    EXPECT_FALSE(WriteFileAtomically(file, "new content"));
    EXPECT_EQ(BytesOf(file), "old content");
    EXPECT_EQ(NamesIn(dir.path()).size(), 1u);
}

}  // namespace
}  // namespace zelvor::core

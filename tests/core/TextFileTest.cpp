#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "TempDir.h"
#include "TestWriter.h"
#include "core/FileWriter.h"
#include "core/TextFile.h"

namespace zelvor::core {
namespace {

using testing::BytesOf;
using testing::PutBytes;
using testing::TempDir;
using testing::TestWriter;

TEST(ReadFileBytes, ReturnsEveryByteOfAFileLargerThanOneRead) {
    TempDir dir;
    std::string bytes;
    // As 7 is odd, the low byte of i * 7 takes all 256 values before repeating, for example 3 at i
    // = 37.
    for (int i = 0; i < 200'000; ++i) bytes += static_cast<char>(i * 7);  // NUL, CR, 0x1A...
    PutBytes(dir / "big.bin", bytes);
    EXPECT_EQ(ReadFileBytes(dir / "big.bin"), bytes);
    PutBytes(dir / "empty.txt", "");
    // An empty file is a success with no bytes, distinct from the nullopt of a failure.
    EXPECT_EQ(ReadFileBytes(dir / "empty.txt"), "");
}

TEST(ReadFileBytes, FailsWithAReasonForAMissingFileOrAFolder) {
    TempDir dir;
    std::error_code error;
    EXPECT_EQ(ReadFileBytes(dir / "missing.txt", error), std::nullopt);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);

    // Cleared so that the reason left by the missing file cannot satisfy the check below.
    error.clear();
    EXPECT_EQ(ReadFileBytes(dir.path(), error), std::nullopt);
    EXPECT_TRUE(error) << "a folder is not a file";
}

// The writer's answer, with a reason always: one that failed without naming one still leaves
// the user a reason to be shown, and a success leaves none behind.
TEST(WriteFileAtomically, AFailureAlwaysHasAReasonAndASuccessNone) {
    struct SilentFailure final : FileWriter {
        bool Replace(const std::filesystem::path&, std::string_view, std::error_code&) override {
            return false;
        }
    } silent;
    // Starts with a stale reason: getting io_error back shows that it was not passed off as this
    // failure's own.
    std::error_code error = std::make_error_code(std::errc::permission_denied);
    EXPECT_FALSE(WriteFileAtomically(silent, "Zelvor.ini", "x", error));
    EXPECT_EQ(error, std::errc::io_error);

    TempDir dir;
    TestWriter writer;
    // The error still holds io_error from the call above, so success has to clear it.
    EXPECT_TRUE(WriteFileAtomically(writer, dir / "Zelvor.ini", "new", error));
    EXPECT_FALSE(error);
    EXPECT_EQ(BytesOf(dir / "Zelvor.ini"), "new");
    // A reason that the writer does name comes through unchanged.
    writer.failure = std::make_error_code(std::errc::no_space_on_device);
    EXPECT_FALSE(WriteFileAtomically(writer, dir / "Zelvor.ini", "newer", error));
    EXPECT_EQ(error, std::errc::no_space_on_device);
}

}  // namespace
}  // namespace zelvor::core

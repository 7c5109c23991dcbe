// Whole-file replacement under faults: the old file or the new one, whole, never a mix, and no
// temporary file left; what each option keeps; what interrupted writes left is found again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ScratchMount.h"
#include "TempDir.h"
#include "platform/DurableFile.h"

namespace zelvor::platform {
namespace {

namespace fs = std::filesystem;
using core::testing::BytesOf;
using core::testing::PutBytes;
using core::testing::TempDir;

// Exercises ReplaceFileWhole and RemoveLeftoverTempFiles on real files in temporary folders, and
// on a small tmpfs for disk faults. The tests put a known old file in place, run one operation,
// then compare the bytes, the permissions and the folder's complete listing. NamesIn supplies that
// listing, sorted because directory iteration has no fixed order; comparing all the names is what
// exposes a stray temporary file. The options differ in what they preserve: kProgramFile keeps the
// old mode and writes through links, while kPrivateCopy forces owner-only access and replaces a
// link.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::string kOld = "[Nastroyki]\r\nMaska=old *\r\nprozra4=200\r\n";

TEST(ReplaceFileWhole, KeepsThePermissionsOfTheFileItReplaces) {
    // A common umask of 022 would strip group write from 0664, so creating the new file with
    // default rights is not enough; the old mode has to be carried over.
    for (const auto mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664)}) {
        TempDir dir;
        const auto file = dir / "Zelvor.ini";
        PutBytes(file, kOld);
        fs::permissions(file, mode);
        std::error_code error;
        ASSERT_TRUE(ReplaceFileWhole(file, "new", kProgramFile, error)) << error;
        // The mode is printed in octal, so a failure reads like the literals above.
        EXPECT_EQ(fs::status(file).permissions(), mode) << std::oct << static_cast<int>(mode);
        EXPECT_EQ(BytesOf(file), "new");
    }
}

TEST(ReplaceFileWhole, WritesASymbolicLinkThroughToItsTarget) {
    TempDir dir;
    fs::create_directory(dir / "real");
    PutBytes(dir / "real" / "Zelvor.ini", kOld);
    fs::create_symlink("real/Zelvor.ini", dir / "Zelvor.ini");    // relative to the link's folder
    // Resolving has to repeat until it reaches a real file: second-link leads to Zelvor.ini, which
    // leads to real/Zelvor.ini.
    fs::create_symlink(dir / "Zelvor.ini", dir / "second-link");  // a chain of two links

    std::error_code error;
    ASSERT_TRUE(ReplaceFileWhole(dir / "second-link", "new", kProgramFile, error)) << error;
    // Renaming a new file over the given path would have turned the link into a regular file.
    EXPECT_TRUE(fs::is_symlink(dir / "Zelvor.ini"));
    EXPECT_TRUE(fs::is_symlink(dir / "second-link"));
    EXPECT_EQ(BytesOf(dir / "real" / "Zelvor.ini"), "new");
    // Both folders are listed, since a temporary file could be left beside the links or beside the
    // target.
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"Zelvor.ini", "real", "second-link"}));
    EXPECT_EQ(NamesIn(dir / "real"), std::vector<std::string>{"Zelvor.ini"});
}

// A disk that fills up and a read-only one, both real where a tmpfs can be mounted.
TEST(ReplaceFileWhole, AFullOrReadOnlyDiskKeepsTheOldFileWhole) {
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        TempDir dir;
        // 16 KiB holds the old file easily but not the 64 KiB written below, so the write fails
        // partway.
        zelvor::testing::ScratchMount disk(dir.path().string(), 16 * 1024);
        if (!disk.ok()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.why();
        const auto file = dir / "Zelvor.ini";
        PutBytes(file, kOld);
        // The remount has to come after the old file is written, or there would be nothing to
        // preserve.
        if (readOnly) {
            ASSERT_TRUE(disk.makeReadOnly());
        }

        std::error_code error;
        EXPECT_FALSE(ReplaceFileWhole(file, std::string(64 * 1024, 'x'), kProgramFile, error));
        // Comparing with std::errc goes through the portable error condition, so the caller must
        // get the system's own cause and not a general failure.
        EXPECT_EQ(error,
                  readOnly ? std::errc::read_only_file_system : std::errc::no_space_on_device);
        EXPECT_EQ(BytesOf(file), kOld);
        // On the full disk a temporary file may already have been started; it has to be gone after
        // the failure.
        EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"Zelvor.ini"});
    }
}

// A copy in a folder other users share: only its owner may open it, whatever the old file
// allowed or the folder gives a new one, and a link planted at its name is replaced, never
// followed to the file it names.
TEST(ReplaceFileWhole, APrivateCopyIsItsOwnersAloneAndFollowsNoLink) {
    for (const bool planted : {false, true}) {
        SCOPED_TRACE(planted ? "a link at its name" : "an old copy");
        TempDir dir;
        const auto victim = dir / "victim";
        PutBytes(victim, "keep me");
        // Readable by others on purpose: the mode and the text would both change if the link were
        // followed.
        fs::permissions(victim, fs::perms(0644));
        const auto copy = dir / "fghDg6nbx9gSA.tmp";
        if (planted) {
            fs::create_symlink("victim", copy);
        } else {
            PutBytes(copy, "old");
            // With kProgramFile this 0644 would be kept; a private copy must come out as 0600
            // instead.
            fs::permissions(copy, fs::perms(0644));
        }
        std::error_code error;
        ASSERT_TRUE(ReplaceFileWhole(copy, "1.3.4.0|x", kPrivateCopy, error)) << error;
        EXPECT_FALSE(fs::is_symlink(copy));
        EXPECT_EQ(BytesOf(copy), "1.3.4.0|x");
        EXPECT_EQ(fs::status(copy).permissions(), fs::perms(0600));
        EXPECT_EQ(BytesOf(victim), "keep me");
        EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"fghDg6nbx9gSA.tmp", "victim"}));
    }
    // Third situation: nothing exists at the name, so 0600 cannot come from an older file.
    TempDir dir;
    std::error_code error;
    ASSERT_TRUE(ReplaceFileWhole(dir / "new.tmp", "x", kPrivateCopy, error)) << error;
    EXPECT_EQ(fs::status(dir / "new.tmp").permissions(), fs::perms(0600));
}

TEST(RemoveLeftoverTempFiles, RemovesOnlyWhatAnInterruptedWriteOfThatFileLeft) {
    TempDir dir;
    fs::create_directory(dir / "real");
    PutBytes(dir / "real" / "Zelvor.ini", kOld);
    fs::create_symlink("real/Zelvor.ini", dir / "Zelvor.ini");
    // The name is only computed here; the file appears when the leftovers are written. Checking it
    // with IsTempPathFor ties the generator and the recogniser together.
    const fs::path made = TempPathFor(dir / "real" / "Zelvor.ini");
    EXPECT_TRUE(IsTempPathFor(dir / "real" / "Zelvor.ini", made)) << made;
    const std::vector<std::string> leftovers = {made.filename().string(),
                                                "Zelvor.ini.tmp-0123abcd"};
    // Near misses of "name.tmp-" plus eight lowercase hex digits: uppercase digits, seven, nine,
    // another file's name, and a longer name that merely ends the same way.
    const std::vector<std::string> kept = {"Zelvor.ini",
                                           "Zelvor.ini.backup",
                                           "Zelvor.ini.tmp-0123ABCD",
                                           "Zelvor.ini.tmp-0123abc",
                                           "Zelvor.ini.tmp-0123abcde",
                                           "spisok.txt.tmp-0123abcd",
                                           "xZelvor.ini.tmp-0123abcd"};
    for (const auto& name : leftovers) PutBytes(dir / "real" / name, "half");
    for (const auto& name : kept) {
        // The real file is skipped so that it still holds kOld for the comparison at the end.
        if (name != "Zelvor.ini") PutBytes(dir / "real" / name, "keep");
    }
    fs::create_directory(dir / "real" / "Zelvor.ini.tmp-feedbeef");  // a folder is no temp file
    PutBytes(dir / "Zelvor.ini.tmp-0123abcd", "beside the link, not the file");

    // Called through the link: cleaning must happen in the target's folder, where the temporary
    // files are made, and not beside the link.
    RemoveLeftoverTempFiles(dir / "Zelvor.ini");
    std::vector<std::string> expected = kept;
    // Its suffix is eight valid hex digits, so only being a folder saves it. Appending it breaks
    // the order, hence the sort before comparing with NamesIn.
    expected.push_back("Zelvor.ini.tmp-feedbeef");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(dir / "real"), expected);
    EXPECT_EQ(BytesOf(dir / "real" / "Zelvor.ini"), kOld);
    EXPECT_TRUE(fs::exists(dir / "Zelvor.ini.tmp-0123abcd"));
}

}  // namespace
}  // namespace zelvor::platform

// Whole-file replacement under faults: the old file or the new one, whole, never a mix, and no
// temporary file left; links written through, permissions kept; several keys in one write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ScratchMount.h"
#include "TempDir.h"
#include "core/Error.h"
#include "core/ProfileFile.h"
#include "core/TextFile.h"

namespace zelvor::core {
namespace {

namespace fs = std::filesystem;
using testing::BytesOf;
using testing::PutBytes;
using testing::TempDir;

// Sorted, because a directory is listed in no fixed order. Comparing the complete list is how the
// tests notice a temporary file left behind.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Installs a replacer for one test and restores the plain one afterwards.
struct ReplacerForTest {
    // The replacer is shared by all writes that follow, so it must not outlive its test. The
    // destructor resets it even when an ASSERT returns early or an exception is thrown.
    explicit ReplacerForTest(FileReplacer replacer) { SetFileReplacer(std::move(replacer)); }
    ~ReplacerForTest() { SetFileReplacer({}); }
};

const std::string kOld = "[Nastroyki]\r\nMaska=old *\r\nprozra4=200\r\n";

TEST(WriteFileAtomically, KeepsThePermissionsOfTheFileItReplaces) {
    // The modes differ from what a newly created file would usually get. 0664, for one, has a
    // group write bit that the common umask of 022 would take away.
    for (const auto mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664)}) {
        TempDir dir;
        const auto file = dir / "Zelvor.ini";
        PutBytes(file, kOld);
        fs::permissions(file, mode);
        ASSERT_TRUE(WriteFileAtomically(file, "new"));
        EXPECT_EQ(fs::status(file).permissions(), mode) << std::oct << static_cast<int>(mode);
        EXPECT_EQ(BytesOf(file), "new");
    }
}

TEST(WriteFileAtomically, WritesASymbolicLinkThroughToItsTarget) {
    TempDir dir;
    fs::create_directory(dir / "real");
    PutBytes(dir / "real" / "Zelvor.ini", kOld);
    fs::create_symlink("real/Zelvor.ini", dir / "Zelvor.ini");    // relative to the link's folder
    fs::create_symlink(dir / "Zelvor.ini", dir / "second-link");  // a chain of two links

    ASSERT_TRUE(WriteFileAtomically(dir / "second-link", "new"));
    // Both links must still be links: renaming a new file over one of them would turn it into a
    // regular file and leave the real one with the old text.
    EXPECT_TRUE(fs::is_symlink(dir / "Zelvor.ini"));
    EXPECT_TRUE(fs::is_symlink(dir / "second-link"));
    EXPECT_EQ(BytesOf(dir / "real" / "Zelvor.ini"), "new");
    // Upper case sorts before lower case in byte order, hence "Zelvor.ini" first.
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"Zelvor.ini", "real", "second-link"}));
    EXPECT_EQ(NamesIn(dir / "real"), std::vector<std::string>{"Zelvor.ini"});
}

// A disk that fills up and a read-only one, both real where a tmpfs can be mounted.
TEST(WriteFileAtomically, AFullOrReadOnlyDiskKeepsTheOldFileWhole) {
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        TempDir dir;
        // Declared after dir and so destroyed before it, while the folder it is mounted on still
        // exists. The new content below is 64 KiB against 16 KiB of space, so it cannot fit.
        zelvor::testing::ScratchMount disk(dir.path().string(), 16 * 1024);
        if (!disk.ok()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.why();
        const auto file = dir / "Zelvor.ini";
        // The old file has to be written before the disk is made read-only, since this would fail
        // afterwards.
        PutBytes(file, kOld);
        if (readOnly) {
            ASSERT_TRUE(disk.makeReadOnly());
        }

        std::error_code error;
        // This overload hands the cause back in error, which lets the test tell the two faults
        // apart.
        EXPECT_FALSE(WriteFileAtomically(file, std::string(64 * 1024, 'x'), error));
        EXPECT_EQ(error,
                  readOnly ? std::errc::read_only_file_system : std::errc::no_space_on_device);
        EXPECT_EQ(BytesOf(file), kOld);
        EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"Zelvor.ini"});
    }
}

TEST(ProfileFile, WritesSeveralKeysInOneReplacementOfTheFile) {
    TempDir dir;
    const auto file = dir / "Zelvor.ini";
    PutBytes(file, kOld);
    std::vector<std::string> written;
    // Notes the bytes of each replacement and then passes them on to the plain replacer, so the
    // file on disk really changes. The bytes are copied, as the view need not stay valid after the
    // call.
    ReplacerForTest recording(
        [&](const fs::path& path, std::string_view bytes, std::error_code& error) {
            written.emplace_back(bytes);
            return ReplaceFilePlainly(path, bytes, error);
        });
    ProfileFile profile(file);
    profile.WriteTogether([&] {
        profile.WriteString("Nastroyki", "Maska", "new *");
        profile.WriteInteger("Nastroyki", "prozra4", 90);
        profile.WriteBool("Other", "flag", true);
    });
    // Existing keys change where they stand, and a section that is not there yet is added at the
    // end with its key. A true flag is stored as 1.
    const std::string expected =
        "[Nastroyki]\r\nMaska=new *\r\nprozra4=90\r\n[Other]\r\nflag=1\r\n";
    // Comparing with a list of one entry proves two things at once: there was a single
    // replacement, and it already held all three keys.
    EXPECT_EQ(written, std::vector<std::string>{expected});
    EXPECT_EQ(BytesOf(file), expected);

    // Single writes still replace the file each on their own.
    profile.WriteInteger("Nastroyki", "prozra4", 91);
    EXPECT_EQ(written.size(), 2u);
}

// A writer that fails after writing part of the file: the failure of a full disk, wherever
// the test may not mount one.
TEST(ProfileFile, AFailedWriteOfSeveralKeysKeepsNoneAndSaysWhy) {
    TempDir dir;
    const auto file = dir / "Zelvor.ini";
    PutBytes(file, kOld);
    ProfileFile profile(file);
    {
        // Lives only in this inner block. The plain replacer has to be back before the
        // WriteInteger near the end, which must really reach the disk.
        ReplacerForTest failing(
            [](const fs::path& path, std::string_view bytes, std::error_code& error) {
                // The suffix is added to a copy of the path, so the real file is never touched.
                // Half the bytes are written and removed again before the failure is returned.
                PutBytes(fs::path(path) += ".part", bytes.substr(0, bytes.size() / 2));
                fs::remove(fs::path(path) += ".part");
                error = std::make_error_code(std::errc::no_space_on_device);
                return false;
            });
        try {
            profile.WriteTogether([&] {
                profile.WriteString("Nastroyki", "Maska", "new *");
                profile.WriteInteger("Nastroyki", "prozra4", 90);
            });
            FAIL() << "no error";
        } catch (const WriteError& e) {
            // The message names only the file; the cause travels separately in reason().
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + PathToUtf8(file));
            EXPECT_EQ(e.reason(), std::errc::no_space_on_device);
        }
    }
    EXPECT_EQ(BytesOf(file), kOld);
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"Zelvor.ini"});

    // An error inside the writes leaves nothing collected behind for the next write.
    EXPECT_THROW(profile.WriteTogether([&] {
        profile.WriteString("Nastroyki", "Maska", "lost *");
        throw Error("stop");
    }),
                 Error);
    profile.WriteInteger("Nastroyki", "prozra4", 60);
    EXPECT_EQ(BytesOf(file), "[Nastroyki]\r\nMaska=old *\r\nprozra4=60\r\n");
}

TEST(RemoveLeftoverTempFiles, RemovesOnlyWhatAnInterruptedWriteOfThatFileLeft) {
    TempDir dir;
    fs::create_directory(dir / "real");
    PutBytes(dir / "real" / "Zelvor.ini", kOld);
    fs::create_symlink("real/Zelvor.ini", dir / "Zelvor.ini");
    // Only a name so far; the file is created by the loop below. Checking it with IsTempPathFor
    // ties the two functions together: if one changed its pattern alone, leftovers would no longer
    // be recognised.
    const fs::path made = TempPathFor(dir / "real" / "Zelvor.ini");
    EXPECT_TRUE(IsTempPathFor(dir / "real" / "Zelvor.ini", made)) << made;
    const std::vector<std::string> leftovers = {made.filename().string(),
                                                "Zelvor.ini.tmp-0123abcd"};
    // Near misses that must stay: no temporary suffix, upper-case digits, seven digits, nine
    // digits, another file's name, and a longer name that merely ends the same way. A leftover has
    // exactly eight lower-case hex digits after ".tmp-".
    const std::vector<std::string> kept = {"Zelvor.ini",
                                           "Zelvor.ini.backup",
                                           "Zelvor.ini.tmp-0123ABCD",
                                           "Zelvor.ini.tmp-0123abc",
                                           "Zelvor.ini.tmp-0123abcde",
                                           "spisok.txt.tmp-0123abcd",
                                           "xZelvor.ini.tmp-0123abcd"};
    for (const auto& name : leftovers) PutBytes(dir / "real" / name, "half");
    for (const auto& name : kept) {
        // The real file is skipped because "keep" would overwrite the content compared at the end.
        if (name != "Zelvor.ini") PutBytes(dir / "real" / name, "keep");
    }
    fs::create_directory(dir / "real" / "Zelvor.ini.tmp-feedbeef");  // a folder is no temp file
    PutBytes(dir / "Zelvor.ini.tmp-0123abcd", "beside the link, not the file");

    // Called with the link, yet the folder cleaned is that of the file it points to, where the
    // temporary files of a write through the link are made. The matching name beside the link
    // therefore stays.
    RemoveLeftoverTempFiles(dir / "Zelvor.ini");
    std::vector<std::string> expected = kept;
    expected.push_back("Zelvor.ini.tmp-feedbeef");
    // The folder's name was added at the end, so the list is sorted again to match the order
    // NamesIn returns.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(dir / "real"), expected);
    EXPECT_EQ(BytesOf(dir / "real" / "Zelvor.ini"), kOld);
    EXPECT_TRUE(fs::exists(dir / "Zelvor.ini.tmp-0123abcd"));
}

}  // namespace
}  // namespace zelvor::core

/*
 * Checks how settings are read from and written to an INI file whose text is stored in
 * Windows-1251 while callers use UTF-8. Reading tests put raw bytes on disk through the fixture
 * and ask ProfileFile for one value; writing tests compare the bytes left on disk. Writes pass
 * through a TestWriter shared by the fixture, which records the contents of each replacement and
 * can be told to fail. That is how the last tests show that a group of writes reaches the disk as
 * one replacement or not at all.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "TempDir.h"
#include "TestWriter.h"
#include "core/Error.h"
#include "core/ProfileFile.h"
#include "core/TextFile.h"

namespace zelvor::core {
namespace {

using testing::BytesOf;
using testing::PutBytes;
using testing::TempDir;
using testing::TestWriter;

// Gives each test its own folder, writer and file path. file_ is built from dir_, so dir_ has to
// stay declared before it.
class ProfileFileTest : public ::testing::Test {
protected:
    // Replaces the whole file on each call, so a test can walk through a table without rows
    // affecting one another.
    ProfileFile With(std::string_view bytes) {
        PutBytes(file_, bytes);
        return ProfileFile(writer_, file_);
    }
    // The fallback is a text no row stores, so getting it back proves the key was not found, as
    // opposed to found but empty.
    std::string ReadValue(std::string_view bytes) {
        return With(bytes).ReadString("Nastroyki", "Maska", "<fallback>");
    }
    // The -77 plays the same part for numbers: no row stores it, so it can only be the fallback.
    std::int32_t ReadNumber(std::string_view value) {
        return With("[Nastroyki]\r\nprozra4=" + std::string(value) + "\r\n")
            .ReadInteger("Nastroyki", "prozra4", -77);
    }

    TestWriter writer_;
    TempDir dir_;
    std::filesystem::path file_ = dir_ / "Zelvor.ini";
};

TEST_F(ProfileFileTest, ReadsTextTheWayTheSystemProfileFunctionsDo) {
    // The last rows mark where a key does not count: before any section, in another section, in a
    // second section of the same name, or under a header without its closing bracket.
    const struct {
        const char* bytes;
        const char* expected;
    } cases[] = {
        {"[Nastroyki]\r\nMaska=[b]*[/b]\r\n", "[b]*[/b]"},
        {"[NASTROYKI]\r\nmaska=x", "x"},                          // names in any letter case
        {"  [ Nastroyki ]  \r\n  Maska  =  a  b  \r\n", "a  b"},  // blanks around names, value
        {"[Nastroyki]\nMaska=lf\n", "lf"},
        {"[Nastroyki]\rMaska=cr\r", "cr"},
        {"[Nastroyki]\r\nMaska=\r\n", ""},  // present but empty
        {"[Nastroyki]\r\nMaska\r\n", ""},   // present without "="
        {"[Nastroyki]\r\nMaska=a=b\r\n", "a=b"},
        {"[Nastroyki]\r\nMaska=first\r\nMaska=second\r\n", "first"},
        {"[Nastroyki]\r\nMaska=\"[b]*\"\r\n", "[b]*"},  // a pair of quotes is dropped
        {"[Nastroyki]\r\nMaska='q'\r\n", "q"},
        {"[Nastroyki]\r\nMaska=\"q'\r\n", "\"q'"},  // unmatched ones stay
        {"[Nastroyki]\r\nMaska=\xCF\xF0\xE8\xE2\xE5\xF2\r\n", "Привет"},
        {"", "<fallback>"},
        {"[Nastroyki]\r\nprozra4=1\r\n", "<fallback>"},
        {"Maska=outside\r\n[Other]\r\nMaska=elsewhere\r\n[Nastroyki]\r\n", "<fallback>"},
        {"[Nastroyki]\r\nx=1\r\n[Nastroyki]\r\nMaska=second section\r\n", "<fallback>"},
        {"[Nastroyki\r\nMaska=no section\r\n", "<fallback>"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadValue(c.bytes), c.expected) << c.bytes;

    // A file that does not exist is read like an empty one and raises no error.
    EXPECT_EQ(ProfileFile(writer_, dir_ / "missing.ini").ReadString("Nastroyki", "Maska", "fb"),
              "fb");
}

TEST_F(ProfileFileTest, ASnapshotAnswersEverySectionFromOneReading) {
    // The very long line must not hide the key after it, and neither the second [nastroyki] nor
    // the second [Big] may add or replace anything.
    const ProfileSnapshot snapshot =
        With("[Nastroyki]\r\nMaska=m\r\n[Big]\r\n" + std::string(100000, 'x') +
             "\r\nk=1\r\n[nastroyki]\r\nprozra4=9\r\n[Nedavnie]\r\n1=\"a\"\r\n[Big]\r\nk=2\r\n")
            .Snapshot();
    // The file changes after the snapshot was taken, so an answer of "m" shows that nothing is
    // read again.
    PutBytes(file_, "[Nastroyki]\r\nMaska=changed since\r\n");
    EXPECT_EQ(snapshot.ReadString("Nastroyki", "Maska", "fb"), "m");
    // Only a section's first occurrence counts, in any letter case.
    EXPECT_EQ(snapshot.ReadInteger("Nastroyki", "prozra4", -1), -1);
    EXPECT_EQ(snapshot.ReadInteger("BIG", "k", -1), 1);
    EXPECT_EQ(snapshot.ReadString("Nedavnie", "1", "fb"), "a");
    EXPECT_EQ(snapshot.ReadString("Missing", "1", "fb"), "fb");
    // A snapshot made from no contents answers with the fallback.
    EXPECT_EQ(ProfileSnapshot(std::nullopt).ReadBool("Nastroyki", "animaciya", true), true);
}

TEST_F(ProfileFileTest, ReturnsAtMost2047CharactersCountedInFileBytes) {
    EXPECT_EQ(ReadValue("[Nastroyki]\r\nMaska=" + std::string(3000, 'a')), std::string(2047, 'a'));
    // Two one-byte Cyrillic letters at the limit: only the first fits.
    EXPECT_EQ(ReadValue("[Nastroyki]\r\nMaska=" + std::string(2046, 'a') + "\xC6\xC6\r\n"),
              std::string(2046, 'a') + "Ж");
}

TEST_F(ProfileFileTest, ReadsDecimalAndHexadecimalIntegersOrTheFallback) {
    // Decimal values must fit the signed 32-bit range, so 2147483648 gives the fallback, yet
    // $80000000 is accepted because hexadecimal digits are taken as bits. Leading zeros do not
    // count towards the 32 bits: $00000000FF is 255, while $100000000 needs a 33rd bit and is
    // refused.
    const struct {
        const char* value;
        std::int32_t expected;
    } cases[] = {
        {"255", 255},
        {"007", 7},
        {"+7", 7},
        {"-12", -12},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$FF", 255},
        {"$ff", 255},
        {"x10", 16},
        {"X10", 16},
        {"0x10", 16},
        {"0X1f", 31},
        {"-$10", -16},
        {"-0x10", -16},
        {"$FFFFFFFF", -1},  // 32 bits taken as a bit pattern
        {"$80000000", INT32_MIN},
        {"$00000000FF", 255},
        // everything below is no number and gives the fallback
        {"2147483648", -77},
        {"-2147483649", -77},
        {"99999999999999999999", -77},
        {"$100000000", -77},
        {"", -77},
        {"abc", -77},
        {"true", -77},
        {"12abc", -77},
        {"1 2", -77},
        {"1.5", -77},
        {"-", -77},
        {"$", -77},
        {"0x", -77},
        {"$$1", -77},
        {"$g", -77},
        {"--1", -77},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadNumber(c.value), c.expected) << c.value;

    EXPECT_EQ(ProfileFile(writer_, dir_ / "missing.ini").ReadInteger("Nastroyki", "prozra4", 255),
              255);
}

// Where the value is a number, the fallback is the opposite of the expected result, so the row
// passes only if the value was really read. The words and the empty value must give the fallback
// itself.
TEST_F(ProfileFileTest, ReadsAnyNonZeroIntegerAsTrue) {
    const struct {
        const char* value;
        bool fallback;
        bool expected;
    } cases[] = {
        {"1", false, true},     {"2", false, true},  {"-1", false, true}, {"0", true, false},
        {"true", false, false}, {"abc", true, true}, {"", false, false},  {"$0", true, false},
    };
    for (const auto& c : cases) {
        const ProfileFile file = With("[Nastroyki]\r\nanimaciya=" + std::string(c.value));
        EXPECT_EQ(file.ReadBool("Nastroyki", "animaciya", c.fallback), c.expected) << c.value;
    }
}

// The replaced line takes the caller's spelling of the key and ends in CRLF even in a file that
// uses LF, as "MASKA = old" becoming "Maska=new" shows. Lines that are not the target keep their
// blanks, letter case and line ends byte for byte.
TEST_F(ProfileFileTest, WritingAKeyChangesOnlyItsOwnLine) {
    const struct {
        const char* before;
        const char* key;
        const char* after;
    } cases[] = {
        // the first matching key in the matching section is replaced; all else stays as it was
        {"; note\n[Other]\nMaska=keep\n\n[nastroyki]\nprozra4 = 100\nMASKA = old\nx=1\n", "Maska",
         "; note\n[Other]\nMaska=keep\n\n[nastroyki]\nprozra4 = 100\nMaska=new\r\nx=1\n"},
        {"[Nastroyki]\r\nMaska=old", "Maska", "[Nastroyki]\r\nMaska=new\r\n"},
        // a new key goes after the section's last line, before blank lines and the next section
        {"[Nastroyki]\r\na=1\r\n\r\n[Other]\r\nb=2\r\n", "c",
         "[Nastroyki]\r\na=1\r\nc=new\r\n\r\n[Other]\r\nb=2\r\n"},
        {"[Nastroyki]", "c", "[Nastroyki]\r\nc=new\r\n"},
        {"[Nastroyki]\r\n\r\n", "c", "[Nastroyki]\r\nc=new\r\n\r\n"},
        // a missing section is added at the end
        {"[Other]\r\nb=2", "c", "[Other]\r\nb=2\r\n[Nastroyki]\r\nc=new\r\n"},
        {"", "c", "[Nastroyki]\r\nc=new\r\n"},
    };
    for (const auto& c : cases) {
        // The file is compared as raw bytes and not read back, because reading would hide changed
        // blanks or line ends.
        ProfileFile file = With(c.before);
        file.WriteString("Nastroyki", c.key, "new");
        EXPECT_EQ(BytesOf(file_), c.after) << c.before;
    }
}

TEST_F(ProfileFileTest, CreatesTheFileAndWritesValuesInTheirStoredForms) {
    // Nothing has been put on disk yet, so the first write has to create both the file and the
    // section. Later keys follow in the order they were written.
    ProfileFile file(writer_, file_);
    file.WriteInteger("Nastroyki", "prozra4", -5);
    file.WriteBool("Nastroyki", "animaciya", true);
    file.WriteBool("Nastroyki", "obnovlenie", false);
    file.WriteString("Nastroyki", "Maska", "[url]*[/url] Ж");
    // Booleans are stored as 1 and 0, and the Cyrillic letter as its single Windows-1251 byte.
    EXPECT_EQ(BytesOf(file_),
              "[Nastroyki]\r\nprozra4=-5\r\nanimaciya=1\r\nobnovlenie=0\r\n"
              "Maska=[url]*[/url] \xC6\r\n");
    // The same object must see its own writes, with no need to open the file again.
    EXPECT_EQ(file.ReadInteger("Nastroyki", "prozra4", 0), -5);
    EXPECT_EQ(file.ReadString("Nastroyki", "Maska", ""), "[url]*[/url] Ж");
}

TEST_F(ProfileFileTest, AValueWithLineBreaksIsWrittenUpToTheFirstOne) {
    // Written whole, the first value would add a section header and a second prozra4 line to the
    // file. Cutting at the first CR or LF keeps it to one line, and a value that begins with a
    // break is stored empty.
    const struct {
        const char* value;
        const char* stored;
    } cases[] = {
        {"[img]*[/img]\r\n[Nastroyki]\r\nprozra4=50", "[img]*[/img]"},
        {"a\nb", "a"},
        {"a\rb", "a"},
        {"\r\nonly the rest", ""},
    };
    for (const auto& c : cases) {
        ProfileFile file = With("[Nastroyki]\r\nMaska=old\r\nprozra4=200\r\n");
        file.WriteString("Nastroyki", "Maska", c.value);
        EXPECT_EQ(BytesOf(file_),
                  "[Nastroyki]\r\nMaska=" + std::string(c.stored) + "\r\nprozra4=200\r\n")
            << c.value;
        // The neighbouring key must still read 200, not the 50 carried in the first value.
        EXPECT_EQ(file.ReadInteger("Nastroyki", "prozra4", 0), 200);
    }
}

TEST_F(ProfileFileTest, ReportsAWriteThatFailsWithThePath) {
    // The parent folder is missing, so the write cannot succeed, and the error has to name the
    // full path.
    const auto inMissingFolder = dir_ / "missing" / "Zelvor.ini";
    try {
        ProfileFile(writer_, inMissingFolder).WriteInteger("Nastroyki", "prozra4", 1);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + inMissingFolder.string());
    }
}

const std::string kOld = "[Nastroyki]\r\nMaska=old *\r\nprozra4=200\r\n";

TEST_F(ProfileFileTest, WritesSeveralKeysInOneReplacementOfTheFile) {
    PutBytes(file_, kOld);
    ProfileFile profile(writer_, file_);
    // Writes made inside the callback are collected and reach the disk together when it returns.
    profile.WriteTogether([&] {
        profile.WriteString("Nastroyki", "Maska", "new *");
        profile.WriteInteger("Nastroyki", "prozra4", 90);
        profile.WriteBool("Other", "flag", true);
    });
    const std::string expected =
        "[Nastroyki]\r\nMaska=new *\r\nprozra4=90\r\n[Other]\r\nflag=1\r\n";
    // One recorded entry means one replacement, although three keys in two sections changed. The
    // section that did not exist is added at the end.
    EXPECT_EQ(writer_.written, std::vector<std::string>{expected});
    EXPECT_EQ(BytesOf(file_), expected);

    // Single writes still replace the file each on their own.
    profile.WriteInteger("Nastroyki", "prozra4", 91);
    EXPECT_EQ(writer_.written.size(), 2u);
}

// A writer that fails, as on a full disk: the file keeps what it held, the error says why.
TEST_F(ProfileFileTest, AFailedWriteOfSeveralKeysKeepsNoneAndSaysWhy) {
    PutBytes(file_, kOld);
    ProfileFile profile(writer_, file_);
    // The writer refuses from here on until the failure is cleared. Attempts are still recorded,
    // which is why one entry is expected below although the file never changes.
    writer_.failure = std::make_error_code(std::errc::no_space_on_device);
    try {
        profile.WriteTogether([&] {
            profile.WriteString("Nastroyki", "Maska", "new *");
            profile.WriteInteger("Nastroyki", "prozra4", 90);
        });
        FAIL() << "no error";
    } catch (const WriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + PathToUtf8(file_));
        EXPECT_EQ(e.reason(), std::errc::no_space_on_device);
    }
    EXPECT_EQ(writer_.written.size(), 1u) << "one replacement for both keys";
    EXPECT_EQ(BytesOf(file_), kOld);
    // Without this the last write of the test would fail as well.
    writer_.failure.clear();

    // An error inside the writes leaves nothing collected behind for the next write.
    EXPECT_THROW(profile.WriteTogether([&] {
        profile.WriteString("Nastroyki", "Maska", "lost *");
        throw Error("stop");
    }),
                 Error);
    profile.WriteInteger("Nastroyki", "prozra4", 60);
    // Maska still holds its old value, so the single write carried only its own key and nothing
    // left from the abandoned group.
    EXPECT_EQ(BytesOf(file_), "[Nastroyki]\r\nMaska=old *\r\nprozra4=60\r\n");
}

}  // namespace
}  // namespace zelvor::core

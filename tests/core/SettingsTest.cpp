/*
 * Checks what ReadSettings makes of an absent ini file, a complete one, and files holding a single
 * odd line. Each test puts its file in its own TempDir with PutBytes, so the reader meets bytes
 * that the program's own writer did not produce. ProfileFile wraps the path together with a
 * TestWriter, and the resulting Settings are compared field by field.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "TestWriter.h"
#include "core/Settings.h"

namespace zelvor::core {
namespace {

using testing::PutBytes;
using testing::TempDir;
using testing::TestWriter;

TEST(ReadSettings, GivesTheDefaultsWithoutAFile) {
    TempDir dir;
    TestWriter writer;
    // Nothing created this file and the folder is fresh, so each value below is a default.
    const Settings s = ReadSettings(ProfileFile(writer, dir / "Zelvor.ini"));
    EXPECT_EQ(s.opacity, 255);
    EXPECT_EQ(s.mask, "[img]*[/img]");
    EXPECT_FALSE(s.minimizeOnClose);
    EXPECT_FALSE(s.animate);
    EXPECT_FALSE(s.checkUpdates);
    EXPECT_EQ(s.backColorHex, "e2e2e2");
}

TEST(ReadSettings, ReadsEveryKeyOfTheSection) {
    TempDir dir;
    TestWriter writer;
    PutBytes(dir / "Zelvor.ini",
             "[Nastroyki]\r\nprozra4=120\r\nMaska=[url]*[/url]\r\nSvora4ivat_zakritie=1\r\n"
             "animaciya=1\r\nobnovlenie=1\r\ncvet=ff0000\r\n");
    // Each stored value differs from its default, so a key that was passed over cannot go
    // unnoticed.
    const Settings s = ReadSettings(ProfileFile(writer, dir / "Zelvor.ini"));
    EXPECT_EQ(s.opacity, 120);
    EXPECT_EQ(s.mask, "[url]*[/url]");
    EXPECT_TRUE(s.minimizeOnClose);
    EXPECT_TRUE(s.animate);
    EXPECT_TRUE(s.checkUpdates);
    EXPECT_EQ(s.backColorHex, "ff0000");
}

TEST(ReadSettings, ReadsStoredValuesAsTheirTypesDo) {
    const struct {
        const char* lines;
        // Members not named in a row keep the defaults of Settings, so "Maska=" expects an empty
        // mask but still opacity 255: an empty value is not a missing key.
        Settings expected;
    } cases[] = {
        {"animaciya=2", {.animate = true}},
        {"animaciya=-1", {.animate = true}},
        {"animaciya=true", {.animate = false}},
        {"prozra4=abc", {.opacity = 255}},
        {"prozra4=$FF", {.opacity = 255}},
        {"prozra4=0x10", {.opacity = 16}},
        {"prozra4=10", {.opacity = 10}},  // out of range values are the window's business
        {"Maska=", {.mask = ""}},
        {"cvet=", {.backColorHex = ""}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        TestWriter writer;
        PutBytes(dir / "Zelvor.ini", "[Nastroyki]\r\n" + std::string(c.lines) + "\r\n");
        const Settings s = ReadSettings(ProfileFile(writer, dir / "Zelvor.ini"));
        EXPECT_EQ(s.opacity, c.expected.opacity) << c.lines;
        EXPECT_EQ(s.mask, c.expected.mask) << c.lines;
        EXPECT_EQ(s.animate, c.expected.animate) << c.lines;
        EXPECT_EQ(s.backColorHex, c.expected.backColorHex) << c.lines;
    }
}

}  // namespace
}  // namespace zelvor::core

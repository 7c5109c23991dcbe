#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestWriter.h"
#include "core/PopupPlace.h"
#include "core/PopupSettings.h"

namespace zelvor::core {
namespace {

TEST(PlacePopup, BesideThePointerAndWhollyOnItsScreen) {
    const Box screen{0, 0, 1000, 800};
    const Box second{1000, 0, 800, 600};  // a screen to the right of the first
    constexpr int g = kPopupPointerGap;
    const struct {
        int x, y, width, height;
        Box room;
        Box expected;
    } cases[] = {
        // room below and to the right
        {100, 100, 400, 300, screen, {100 + g, 100 + g, 400, 300}},
        // near the right edge: to the left of the pointer; near the bottom: above it
        {900, 700, 400, 300, screen, {900 - g - 400, 700 - g - 300, 400, 300}},
        // room on neither side of a small screen: pushed into the room
        {300, 300, 500, 500, {0, 0, 700, 700}, {200, 200, 500, 500}},
        // larger than the screen: made as large as the screen, at its corner
        {10, 10, 2000, 2000, screen, {0, 0, 1000, 800}},
        // on the second screen, near its right edge: stays on that screen
        {1790, 10, 400, 300, second, {1790 - g - 400, 10 + g, 400, 300}},
        // a screen whose free area starts below a panel
        {500, 0, 300, 200, {0, 30, 1000, 770}, {500 + g, 30, 300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const Box placed = PlacePopup(c.x, c.y, c.width, c.height, c.room);
        EXPECT_EQ(placed, c.expected);
        EXPECT_GE(placed.left, c.room.left);
        EXPECT_GE(placed.top, c.room.top);
        EXPECT_LE(placed.left + placed.width, c.room.left + c.room.width);
        EXPECT_LE(placed.top + placed.height, c.room.top + c.room.height);
    }
}

TEST(PopupSettings, DefaultsBoundsAndTheTerminalList) {
    testing::TempDir dir;
    testing::TestWriter writer;
    ProfileFile file(writer, dir / "Zelvor.ini");
    PopupSettings settings = ReadPopupSettings(file);
    EXPECT_EQ(settings.width, kPopupDefaultWidth);
    EXPECT_EQ(settings.height, kPopupDefaultHeight);
    EXPECT_TRUE(settings.restoreClipboard);
    EXPECT_NE(std::find(settings.terminals.begin(), settings.terminals.end(), "xterm"),
              settings.terminals.end());

    file.WriteInteger(kPopupSection, kKeyPopupWidth, 10);
    file.WriteInteger(kPopupSection, kKeyPopupHeight, 100000);
    file.WriteString(kPopupSection, kKeyTerminals, " my-term,  other;third ");
    file.WriteBool(kPopupSection, kKeyRestoreClipboard, false);
    settings = ReadPopupSettings(file);
    EXPECT_EQ(settings.width, kPopupMinWidth);
    EXPECT_EQ(settings.height, kPopupMaxSide);
    EXPECT_EQ(settings.terminals, (std::vector<std::string>{"my-term", "other", "third"}));
    EXPECT_FALSE(settings.restoreClipboard);
    // An empty list is the user's choice: no window is a terminal.
    file.WriteString(kPopupSection, kKeyTerminals, "");
    EXPECT_TRUE(ReadPopupSettings(file).terminals.empty());
}

}  // namespace
}  // namespace zelvor::core

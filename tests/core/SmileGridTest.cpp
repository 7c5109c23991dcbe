/*
 * Checks the arithmetic of a grid seven cells wide: where a cell stands, how large its preview
 * becomes, and which index a cell's name carries.
 */
#include "core/SmileGrid.h"

#include <gtest/gtest.h>

namespace zelvor::core {
namespace {

TEST(SmileGrid, CellsFillRowsOfSevenFromTheTopLeft) {
    const struct {
        int index;
        CellPosition at;
    } cases[] = {{0, {8, 11}},   {1, {65, 11}},
                 {6, {350, 11}}, {7, {8, 68}},
                 {14, {8, 125}}, {40000, {8 + 57 * (40000 % 7), 11 + 57 * (40000 / 7)}}};
    // Index 14 is column 14 % 7 = 0 and row 14 / 7 = 2, so it stands at 8 + 57 * 0 = 8 and 11 + 57
    // * 2 = 125.
    for (const auto& c : cases) EXPECT_EQ(SmileCellPosition(c.index), c.at) << c.index;
}

// A picture no larger than 51 by 51 gets no preview size. In the last column (indexes 6 and 13)
// the width is held at 51 while the height still grows.
TEST(SmileGrid, PreviewKeepsTheLastColumnsWidth) {
    const struct {
        int index, width, height;
        std::optional<CellSize> size;
    } cases[] = {
        {2, 100, 60, CellSize{100, 60}}, {6, 100, 60, CellSize{51, 60}},
        {2, 100, 40, CellSize{100, 40}}, {13, 100, 40, CellSize{51, 40}},
        {0, 40, 52, CellSize{40, 52}},   {2, 40, 40, std::nullopt},
        {2, 51, 51, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewCellSize(c.index, c.width, c.height), c.size)
            << c.index << " " << c.width << "x" << c.height;
    }
}

TEST(SmileGrid, IndexComesFromTheCellsName) {
    EXPECT_EQ(CellIndexFromName("Image0"), 0);
    EXPECT_EQ(CellIndexFromName("Image299"), 299);
    EXPECT_EQ(CellIndexFromName("Image40000"), 40000);
    for (const char* other : {"Image", "image3", "Image-1", "Image3x", "JvScrollBox1"}) {
        EXPECT_EQ(CellIndexFromName(other), std::nullopt) << other;
    }
}

}  // namespace
}  // namespace zelvor::core

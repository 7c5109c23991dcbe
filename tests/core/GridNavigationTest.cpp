#include <gtest/gtest.h>

#include "core/GridNavigation.h"

namespace zelvor::core {
namespace {

TEST(MoveGridFocus, MovesThroughRowsOfSevenAndStopsAtTheEdges) {
    using M = GridMove;
    // 15 cells: rows 0-6, 7-13 and 14 alone; three rows in view.
    const struct {
        int current;
        GridMove move;
        int expected;
    } cases[] = {
        {-1, M::Right, 0},     {-1, M::End, 14},     {0, M::Left, 0},    {0, M::Right, 1},
        {6, M::Right, 7},      {7, M::Left, 6},      {14, M::Right, 14}, {3, M::Down, 10},
        {10, M::Down, 14},  // the last row is shorter: its last cell
        {14, M::Down, 14},     {10, M::Up, 3},       {3, M::Up, 3},      {5, M::Home, 0},
        {5, M::End, 14},       {2, M::PageDown, 14}, {12, M::PageUp, 5}, {1, M::PageUp, 1},
        {20, M::Left, 0},  // a focus left from a larger grid starts again
        {-1, M::PageDown, 14}, {-1, M::Up, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MoveGridFocus(c.current, c.move, 15, 3), c.expected)
            << "from " << c.current << " move " << static_cast<int>(c.move);
    }
}

TEST(MoveGridFocus, PagesByTheRowsInView) {
    // 49 cells in seven full rows, two rows in view: a page is 14 cells.
    EXPECT_EQ(MoveGridFocus(3, GridMove::PageDown, 49, 2), 17);
    EXPECT_EQ(MoveGridFocus(17, GridMove::PageUp, 49, 2), 3);
    EXPECT_EQ(MoveGridFocus(45, GridMove::PageDown, 49, 2), 45);  // already in the last row
    EXPECT_EQ(MoveGridFocus(40, GridMove::PageDown, 49, 2), 47);  // same column, last row
    EXPECT_EQ(MoveGridFocus(3, GridMove::PageDown, 49, 0), 10);   // at least one row
}

TEST(MoveGridFocus, EmptyGridHasNoFocus) {
    EXPECT_EQ(MoveGridFocus(-1, GridMove::Right, 0, 3), -1);
    EXPECT_EQ(MoveGridFocus(4, GridMove::Home, 0, 3), -1);
}

}  // namespace
}  // namespace zelvor::core

#include "core/GridNavigation.h"

#include <algorithm>

#include "core/SmileGrid.h"

namespace zelvor::core {
namespace {

// `rows` rows down, keeping the column where that row is long enough.
int Down(int current, int rows, int count) {
    const int target = current + rows * kCellsPerRow;
    if (target < count) return target;
    const int lastRow = (count - 1) / kCellsPerRow;
    if (current / kCellsPerRow == lastRow) return current;
    const int sameColumnInLastRow = lastRow * kCellsPerRow + current % kCellsPerRow;
    return std::min(sameColumnInLastRow, count - 1);
}

int Up(int current, int rows) {
    const int target = current - rows * kCellsPerRow;
    return target >= 0 ? target : current % kCellsPerRow;
}

}  // namespace

int MoveGridFocus(int current, GridMove move, int count, int pageRows) {
    if (count <= 0) return -1;
    // Without a focus the keys that go to an end or a page away start from the first cell;
    // any other key lands on it.
    if (current < 0 || current >= count) {
        if (move != GridMove::End && move != GridMove::PageDown) return 0;
        current = 0;
    }
    const int page = std::max(1, pageRows);
    switch (move) {
        case GridMove::Left:
            return std::max(0, current - 1);
        case GridMove::Right:
            return std::min(count - 1, current + 1);
        case GridMove::Up:
            return current >= kCellsPerRow ? current - kCellsPerRow : current;
        case GridMove::Down:
            return Down(current, 1, count);
        case GridMove::Home:
            return 0;
        case GridMove::End:
            return count - 1;
        case GridMove::PageUp:
            return Up(current, page);
        case GridMove::PageDown:
            return Down(current, page, count);
    }
    return current;
}

}  // namespace zelvor::core

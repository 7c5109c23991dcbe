/*
 * Does the arithmetic of the smiley grid, from cell index to position, preview size and back from
 * a control's name, without keeping any state.
 */
#include "core/SmileGrid.h"

#include <charconv>

namespace zelvor::core {

CellPosition SmileCellPosition(int index) {
    // The remainder gives the column and the quotient the row: with seven cells per row, index 9
    // is column 2, row 1.
    return {kFirstCellLeft + kCellPitch * (index % kCellsPerRow),
            kFirstCellTop + kCellPitch * (index / kCellsPerRow)};
}

bool IsLargerThanCell(int pictureWidth, int pictureHeight) {
    return pictureWidth > kCellSize || pictureHeight > kCellSize;
}

std::optional<CellSize> PreviewCellSize(int index, int pictureWidth, int pictureHeight) {
    if (!IsLargerThanCell(pictureWidth, pictureHeight)) return std::nullopt;
    // A preview in the last column keeps the cell's width and grows only in height.
    const bool lastColumn = (index + 1) % kCellsPerRow == 0;
    return CellSize{lastColumn ? kCellSize : pictureWidth, pictureHeight};
}

std::optional<int> CellIndexFromName(std::string_view name) {
    constexpr std::string_view prefix = "Image";
    if (!name.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    int index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars accepts a minus sign and stops at the first non-digit, so "Image-1" and "Image3a"
    // need these extra checks.
    if (error != std::errc{} || end != digits.data() + digits.size() || index < 0) {
        return std::nullopt;
    }
    return index;
}

}  // namespace zelvor::core

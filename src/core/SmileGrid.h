#pragma once
// Where the smiley cells sit in the panel and how a large picture is previewed.
#include <optional>
#include <string_view>

namespace zelvor::core {

inline constexpr int kCellSize = 51;
inline constexpr int kCellsPerRow = 7;
inline constexpr int kCellPitch = 57;
inline constexpr int kFirstCellLeft = 8;
inline constexpr int kFirstCellTop = 11;

struct CellPosition {
    int left = 0;
    int top = 0;
    bool operator==(const CellPosition&) const = default;
};

// Rows of seven from the top-left: left = 8 + 57·(i mod 7), top = 11 + 57·(i div 7).
CellPosition SmileCellPosition(int index);

struct CellSize {
    int width = 0;
    int height = 0;
    bool operator==(const CellSize&) const = default;
};

// The size a cell takes while its picture is previewed, or nothing when the picture fits the
// cell. A cell in the last column keeps its width; every previewed cell takes the picture's
// height.
std::optional<CellSize> PreviewCellSize(int index, int pictureWidth, int pictureHeight);

// True when a picture does not fit a cell (so pressing it with Alt previews it).
bool IsLargerThanCell(int pictureWidth, int pictureHeight);

// The index in a cell's name "Image<index>"; nothing for any other name.
std::optional<int> CellIndexFromName(std::string_view name);

}  // namespace zelvor::core

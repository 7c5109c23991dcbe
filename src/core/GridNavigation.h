#pragma once
// Moving a keyboard focus through the smiley grid (rows of seven).
namespace zelvor::core {

enum class GridMove { Left, Right, Up, Down, Home, End, PageUp, PageDown };

// The cell that `move` leads to from `current` in a grid of `count` cells, with `pageRows`
// rows in view. No focus yet (current < 0) starts at the first cell (End and Page Down
// move on from there); -1 when the grid is empty. Moves stop at the grid's edges; a move down into
// a shorter last row lands on its last cell.
int MoveGridFocus(int current, GridMove move, int count, int pageRows);

}  // namespace zelvor::core

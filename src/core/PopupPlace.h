#pragma once
// Where the panel at the pointer opens: beside the pointer, wholly on the pointer's screen.
namespace zelvor::core {

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

// The pointer keeps this many pixels between itself and the panel.
inline constexpr int kPopupPointerGap = 4;

// The panel of the wanted size (made smaller where the screen's free area `room` is smaller),
// below and to the right of `pointer` (x, y), or on whichever side has the room, and moved
// into `room` where neither side does.
Box PlacePopup(int pointerX, int pointerY, int width, int height, const Box& room);

}  // namespace zelvor::core

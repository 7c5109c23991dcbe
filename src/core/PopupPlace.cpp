#include "core/PopupPlace.h"

#include <algorithm>

namespace zelvor::core {
namespace {

// One axis: after the pointer when it fits, else before it, else pushed into the room.
int PlaceOnAxis(int pointer, int size, int roomStart, int roomSize) {
    const int roomEnd = roomStart + roomSize;
    if (pointer + kPopupPointerGap + size <= roomEnd) {
        return std::max(roomStart, pointer + kPopupPointerGap);
    }
    if (pointer - kPopupPointerGap - size >= roomStart) return pointer - kPopupPointerGap - size;
    return std::clamp(roomEnd - size, roomStart, roomEnd);
}

}  // namespace

Box PlacePopup(int pointerX, int pointerY, int width, int height, const Box& room) {
    Box box;
    box.width = std::max(1, std::min(width, room.width));
    box.height = std::max(1, std::min(height, room.height));
    box.left = PlaceOnAxis(pointerX, box.width, room.left, room.width);
    box.top = PlaceOnAxis(pointerY, box.height, room.top, room.height);
    return box;
}

}  // namespace zelvor::core

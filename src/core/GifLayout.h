#pragma once
// What the block structure of a GIF says before any frame is decoded: how many frames it has
// and how many bytes they would take decoded (each frame is decoded to the whole picture), so
// that a picture too large for memory is refused before the decoder is asked.
// Pure functions: safe on any thread.
#include <cstdint>
#include <string_view>

namespace zelvor::core {

struct GifFrameRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct GifLayout {
    int frames = 0;
    int width = 0;  // of the picture every frame is decoded to
    int height = 0;
    std::int64_t decodedBytes = 0;  // four bytes a pixel, summed over the frames walked
    // The picture's size as its header gives it, and where its first frame lies in it.
    int headerWidth = 0;
    int headerHeight = 0;
    GifFrameRect firstFrame;
    bool firstInterlaced = false;
};

// Whether the bytes start with a GIF signature of either version.
bool IsGif(std::string_view bytes);

// Walks the blocks after the signature as the decoder does and stops where it would stop: at
// the trailer, at an unknown block, at the end of the bytes (a frame cut short still counts),
// or once the frames walked would take more than `stopAbove` bytes decoded. A picture whose
// header gives no size takes its first frame's extent. Any bytes are safe to hand in.
GifLayout ScanGif(std::string_view bytes, std::int64_t stopAbove);

}  // namespace zelvor::core

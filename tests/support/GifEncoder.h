#pragma once
// A small GIF89a writer for the fixtures of the tests and the benchmarks: palette pictures,
// looping animation, one transparent colour. Qt reads GIF but cannot write it, and fixtures of
// any size are made on the fly, so the encoder (with its LZW coder) is our own.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zelvor::testing {

using GifColour = std::array<std::uint8_t, 3>;  // red, green, blue

struct GifFrame {
    std::vector<std::uint8_t> indices;  // width × height palette indices, row by row
    int delayCentiseconds = 10;
};

struct GifPicture {
    int width = 0;
    int height = 0;
    std::vector<GifColour> palette;  // 2..256 colours; padded to a power of two when written
    int transparentIndex = -1;       // -1: no transparent colour
    std::vector<GifFrame> frames;
    bool loop = true;  // false: no looping block, so a player shows the frames once
};

// The variable-length LZW code stream of a GIF image (without the sub-block framing).
std::string LzwEncode(const std::vector<std::uint8_t>& indices, int minCodeSize);

// The whole file: header, global palette, a looping application block when there is more than
// one frame, and per frame a graphic control block (delay, transparency, restore to
// background) and the image. Throws std::invalid_argument on an inconsistent picture.
std::string EncodeGif(const GifPicture& picture);

// The same with the picture's frames written `rounds` times over: many large frames in a small
// file, each encoded once.
std::string EncodeRepeatedGif(const GifPicture& picture, int rounds);

}  // namespace zelvor::testing

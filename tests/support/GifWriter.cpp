/*
 * Draws simple fixture pictures as palette indices and hands them to the GIF encoder. One function
 * draws every frame separately so that the colour changes; the other draws a single frame and lets
 * the encoder repeat it. Sizes and frame counts are checked by the encoder, which throws on bad
 * ones.
 */
#include "GifWriter.h"

#include "GifEncoder.h"

namespace zelvor::testing {

std::string MakeTestGif(int width, int height, int frameCount, int seed, bool loop) {
    GifPicture picture;
    picture.width = width;
    picture.height = height;
    picture.palette = {{0, 0, 0},          {0xF5, 0xC5, 0x18}, {0xE8, 0x70, 0x2A},
                       {0x3A, 0x7B, 0xD5}, {0x2B, 0xB6, 0x73}, {0xD6, 0x33, 0x6C}};
    picture.transparentIndex = 0;
    picture.loop = loop;
    const int cx = width / 2;
    const int cy = height / 2;
    // The disc stays inside the shorter side: 50 x 40 gives a radius of 19.
    const int r = (width < height ? width : height) / 2 - 1;
    for (int f = 0; f < frameCount; ++f) {
        GifFrame frame;
        frame.indices.assign(static_cast<std::size_t>(width) * height, 0);
        // Skips index 0, the transparent one, and cycles through 1..5: seed 3 gives 4, 5, 1. The
        // seed must not be negative.
        const auto colour = static_cast<std::uint8_t>(1 + (seed + f) % 5);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
                    frame.indices[static_cast<std::size_t>(y) * width + x] = colour;
                }
            }
        }
        picture.frames.push_back(std::move(frame));
    }
    return EncodeGif(picture);
}

std::string MakeSolidFramesGif(int width, int height, int frameCount) {
    GifPicture picture;
    picture.width = width;
    picture.height = height;
    picture.palette = {{0xF5, 0xC5, 0x18}, {0, 0, 0}};
    GifFrame frame;
    // Index 0 is opaque here, since transparentIndex keeps its default of -1.
    frame.indices.assign(static_cast<std::size_t>(width) * height, 0);
    picture.frames.push_back(std::move(frame));
    return EncodeRepeatedGif(picture, frameCount);
}

}  // namespace zelvor::testing

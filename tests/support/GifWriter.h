#pragma once
// Writes small animated GIF files for test fixtures. Qt reads GIF but cannot write it, and the
// fixtures must be made on the fly in any size, so this is a minimal encoder of our own.
#include <cstdint>
#include <string>
#include <vector>

namespace zelvor::testing {

struct GifFrame {
    // One palette index per pixel, row by row; index 0 is transparent.
    std::vector<std::uint8_t> pixels;
    int delayCentiseconds = 10;
};

// A looping GIF89a of `width` × `height` with a 256-colour palette of RGB triples
// (`palette` may be shorter; missing entries are black).
std::string EncodeGif(int width, int height, const std::vector<std::uint32_t>& paletteRgb,
                      const std::vector<GifFrame>& frames);

// A simple animated picture: a disc that changes colour over `frameCount` frames, on a
// transparent background.
std::string MakeTestGif(int width, int height, int frameCount = 2, int seed = 0);

}  // namespace zelvor::testing

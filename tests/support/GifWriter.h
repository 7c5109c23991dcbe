#pragma once
// Small animated pictures for test fixtures.
#include <string>

namespace zelvor::testing {

// A disc that changes colour over `frameCount` frames on a transparent background, looping.
std::string MakeTestGif(int width, int height, int frameCount = 2, int seed = 0, bool loop = true);

// `frameCount` frames of one colour at `width` × `height`: a small file that decodes to a lot.
std::string MakeSolidFramesGif(int width, int height, int frameCount);

}  // namespace zelvor::testing

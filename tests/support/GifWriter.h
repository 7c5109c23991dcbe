#pragma once
// Small animated pictures for test fixtures.
#include <string>

namespace zelvor::testing {

// A disc that changes colour over `frameCount` frames on a transparent background, looping.
std::string MakeTestGif(int width, int height, int frameCount = 2, int seed = 0, bool loop = true);

}  // namespace zelvor::testing

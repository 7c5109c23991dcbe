#pragma once
// Generated smileys that look, to the GIF reader, like the ones users collect: round shaded
// faces of about 20-45 px with 2-6 frames (blinking, talking, bouncing, waving) and
// transparent corners, and now and then a larger one of about 100×60 holding up a sign.
#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

#include "GifEncoder.h"

namespace zelvor::bench {

using testing::GifColour;
using testing::GifFrame;
using testing::GifPicture;

// One smiley; `large` asks for a sign-holding one of about 100×60.
GifPicture DrawSmiley(std::mt19937& random, bool large);

// Writes `count` smileys "s0001.gif", "s0002.gif", ... into `folder` (which must exist); the
// same seed gives the same files. About one in twenty is a large one. Returns the paths in
// name order.
std::vector<std::filesystem::path> WriteSmileys(const std::filesystem::path& folder, int count,
                                                std::uint32_t seed);

}  // namespace zelvor::bench

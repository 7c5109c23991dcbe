/*
 * Paints animated faces pixel by pixel and writes them as GIF files. WriteSmileys seeds one random
 * generator and hands it by reference down to the functions that choose sizes, moods and delays,
 * so the order of the draws shapes the result: adding or moving one changes the pictures that
 * follow. Each frame is painted on a fresh Canvas of palette indexes, its face by DrawFace, and
 * the pixels are then moved into a GifFrame with that frame's delay.
 */
#include "Smileys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace zelvor::bench {
namespace {

// The values index kPalette, so both must keep the same order. DrawFace computes kLight + band,
// which also needs kLight, kYellow and kShade to stay consecutive.
enum Colour : std::uint8_t {
    kClear,  // transparent
    kBlack,
    kLight,  // the face's shades, light to dark
    kYellow,
    kShade,
    kOrange,
    kWhite,
    kRed,
    kDarkRed,
    kBlue,
    kSky,
    kGreen,
    kPink,
    kGrey,
    kSilver,
    kBrown,
};

const std::vector<GifColour> kPalette = {
    {255, 0, 255},   {0, 0, 0},       {255, 240, 120}, {255, 208, 32},
    {232, 168, 0},   {176, 96, 0},    {255, 255, 255}, {224, 32, 32},
    {128, 0, 0},     {32, 96, 224},   {128, 192, 255}, {32, 160, 64},
    {255, 144, 160}, {128, 128, 128}, {192, 192, 192}, {96, 48, 0},
};

// 4×4 ordered dither, so the shading has the fine grain of a hand-drawn smiley.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Pixels lie row by row from the top left and start as kClear, so what is never painted stays
// transparent. Later shapes overwrite earlier ones, and the drawing code counts on that.
struct Canvas {
    int width;
    int height;
    std::vector<std::uint8_t> pixels;

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, kClear) {}

    // Points outside the canvas are dropped, so shapes may reach past the edge without clipping of
    // their own.
    void set(int x, int y, std::uint8_t colour) {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            pixels[static_cast<std::size_t>(y) * width + x] = colour;
        }
    }

    // Tests pixel centres, hence the + 0.5. Radii below 0.5 are raised to it, which rules out
    // division by zero, and the scan runs a pixel wider on each side to make up for the truncating
    // casts.
    void ellipse(double cx, double cy, double rx, double ry, std::uint8_t colour) {
        for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
            for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
                const double dx = (x + 0.5 - cx) / std::max(rx, 0.5);
                const double dy = (y + 0.5 - cy) / std::max(ry, 0.5);
                if (dx * dx + dy * dy <= 1.0) set(x, y, colour);
            }
        }
    }

    // Both corners are included: from x to x + 2 and y to y + 4 it fills 3 by 5 pixels.
    void rect(int left, int top, int right, int bottom, std::uint8_t colour) {
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) set(x, y, colour);
        }
    }
};

// SmallSmiley casts a random number from 0 to 6 to this type, so a new mood needs that range
// widened too.
enum class Mood { Smile, Laugh, Sad, Tongue, Surprised, Blush, Wave };

struct Face {
    double cx;
    double cy;
    double r;
    Mood mood;
    int frame;
    int frames;
};

// An arc of the circle around (cx, cy) with radius `radius`, below (or above) `fromY`.
void Arc(Canvas& c, double cx, double cy, double radius, double fromY, bool below, double thickness,
         std::uint8_t colour) {
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            // y grows downwards, so `below` keeps the lower part of the circle, a smile, and its
            // opposite keeps the upper part, a frown.
            if (below ? py < fromY : py > fromY) continue;
            const double d = std::hypot(px - cx, py - cy);
            if (std::abs(d - radius) <= thickness / 2) c.set(x, y, colour);
        }
    }
}

// Paints the disc first and the eyes and mouth over it. Pixels beyond the radius are left
// untouched, which keeps the corners transparent.
void DrawFace(Canvas& c, const Face& f) {
    const double lightX = f.cx - f.r * 0.35;
    const double lightY = f.cy - f.r * 0.4;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const double d = std::hypot(x + 0.5 - f.cx, y + 0.5 - f.cy);
            if (d > f.r) continue;
            if (d > f.r - 1.2) {
                c.set(x, y, kBlack);
                continue;
            }
            const double t = std::hypot(x + 0.5 - lightX, y + 0.5 - lightY) / (1.5 * f.r);
            // Turns the distance from the highlight into a shade number and shifts it by the
            // dither, so neighbours near a boundary fall on different sides. With t = 0.6 the base
            // is 1.92: a matrix value of 0 gives 1.47, band 1, and 15 gives 2.31, band 2.
            const double s = t * 3.2 + (kBayer[y & 3][x & 3] / 16.0 - 0.5) * 0.9;
            const int band = std::clamp(static_cast<int>(s), 0, 3);
            c.set(x, y, static_cast<std::uint8_t>(band == 3 ? kOrange : kLight + band));
        }
    }

    // The eyes close on the last frame, but a picture of two frames never blinks.
    const bool blink = f.frames > 2 && f.frame == f.frames - 1;
    const double eyeY = f.cy - f.r * 0.22;
    const double eyeRx = std::max(1.0, f.r * 0.12);
    const double eyeRy = blink ? 0.6 : std::max(1.5, f.r * 0.2);
    for (const double side : {-1.0, 1.0}) {
        const double eyeX = f.cx + side * f.r * 0.36;
        c.ellipse(eyeX, eyeY, eyeRx, eyeRy, kBlack);
        if (!blink && f.r > 14) c.set(static_cast<int>(eyeX), static_cast<int>(eyeY - 1), kWhite);
    }

    // Runs from 0 on the first frame to 1 on the last: 0, 1/3, 2/3, 1 for four frames. A single
    // frame would divide by zero, so it gets 0.
    const double phase = f.frames > 1 ? static_cast<double>(f.frame) / (f.frames - 1) : 0.0;
    const double mouthY = f.cy + f.r * 0.2;
    switch (f.mood) {
        case Mood::Smile:
        case Mood::Wave:
            Arc(c, f.cx, f.cy, f.r * 0.58, mouthY, true, 1.4, kBlack);
            break;
        case Mood::Laugh: {
            const double open = f.r * (0.18 + 0.22 * phase);
            c.ellipse(f.cx, mouthY + open / 2, f.r * 0.45, open, kDarkRed);
            c.ellipse(f.cx, mouthY + open * 0.9, f.r * 0.25, open * 0.4, kRed);
            // Covers the top of the mouth's ellipse with a face shade, leaving an open mouth with
            // a straight upper edge.
            c.rect(static_cast<int>(f.cx - f.r * 0.4), static_cast<int>(mouthY - open / 2),
                   static_cast<int>(f.cx + f.r * 0.4), static_cast<int>(mouthY), kShade);
            // Tears running down.
            const double tearY = eyeY + f.r * (0.2 + 0.4 * phase);
            c.ellipse(f.cx - f.r * 0.62, tearY, 1.2, 2.0, kSky);
            c.ellipse(f.cx + f.r * 0.62, tearY, 1.2, 2.0, kBlue);
            break;
        }
        case Mood::Sad:
            // The circle's centre lies 0.95 r below the middle of the face. Its top is at 0.45 r,
            // and only the part down to 0.62 r is kept: a shallow cap.
            Arc(c, f.cx, f.cy + f.r * 0.95, f.r * 0.5, f.cy + f.r * 0.62, false, 1.4, kBlack);
            c.ellipse(f.cx + f.r * 0.4, eyeY + f.r * (0.25 + 0.35 * phase), 1.2, 2.2, kSky);
            break;
        case Mood::Tongue:
            Arc(c, f.cx, f.cy, f.r * 0.55, mouthY, true, 1.4, kBlack);
            c.ellipse(f.cx + f.r * (0.15 * phase - 0.05), f.cy + f.r * 0.62, f.r * 0.16,
                      f.r * (0.12 + 0.1 * phase), kPink);
            break;
        case Mood::Surprised: {
            const double ring = f.r * (0.14 + 0.1 * phase);
            c.ellipse(f.cx, f.cy + f.r * 0.45, ring, ring * 1.2, kBlack);
            c.ellipse(f.cx, f.cy + f.r * 0.45, ring * 0.55, ring * 0.7, kDarkRed);
            break;
        }
        case Mood::Blush:
            Arc(c, f.cx, f.cy, f.r * 0.5, mouthY, true, 1.4, kBlack);
            if (f.frame % 2 == 0) {
                c.ellipse(f.cx - f.r * 0.55, f.cy + f.r * 0.18, f.r * 0.16, f.r * 0.09, kPink);
                c.ellipse(f.cx + f.r * 0.55, f.cy + f.r * 0.18, f.r * 0.16, f.r * 0.09, kPink);
            }
            break;
    }
}

// `frames` must be at least 1, because the first delay may be replaced. That happens for about one
// picture in three.
std::vector<int> Delays(std::mt19937& random, int frames) {
    std::uniform_int_distribution<int> delay(8, 25);
    std::vector<int> delays;
    for (int i = 0; i < frames; ++i) delays.push_back(delay(random));
    // Many smileys rest a while on their first frame.
    if (std::uniform_int_distribution<int>(0, 2)(random) == 0) {
        delays.front() = std::uniform_int_distribution<int>(60, 150)(random);
    }
    return delays;
}

GifPicture SmallSmiley(std::mt19937& random) {
    std::uniform_int_distribution<int> size(20, 45);
    std::uniform_int_distribution<int> frameCount(2, 6);
    std::uniform_int_distribution<int> mood(0, 6);
    const int diameter = size(random);
    const Mood m = static_cast<Mood>(mood(random));
    // Waving smileys are wider for the hand; bouncing ones a little taller.
    const int width = std::min(45, diameter + (m == Mood::Wave ? 10 : 0));
    // Both sides stop at 45: a waving smiley of diameter 40 would be 50 wide and is cut to 45,
    // with a height of 42.
    const int height = std::min(45, diameter + 2);
    const int frames = frameCount(random);
    const std::vector<int> delays = Delays(random, frames);
    const bool bounce = std::uniform_int_distribution<int>(0, 3)(random) == 0;

    GifPicture picture{width, height, kPalette, kClear, {}};
    // Leaves 3 px of the smaller side free for the edges and the bounce; 30 by 32 gives r = 13.5.
    const double r = (std::min(width, height) - 3) / 2.0;
    for (int i = 0; i < frames; ++i) {
        Canvas c(width, height);
        const double cx = (m == Mood::Wave ? r + 1 : width / 2.0);
        const double cy = height / 2.0 + (bounce && i % 2 == 1 ? 1.0 : 0.0) - 0.5;
        DrawFace(c, Face{cx, cy, r, m, i, frames});
        if (m == Mood::Wave) {
            // The hand rises by a quarter of the radius on odd frames. The smaller yellow disc
            // over the black one leaves a 1 px outline.
            const double handY = cy - r * 0.1 - (i % 2) * r * 0.25;
            c.ellipse(width - 5.0, handY, 3.8, 3.8, kBlack);
            c.ellipse(width - 5.0, handY, 2.8, 2.8, kYellow);
        }
        picture.frames.push_back(
            GifFrame{std::move(c.pixels), delays[static_cast<std::size_t>(i)]});
    }
    return picture;
}

GifPicture LargeSmiley(std::mt19937& random) {
    const int width = std::uniform_int_distribution<int>(90, 110)(random);
    const int height = std::uniform_int_distribution<int>(55, 65)(random);
    const int frames = std::uniform_int_distribution<int>(2, 4)(random);
    const std::vector<int> delays = Delays(random, frames);
    // The sign's "writing": rows of letter-sized blocks.
    std::vector<std::vector<int>> words;
    std::uniform_int_distribution<int> wordLength(2, 6);
    // The word lengths are drawn once, before the frames, so the sign reads the same throughout
    // the animation.
    for (int row = 0; row < 3; ++row) {
        std::vector<int> line;
        for (int n = 0; n < 5; ++n) line.push_back(wordLength(random));
        words.push_back(line);
    }

    GifPicture picture{width, height, kPalette, kClear, {}};
    for (int i = 0; i < frames; ++i) {
        Canvas c(width, height);
        const int signLeft = 40;
        const int signTop = 3 + (i % 2);
        const int signBottom = height - 22 + (i % 2);
        c.rect(signLeft + 20, signBottom, signLeft + 22, height - 4, kBrown);  // the stick
        c.rect(signLeft, signTop, width - 2, signBottom, kBrown);
        c.rect(signLeft + 2, signTop + 2, width - 4, signBottom - 2, kWhite);
        int y = signTop + 5;
        for (const auto& line : words) {
            int x = signLeft + 5;
            for (const int letters : line) {
                // A letter takes 3 px and a gap of 1. The frame number in the colour test makes
                // the red letter move along the word from frame to frame.
                for (int l = 0; l < letters && x + 3 < width - 5; ++l, x += 4) {
                    c.rect(x, y, x + 2, y + 4, ((l + i) % 5 == 0) ? kRed : kBlue);
                }
                x += 3;
            }
            y += 9;
            // Drops a row that would not fit. At height 55 the first sign ends at y = 33, and the
            // third row, at 26, fails with 31 > 30, so two rows are drawn; at height 65 all three
            // fit.
            if (y + 5 > signBottom - 3) break;
        }
        const double r = 18.5;
        DrawFace(c, Face{21.0, height - 21.5 - (i % 2), r, Mood::Smile, i, frames});
        c.ellipse(signLeft - 1.0, signBottom - 3.0 + (i % 2), 4.0, 4.0, kBlack);  // the hand
        c.ellipse(signLeft - 1.0, signBottom - 3.0 + (i % 2), 3.0, 3.0, kYellow);
        picture.frames.push_back(
            GifFrame{std::move(c.pixels), delays[static_cast<std::size_t>(i)]});
    }
    return picture;
}

}  // namespace

GifPicture DrawSmiley(std::mt19937& random, bool large) {
    return large ? LargeSmiley(random) : SmallSmiley(random);
}

std::vector<std::filesystem::path> WriteSmileys(const std::filesystem::path& folder, int count,
                                                std::uint32_t seed) {
    // The standard fixes the sequence of mt19937 but not how the distributions use it, so another
    // standard library may draw other pictures from the same seed.
    std::mt19937 random(seed);
    std::vector<std::filesystem::path> paths;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "s%04d.gif", i + 1);
        const std::filesystem::path path = folder / name;
        // Large ones are numbers 7, 27, 47 and so on: a folder of 13 holds one, a folder of 1
        // none.
        const std::string bytes = testing::EncodeGif(DrawSmiley(random, i % 20 == 6));
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A file that could not be opened leaves the stream failed as well, so this one test
        // covers opening and writing.
        if (!out) throw std::runtime_error("cannot write " + path.string());
        paths.push_back(path);
    }
    return paths;
}

}  // namespace zelvor::bench

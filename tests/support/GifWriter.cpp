#include "GifWriter.h"

namespace zelvor::testing {
namespace {

void PutWord(std::string& out, int value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// LZW without compression: a clear code is sent often enough that the code width never grows
// past 9 bits, which every decoder accepts.
std::string EncodePixels(const std::vector<std::uint8_t>& pixels) {
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    constexpr int kCodeBits = 9;
    constexpr int kCodesBetweenClears = 250;
    std::string packed;
    std::uint32_t buffer = 0;
    int bits = 0;
    auto emit = [&](int code) {
        buffer |= static_cast<std::uint32_t>(code) << bits;
        bits += kCodeBits;
        while (bits >= 8) {
            packed.push_back(static_cast<char>(buffer & 0xFF));
            buffer >>= 8;
            bits -= 8;
        }
    };
    int sinceClear = 0;
    emit(kClear);
    for (const std::uint8_t p : pixels) {
        if (sinceClear == kCodesBetweenClears) {
            emit(kClear);
            sinceClear = 0;
        }
        emit(p);
        ++sinceClear;
    }
    emit(kEnd);
    if (bits > 0) packed.push_back(static_cast<char>(buffer & 0xFF));

    std::string blocks;
    blocks.push_back(8);  // minimum code size
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::string chunk = packed.substr(at, 255);
        blocks.push_back(static_cast<char>(chunk.size()));
        blocks += chunk;
    }
    blocks.push_back(0);
    return blocks;
}

}  // namespace

std::string EncodeGif(int width, int height, const std::vector<std::uint32_t>& paletteRgb,
                      const std::vector<GifFrame>& frames) {
    std::string out = "GIF89a";
    PutWord(out, width);
    PutWord(out, height);
    out.push_back(static_cast<char>(0xF7));  // global table of 256 colours
    out.push_back(0);
    out.push_back(0);
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t rgb = i < static_cast<int>(paletteRgb.size()) ? paletteRgb[i] : 0;
        out.push_back(static_cast<char>((rgb >> 16) & 0xFF));
        out.push_back(static_cast<char>((rgb >> 8) & 0xFF));
        out.push_back(static_cast<char>(rgb & 0xFF));
    }
    out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop forever
    for (const GifFrame& frame : frames) {
        out += std::string("\x21\xF9\x04", 3);
        out.push_back(static_cast<char>(0x09));  // restore to background, transparent colour
        PutWord(out, frame.delayCentiseconds);
        out.push_back(0);  // transparent index
        out.push_back(0);
        out.push_back(0x2C);
        PutWord(out, 0);
        PutWord(out, 0);
        PutWord(out, width);
        PutWord(out, height);
        out.push_back(0);
        out += EncodePixels(frame.pixels);
    }
    out.push_back(0x3B);
    return out;
}

std::string MakeTestGif(int width, int height, int frameCount, int seed) {
    const std::vector<std::uint32_t> palette = {0x000000, 0xF5C518, 0xE8702A, 0x3A7BD5,
                                                0x2BB673, 0xD6336C, 0x222222};
    std::vector<GifFrame> frames;
    for (int f = 0; f < frameCount; ++f) {
        GifFrame frame;
        frame.pixels.resize(static_cast<std::size_t>(width) * height, 0);
        const int cx = width / 2;
        const int cy = height / 2;
        const int r = (width < height ? width : height) / 2 - 1;
        const auto colour = static_cast<std::uint8_t>(1 + (seed + f) % 5);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int dx = x - cx;
                const int dy = y - cy;
                if (dx * dx + dy * dy <= r * r) {
                    frame.pixels[static_cast<std::size_t>(y) * width + x] = colour;
                }
            }
        }
        frames.push_back(std::move(frame));
    }
    return EncodeGif(width, height, palette, frames);
}

}  // namespace zelvor::testing

/*
 * Walks a GIF's blocks by their lengths, without decompressing pixels, to learn the frame count,
 * the picture size and the decoded memory need. ScanGif moves one offset forward through the
 * header, colour tables, images and extensions, filling the layout as it goes. It does not check
 * the signature itself; IsGif does that.
 */
#include "core/GifLayout.h"

#include <cstddef>

namespace zelvor::core {

namespace {

constexpr std::size_t kSignatureSize = 6;  // "GIF87a" or "GIF89a"
constexpr std::size_t kScreenDescriptorSize = 7;
constexpr std::size_t kImageDescriptorSize = 9;

// The bytes of a colour table that the flags say follows, or none.
std::size_t ColourTableSize(unsigned flags) {
    // The low three bits give the entry count as a power of two: 0 means 2 entries or 6 bytes, 7
    // means 256 entries or 768 bytes.
    return (flags & 0x80) ? 3 * (std::size_t{2} << (flags & 7)) : 0;
}

}  // namespace

bool IsGif(std::string_view bytes) {
    return bytes.substr(0, kSignatureSize) == "GIF87a" ||
           bytes.substr(0, kSignatureSize) == "GIF89a";
}

GifLayout ScanGif(std::string_view bytes, std::int64_t stopAbove) {
    GifLayout layout;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    // Reads a little-endian 16-bit number with no bounds check, so the size must be tested before
    // each use.
    const auto word = [data](std::size_t at) { return data[at] | (data[at + 1] << 8); };
    std::size_t at = kSignatureSize;
    if (size < at + kScreenDescriptorSize) return layout;
    int screenWidth = word(at);
    int screenHeight = word(at + 2);
    layout.headerWidth = screenWidth;
    layout.headerHeight = screenHeight;
    const unsigned flags = data[at + 4];
    at += kScreenDescriptorSize + ColourTableSize(flags);
    const auto skipSubBlocks = [&] {
        while (at < size) {
            const std::size_t length = data[at++];
            if (length == 0) return;
            // May step past the end in truncated data; the loops' tests of the offset against the
            // size then stop the walk.
            at += length;
        }
    };
    // Tested before each block, so the frame that crosses the limit is still counted. At 100 by 50
    // a frame takes 20000 bytes; with a limit of 50000 the walk stops after three frames, at
    // 60000.
    while (at < size && layout.decodedBytes <= stopAbove) {
        const unsigned char introducer = data[at++];
        if (introducer == ',') {  // an image
            if (size < at + kImageDescriptorSize) break;
            const int left = word(at);
            const int top = word(at + 2);
            const int width = word(at + 4);
            const int height = word(at + 6);
            const unsigned imageFlags = data[at + 8];
            at += kImageDescriptorSize + ColourTableSize(imageFlags);
            if (layout.frames == 0) {
                layout.firstFrame = {left, top, width, height};
                layout.firstInterlaced = (imageFlags & 0x40) != 0;
            }
            // A picture without a size of its own takes the first frame's extent.
            if (screenWidth <= 0) screenWidth = left + width;
            if (screenHeight <= 0) screenHeight = top + height;
            ++layout.frames;
            // Widened to 64 bits before multiplying, since two 16-bit sides times four can exceed
            // an int.
            layout.decodedBytes += std::int64_t{screenWidth} * screenHeight * 4;
            ++at;  // the code size
            skipSubBlocks();
        } else if (introducer == '!') {  // an extension
            ++at;                        // its label
            skipSubBlocks();
        } else {  // the trailer, or something the decoder stops at
            break;
        }
    }
    layout.width = screenWidth;
    layout.height = screenHeight;
    return layout;
}

}  // namespace zelvor::core

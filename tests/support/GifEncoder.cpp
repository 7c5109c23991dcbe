/*
 * Builds a GIF in memory as a byte string. Encode checks the picture's size, palette and frame
 * count, writes the header and palette, then collects the frame blocks in a separate string that
 * it appends once per round. Each frame's indices pass through LzwEncode and then PutSubBlocks,
 * which adds the block framing. Nothing is shared between calls, and bad input throws before a
 * result is returned, so a caller does not get a partial file.
 */
#include "GifEncoder.h"

#include <algorithm>
#include <stdexcept>

namespace zelvor::testing {
namespace {

// Codes run from 0 to 4095; the table is started afresh when they are used up.
constexpr int kMaxCodes = 4096;  // 12-bit codes

// GIF stores 16-bit numbers low byte first: 300 becomes 0x2C, 0x01.
void PutWord(std::string& out, int value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void PutByte(std::string& out, int value) { out.push_back(static_cast<char>(value & 0xFF)); }

// Data in sub-blocks of at most 255 bytes, ended by an empty block.
void PutSubBlocks(std::string& out, const std::string& data) {
    // 600 bytes become blocks of 255, 255 and 90, then the empty one.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, data.size() - at);
        PutByte(out, static_cast<int>(length));
        out.append(data, at, length);
    }
    PutByte(out, 0);
}

}  // namespace

// Greedy LZW: prefix is the code of the longest run matched so far, and it is written when the
// next index no longer extends a known run. With minCodeSize 2 the indices are 0..3, clear is 4,
// end is 5, the first new code is 6 and codes start 3 bits wide.
std::string LzwEncode(const std::vector<std::uint8_t>& indices, int minCodeSize) {
    if (minCodeSize < 2 || minCodeSize > 8) throw std::invalid_argument("LZW code size 2..8");
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    const int alphabet = clearCode;
    // (prefix code, next index) -> code; -1 while unassigned.
    std::vector<std::int16_t> table(static_cast<std::size_t>(kMaxCodes) * alphabet, -1);

    std::string out;
    std::uint32_t bits = 0;
    int bitCount = 0;
    int width = minCodeSize + 1;
    int nextCode = endCode + 1;
    // Packs codes starting from the lowest bit. At most 7 bits are left over between calls, so a
    // 12-bit code needs at most 19 of the 32 bits.
    const auto emit = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << bitCount;
        bitCount += width;
        while (bitCount >= 8) {
            out.push_back(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };

    // The stream opens with a clear code even for empty input: with minCodeSize 2 that gives codes
    // 4 and 5 in 3 bits each, the single byte 0x2C.
    emit(clearCode);
    if (!indices.empty()) {
        int prefix = indices[0];
        if (prefix >= alphabet) throw std::invalid_argument("palette index out of range");
        for (std::size_t i = 1; i < indices.size(); ++i) {
            const int symbol = indices[i];
            if (symbol >= alphabet) throw std::invalid_argument("palette index out of range");
            // One row of alphabet entries per prefix code. The reference serves both the lookup
            // and the later insertion.
            std::int16_t& slot = table[static_cast<std::size_t>(prefix) * alphabet + symbol];
            if (slot >= 0) {
                prefix = slot;
                continue;
            }
            emit(prefix);
            if (nextCode < kMaxCodes) {
                // With minCodeSize 2, storing code 7 keeps the width at 3 bits and storing code 8
                // raises it to 4.
                slot = static_cast<std::int16_t>(nextCode++);
                // The reader adds each entry one code later than the writer, so the code
                // grows a bit once the entry just added no longer fits the current width.
                if (nextCode > (1 << width) && width < 12) ++width;
            } else {
                // The clear code must go out at the old width, before the reset, because the
                // reader changes its width only after reading it.
                emit(clearCode);
                std::fill(table.begin(), table.end(), std::int16_t{-1});
                width = minCodeSize + 1;
                nextCode = endCode + 1;
            }
            // The index that broke the run has not been written yet, so it starts the next one.
            prefix = symbol;
        }
        emit(prefix);
    }
    emit(endCode);
    // The last partial byte is filled up with zero bits.
    if (bitCount > 0) out.push_back(static_cast<char>(bits & 0xFF));
    return out;
}

namespace {

// Relies on rounds being at least 1, which both callers ensure. The size limit comes from the
// 16-bit width and height fields.
std::string Encode(const GifPicture& picture, int rounds) {
    if (picture.width <= 0 || picture.height <= 0 || picture.width > 0xFFFF ||
        picture.height > 0xFFFF) {
        throw std::invalid_argument("GIF size out of range");
    }
    if (picture.palette.size() < 2 || picture.palette.size() > 256) {
        throw std::invalid_argument("GIF palette needs 2..256 colours");
    }
    if (picture.frames.empty()) throw std::invalid_argument("GIF needs a frame");
    const std::size_t pixels = static_cast<std::size_t>(picture.width) * picture.height;

    // Six colours give sizeField 2, a palette of 8 and minCodeSize 3. Two colours give sizeField 0
    // and a palette of 2, but minCodeSize is raised to 2, the least GIF allows.
    int sizeField = 0;  // the palette holds 2^(sizeField + 1) colours
    while ((std::size_t{2} << sizeField) < picture.palette.size()) ++sizeField;
    const int paletteSize = 2 << sizeField;
    const int minCodeSize = std::max(2, sizeField + 1);

    std::string out = "GIF89a";
    PutWord(out, picture.width);
    PutWord(out, picture.height);
    PutByte(out, 0x80 | (sizeField << 4) | sizeField);  // global palette, colour resolution
    PutByte(out, 0);                                    // background colour index
    PutByte(out, 0);                                    // no pixel aspect ratio
    for (int i = 0; i < paletteSize; ++i) {
        const GifColour colour = i < static_cast<int>(picture.palette.size())
                                     ? picture.palette[static_cast<std::size_t>(i)]
                                     : GifColour{0, 0, 0};
        for (const std::uint8_t part : colour) PutByte(out, part);
    }
    // Rounds count here, so a single frame written several times also loops.
    if (picture.frames.size() * static_cast<std::size_t>(rounds) > 1 && picture.loop) {
        // Loop for ever.
        out += "\x21\xFF\x0B";
        out += "NETSCAPE2.0";
        // The explicit length keeps the zero bytes, at which a plain literal would end.
        out += std::string("\x03\x01\x00\x00\x00", 5);
    }
    std::string frames;
    for (const GifFrame& frame : picture.frames) {
        if (frame.indices.size() != pixels) throw std::invalid_argument("GIF frame size");
        const bool transparent = picture.transparentIndex >= 0;
        PutByte(frames, 0x21);
        PutByte(frames, 0xF9);
        PutByte(frames, 4);
        // Disposal method 2 sits above bit 1 and the transparency flag in bit 0, so a transparent
        // picture gets 9 and an opaque one 8.
        PutByte(frames, (2 << 2) | (transparent ? 1 : 0));  // restore to background
        PutWord(frames, std::clamp(frame.delayCentiseconds, 0, 0xFFFF));
        PutByte(frames, transparent ? picture.transparentIndex : 0);
        PutByte(frames, 0);

        PutByte(frames, 0x2C);
        PutWord(frames, 0);
        PutWord(frames, 0);
        PutWord(frames, picture.width);
        PutWord(frames, picture.height);
        PutByte(frames, 0);  // no local palette, not interlaced
        PutByte(frames, minCodeSize);
        PutSubBlocks(frames, LzwEncode(frame.indices, minCodeSize));
    }
    // The LZW work is done once per frame, however many rounds are written.
    for (int round = 0; round < rounds; ++round) out += frames;
    PutByte(out, 0x3B);
    return out;
}

}  // namespace

std::string EncodeGif(const GifPicture& picture) { return Encode(picture, 1); }

std::string EncodeRepeatedGif(const GifPicture& picture, int rounds) {
    // Zero rounds would produce a file without an image.
    if (rounds < 1) throw std::invalid_argument("GIF needs a round of frames");
    return Encode(picture, rounds);
}

}  // namespace zelvor::testing

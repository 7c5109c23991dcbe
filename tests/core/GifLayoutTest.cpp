#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/GifLayout.h"

using namespace zelvor::core;

namespace {

// A GIF built block by block: the header with an optional global colour table, then frames
// and extensions, each with one data sub-block.
struct GifBytes {
    std::string bytes;

    static void Word(std::string& out, int value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>((value >> 8) & 0xFF);
    }
    GifBytes(int width, int height, int globalTableBits = -1) : bytes("GIF89a") {
        Word(bytes, width);
        Word(bytes, height);
        bytes += static_cast<char>(globalTableBits >= 0 ? 0x80 | globalTableBits : 0);
        bytes += std::string(2, '\0');  // background, aspect
        if (globalTableBits >= 0) bytes += std::string(3u << (globalTableBits + 1), '\x11');
    }
    GifBytes& Frame(int left, int top, int width, int height, unsigned flags = 0) {
        bytes += ',';
        Word(bytes, left);
        Word(bytes, top);
        Word(bytes, width);
        Word(bytes, height);
        bytes += static_cast<char>(flags);
        if (flags & 0x80) bytes += std::string(3u << ((flags & 7) + 1), '\x22');
        bytes += '\x02';  // code size
        // one sub-block holding the introducers' bytes, then the terminator
        bytes += std::string("\x03,;,\0", 5);
        return *this;
    }
    GifBytes& Extension() {
        bytes += std::string("!\xF9\x04,,,,\0", 8);  // graphic control, its bytes look like frames
        return *this;
    }
    GifBytes& Trailer() {
        bytes += ';';
        return *this;
    }
};

constexpr std::int64_t kNoStop = INT64_MAX;

}  // namespace

TEST(GifLayout, SignatureOfEitherVersion) {
    EXPECT_TRUE(IsGif("GIF87a"));
    EXPECT_TRUE(IsGif(GifBytes(1, 1).bytes));
    for (const char* other : {"", "GIF8", "GIF88a", "gif89a", "\x89PNG\r\n"}) {
        EXPECT_FALSE(IsGif(other)) << other;
    }
}

TEST(GifLayout, FramesAndDecodedSizeOverColourTablesAndExtensions) {
    const std::string gif = GifBytes(40, 30, 7)
                                .Extension()
                                .Frame(2, 3, 10, 20, 0x80 | 0x40 | 1)  // local table, interlaced
                                .Extension()
                                .Frame(0, 0, 40, 30)
                                .Frame(5, 5, 1, 1)
                                .Trailer()
                                .Frame(0, 0, 40, 30)  // after the trailer: not read
                                .bytes;
    const GifLayout layout = ScanGif(gif, kNoStop);
    EXPECT_EQ(layout.frames, 3);
    EXPECT_EQ(layout.width, 40);
    EXPECT_EQ(layout.height, 30);
    EXPECT_EQ(layout.decodedBytes, 3 * 40 * 30 * 4);  // every frame is the whole picture
    EXPECT_EQ(layout.headerWidth, 40);
    EXPECT_EQ(layout.headerHeight, 30);
    EXPECT_EQ(layout.firstFrame.left, 2);
    EXPECT_EQ(layout.firstFrame.top, 3);
    EXPECT_EQ(layout.firstFrame.width, 10);
    EXPECT_EQ(layout.firstFrame.height, 20);
    EXPECT_TRUE(layout.firstInterlaced);
}

TEST(GifLayout, NoHeaderSizeTakesTheFirstFramesExtent) {
    const GifLayout layout =
        ScanGif(GifBytes(0, 0).Frame(3, 4, 10, 20).Frame(0, 0, 100, 100).Trailer().bytes, kNoStop);
    EXPECT_EQ(layout.width, 13);
    EXPECT_EQ(layout.height, 24);
    EXPECT_EQ(layout.decodedBytes, 2 * 13 * 24 * 4);
    EXPECT_EQ(layout.headerWidth, 0);
    EXPECT_FALSE(layout.firstInterlaced);
}

TEST(GifLayout, StopsOnceTheFramesWouldTakeMoreThanTheLimit) {
    GifBytes gif(100, 100);
    for (int i = 0; i < 10; ++i) gif.Frame(0, 0, 100, 100);
    const std::int64_t frame = 100 * 100 * 4;
    EXPECT_EQ(ScanGif(gif.bytes, 3 * frame).frames, 4);  // the first above the limit is counted
    EXPECT_EQ(ScanGif(gif.bytes, 3 * frame - 1).frames, 3);
    EXPECT_EQ(ScanGif(gif.bytes, kNoStop).frames, 10);
}

// Cut anywhere, the scanner reads no byte past the end (AddressSanitizer watches the copy) and
// counts only what it reached.
TEST(GifLayout, BytesCutShortAtEveryLength) {
    const std::string whole =
        GifBytes(8, 8, 1).Extension().Frame(0, 0, 8, 8, 0x80).Frame(0, 0, 8, 8).Trailer().bytes;
    int lastFrames = 0;
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        const std::string cut = whole.substr(0, length);
        const GifLayout layout = ScanGif(cut, kNoStop);
        EXPECT_GE(layout.frames, lastFrames) << length;
        EXPECT_LE(layout.frames, 2) << length;
        lastFrames = layout.frames;
    }
    EXPECT_EQ(lastFrames, 2);
    EXPECT_EQ(ScanGif(whole.substr(0, 12), kNoStop).frames, 0);  // no whole screen descriptor
}

TEST(GifLayout, StopsAtAnUnknownBlockOrASubBlockPastTheEnd) {
    std::string unknown = GifBytes(4, 4).Frame(0, 0, 4, 4).bytes + "X";
    unknown += GifBytes(4, 4).Frame(0, 0, 4, 4).bytes.substr(13);
    EXPECT_EQ(ScanGif(unknown, kNoStop).frames, 1);

    // A sub-block claiming 255 bytes where there are 2 ends the walk, not the bounds.
    const std::string overlong =
        GifBytes(4, 4).bytes + std::string(",\0\0\0\0\4\0\4\0\0\2\xFF,,", 14);
    EXPECT_EQ(ScanGif(overlong, kNoStop).frames, 1);
}

// The GIF block scanner on any bytes: it reads nothing past the end (AddressSanitizer), always
// ends, and what it says stays within what a GIF's 16-bit sizes allow. A lower limit never
// walks further than a higher one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "core/GifLayout.h"

namespace {

constexpr std::int64_t kLimit = std::int64_t{32} << 20;  // what a smiley's frames may take
constexpr int kMaxExtent = 2 * 0xFFFF;                   // an offset and a size, each 16 bits
constexpr std::int64_t kMaxFrameBytes = std::int64_t{kMaxExtent} * kMaxExtent * 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)zelvor::core::IsGif(bytes);
    const zelvor::core::GifLayout layout = zelvor::core::ScanGif(bytes, kLimit);
    FUZZ_CHECK(layout.frames >= 0 && static_cast<std::size_t>(layout.frames) <= size);
    FUZZ_CHECK(layout.width >= 0 && layout.width <= kMaxExtent);
    FUZZ_CHECK(layout.height >= 0 && layout.height <= kMaxExtent);
    FUZZ_CHECK(layout.decodedBytes >= 0 && layout.decodedBytes <= kLimit + kMaxFrameBytes);
    FUZZ_CHECK(layout.frames > 0 || layout.decodedBytes == 0);
    const zelvor::core::GifLayout lower = zelvor::core::ScanGif(bytes, kLimit / 8);
    FUZZ_CHECK(lower.frames <= layout.frames);
    return 0;
}

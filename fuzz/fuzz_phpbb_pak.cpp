// phpBB's smiley package: any bytes read without fault, in UTF-8, hidden entries last.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "PackFuzzSupport.h"
#include "core/PackFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    zelvor::fuzz::CheckPack(zelvor::core::ReadPhpbbPak(input), true);
    return 0;
}

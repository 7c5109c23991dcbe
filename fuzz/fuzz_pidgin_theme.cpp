// A Pidgin theme file: any bytes, in whatever encoding, read without fault into UTF-8.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "PackFuzzSupport.h"
#include "core/PackFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const zelvor::core::SmileyPack pack = zelvor::core::ReadPidginTheme(input);
    FUZZ_CHECK(!pack.textEncoding.empty());
    zelvor::fuzz::CheckPack(pack, false);
    return 0;
}

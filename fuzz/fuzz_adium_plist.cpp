// An Adium set's Emoticons.plist, parsed by the toolkit's XML reader and read into a pack: anything
// either reads or is refused with the program's own error, never a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "PackFuzzSupport.h"
#include "core/Error.h"
#include "core/PackFormats.h"
#include "platform/XmlTree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    try {
        zelvor::fuzz::CheckPack(zelvor::core::ReadAdiumPlist(zelvor::platform::ParseXml(input)),
                                false);
    } catch (const zelvor::core::Error&) {
    }
    return 0;
}

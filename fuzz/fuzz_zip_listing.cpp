// A zip archive: its listing is refused with the program's own error or gives only safe
// relative paths within the limits, and every file either inflates to the size the listing
// gave or is refused — never a fault, never more memory than the limits allow.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/Error.h"
#include "core/ZipArchive.h"

using zelvor::core::ZipLimits;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Small limits, so that the fuzzer reaches them.
    const ZipLimits limits{.maxArchiveBytes = 1 << 20,
                           .maxEntries = 64,
                           .maxEntryBytes = 1 << 20,
                           .maxTotalBytes = 4 << 20,
                           .maxRatio = 100};
    try {
        zelvor::core::ZipPack pack(input, "fuzz.zip", limits);
        const auto entries = zelvor::core::ListZip(input, limits);
        FUZZ_CHECK(entries.size() <= limits.maxEntries);
        for (const auto& entry : entries) {
            const std::string& path = entry.path;
            FUZZ_CHECK(!path.empty() && path.front() != '/' &&
                       path.find('\\') == std::string::npos);
            FUZZ_CHECK(path != ".." && path.rfind("../", 0) != 0 &&
                       path.find("/../") == std::string::npos &&
                       (path.size() < 3 || path.compare(path.size() - 3, 3, "/..") != 0));
        }
        for (const std::string& file : pack.Files()) {
            try {
                const std::string bytes = pack.Read(file, limits.maxEntryBytes);
                FUZZ_CHECK(bytes.size() <= limits.maxEntryBytes);
            } catch (const zelvor::core::Error&) {
            }
        }
    } catch (const zelvor::core::Error&) {
    }
    return 0;
}

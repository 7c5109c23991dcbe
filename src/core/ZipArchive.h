#pragma once
// A zip archive read safely, whole in memory: its central directory is listed and checked
// before any entry is inflated. Written here over zlib's inflate rather than taken from a zip
// library: the Windows build's Qt keeps its zip reader private and its zlib inside itself, and
// the checks below (names, links, sizes, ratio) are what matter and must come first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SmileyPack.h"

namespace zelvor::core {

struct ZipLimits {
    std::size_t maxArchiveBytes = std::size_t{64} << 20;     // a larger archive is refused
    std::size_t maxEntries = kMaxPackFiles;                  // entries of any kind, folders too
    std::uint64_t maxEntryBytes = kMaxPictureBytes;          // one file, inflated
    std::uint64_t maxTotalBytes = std::uint64_t{256} << 20;  // all files, inflated
    std::uint64_t maxRatio = 100;  // inflated size per compressed byte, for entries over 64 KiB
};

struct ZipEntry {
    std::string path;  // UTF-8 ("/"-separated), checked: relative, no "..", no empty part
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;    // inflated
    std::uint16_t method = 0;  // 0 stored, 8 deflated
    std::uint32_t crc = 0;
    std::uint64_t localHeaderOffset = 0;
    bool folder = false;
};

// The archive's entries from its central directory. Throws core::Error with the text shown
// when it is not a zip archive, is larger than the limits allow, or holds an entry that is
// absolute, climbs out with "..", is a symbolic link, is encrypted, is stored in a way other
// than stored or deflated, or would inflate past the limits.
std::vector<ZipEntry> ListZip(std::string_view archive, const ZipLimits& limits = {});

// A zip archive as a pack's files (folders left out).
class ZipPack : public PackSource {
public:
    // Throws as ListZip. `name` is the archive's file name, for FallbackName.
    ZipPack(std::string archive, std::string name, const ZipLimits& limits = {});
    const std::vector<std::string>& Files() const override;
    // Inflates the entry, checking its size and its CRC; throws core::Error when they differ
    // from what the directory says or the data is damaged.
    std::string Read(const std::string& file, std::size_t limit) override;
    std::string FallbackName() const override;

private:
    std::string archive_;
    std::string name_;
    ZipLimits limits_;
    std::vector<ZipEntry> entries_;
    std::vector<std::string> files_;
};

}  // namespace zelvor::core

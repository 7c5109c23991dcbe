/*
 * Builds a ZIP archive in memory, as one string. One pass over the items appends each local
 * header, name and data to the archive while collecting the matching central directory entries in
 * a second string. That directory can only follow the last item, and the end record after it says
 * where it starts. An item may claim a CRC or size that differs from its data, and both headers
 * then repeat the claim.
 */
#include "ZipWriter.h"

#include <zlib.h>

namespace zelvor::testing {
namespace {

// Low byte first, as ZIP requires: 0x0800 becomes 00 08. Bits above the sixteenth are dropped.
void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

std::string Deflate(const std::string& data) {
    z_stream stream{};
    // Negative window bits give a raw deflate stream without the zlib header and checksum, which
    // is what ZIP method 8 holds.
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // The bound is the worst case for these settings, so the stream must be initialised first; a
    // single Z_FINISH call then has enough room, and total_out trims the rest.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

std::string MakeZip(const std::vector<ZipItem>& items) {
    std::string archive;
    std::string directory;
    for (const ZipItem& item : items) {
        const std::string packed = item.deflate ? Deflate(item.data) : item.data;
        const auto crc = item.claimedCrc.value_or(
            static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(item.data.data()),
                                             static_cast<uInt>(item.data.size()))));
        const std::uint32_t size =
            item.claimedSize.value_or(static_cast<std::uint32_t>(item.data.size()));
        // Bit 11 marks the name as UTF-8 and bit 0 marks encryption. Only the flag is set: the
        // data itself stays unencrypted.
        const std::uint32_t flags = 0x0800 | (item.encrypted ? 1 : 0);
        const std::uint32_t method = item.deflate ? 8 : 0;
        // Taken before the local header is appended. After a stored item with a 5-byte name and 3
        // bytes of data, the next offset is 30 + 5 + 3 = 38.
        const auto offset = static_cast<std::uint32_t>(archive.size());

        Put32(archive, 0x04034b50);
        Put16(archive, 20);
        Put16(archive, flags);
        Put16(archive, method);
        Put32(archive, 0);  // time and date
        Put32(archive, crc);
        // The packed size is the real one even when the other size is claimed, so the next header
        // is still found.
        Put32(archive, static_cast<std::uint32_t>(packed.size()));
        Put32(archive, size);
        Put16(archive, static_cast<std::uint32_t>(item.name.size()));
        Put16(archive, 0);
        archive += item.name;
        archive += packed;

        Put32(directory, 0x02014b50);
        Put16(directory, (3 << 8) | 20);  // made on Unix, so the mode counts
        Put16(directory, 20);
        Put16(directory, flags);
        Put16(directory, method);
        Put32(directory, 0);
        Put32(directory, crc);
        Put32(directory, static_cast<std::uint32_t>(packed.size()));
        Put32(directory, size);
        Put16(directory, static_cast<std::uint32_t>(item.name.size()));
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        // The Unix mode sits in the upper half of the external attributes: octal 100644 is 0x81A4
        // and gives 0x81A40000.
        Put32(directory, item.unixMode << 16);
        Put32(directory, offset);
        directory += item.name;
    }
    // Must be read before the directory is appended, or it would point past it.
    const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    Put32(archive, 0x06054b50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, static_cast<std::uint32_t>(items.size()));
    Put16(archive, static_cast<std::uint32_t>(items.size()));
    Put32(archive, static_cast<std::uint32_t>(directory.size()));
    Put32(archive, directoryOffset);
    Put16(archive, 0);
    return archive;
}

}  // namespace zelvor::testing

/*
 * Lists a zip archive held in memory and unpacks single files from it. ListZip finds the end
 * record, walks the central directory it points to, and refuses the whole archive at the first
 * entry that breaks a rule. ZipPack runs it once, in its constructor, and keeps the bytes, the
 * entries and the limits together. Read then looks a path up among those entries, reaches the data
 * through the local header, and accepts the result only if its length and CRC agree with the
 * directory. Sizes, method and CRC come from the directory alone; the local header only tells
 * where the data starts.
 */
#include "core/ZipArchive.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include "core/Error.h"
#include "core/Utf8.h"

namespace zelvor::core {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
// Lengths of the fixed part of each record; name, extra field and comment follow it with lengths
// of their own.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
// Entries up to this size skip the ratio test, since small repetitive files may shrink greatly
// without harm. Above it the division is whole: 10485760 bytes from 100000 gives 104, refused with
// a maxRatio of 100, while from 104000 it gives 100 and passes.
constexpr std::uint64_t kRatioFloor = 64 * 1024;

// Little-endian, put together byte by byte, so neither alignment nor the machine's byte order
// matters. Nothing is checked here: the caller must know that at + 1 lies inside the bytes, or at
// + 3 for Read32.
std::uint32_t Read16(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8);
}

std::uint32_t Read32(std::string_view bytes, std::size_t at) {
    return Read16(bytes, at) | (Read16(bytes, at + 2) << 16);
}

// Takes the reason without its full stop. Because it never returns, the code after a failed check
// may rely on the check, as ListZip does when it dereferences the path.
[[noreturn]] void Refuse(const std::string& why) { throw Error("Архив не принят: " + why + "."); }

// Names without the UTF-8 flag are in the archiver's DOS code page. Archives made on Russian
// Windows use 866, whose letters are taken here; any other byte above 0x7F becomes "_" (the
// name is made web-safe on import anyway, and is only shown otherwise).
std::string DosNameToUtf8(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else if (b <= 0xAF) {
            // The letters are in two runs, split by bytes that are not letters: 0x80 to 0xAF give
            // U+0410 to U+043F, and 0xE0 to 0xEF go on from U+0440 to U+044F. So 0x8C becomes
            // U+041C.
            utf8::Append(out, 0x0410 + (b - 0x80));
        } else if (b >= 0xE0 && b <= 0xEF) {
            utf8::Append(out, 0x0440 + (b - 0xE0));
        } else if (b == 0xF0 || b == 0xF1) {
            utf8::Append(out, b == 0xF0 ? 0x0401 : 0x0451);
        } else {
            out += '_';
        }
    }
    return out;
}

// The name as a safe relative path ("/"-separated, "." parts and empty parts dropped), or
// nothing when it is absolute, climbs out or holds a character no file name may.
std::optional<std::string> SafePath(std::string name, bool& folder) {
    // Backslashes are turned first, so that the tests below see a single separator and "..\a.gif"
    // is caught like "../a.gif". The folder mark must be read before the parts are joined, as
    // joining drops the last "/".
    std::replace(name.begin(), name.end(), '\\', '/');
    folder = !name.empty() && name.back() == '/';
    if (name.empty() || name.front() == '/') return std::nullopt;
    if (name.size() >= 2 && name[1] == ':') return std::nullopt;  // a drive: "C:..."
    std::string path;
    std::size_t start = 0;
    // "<=" lets the empty part after a final "/" through, which is then dropped; start goes to
    // size + 1 after the last part and ends the loop. "a\.\b//c.gif" gives "a/b/c.gif". A ".." is
    // refused even where the path would stay inside, as in "a/../b".
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string_view part = std::string_view(name).substr(start, end - start);
        if (part == "..") return std::nullopt;
        for (const char c : part) {
            if (static_cast<unsigned char>(c) < 0x20 || c == ':') return std::nullopt;
        }
        if (!part.empty() && part != ".") {
            if (!path.empty()) path += '/';
            path += part;
        }
        start = end + 1;
    }
    // Names such as "." or "./" leave nothing and are refused too.
    if (path.empty()) return std::nullopt;
    return path;
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

std::vector<ZipEntry> ListZip(std::string_view archive, const ZipLimits& limits) {
    if (archive.size() > limits.maxArchiveBytes) {
        Refuse("он больше " + std::to_string(limits.maxArchiveBytes >> 20) + " МБ");
    }
    if (archive.size() < kEndSize) Refuse("это не архив ZIP");
    // The end record sits in the last 22 bytes plus a comment of up to 65535.
    std::size_t end = std::string_view::npos;
    const std::size_t lowest =
        archive.size() > kEndSize + 0xFFFF ? archive.size() - kEndSize - 0xFFFF : 0;
    // Searches backwards, so the signature nearest the end wins. The index starts one too high
    // because at-- compares first and then steps down: the first position read is size - 22, the
    // last is lowest itself, and with lowest at 0 the unsigned index still stops correctly.
    for (std::size_t at = archive.size() - kEndSize + 1; at-- > lowest;) {
        if (Read32(archive, at) == kEndSignature) {
            end = at;
            break;
        }
    }
    if (end == std::string_view::npos) Refuse("это не архив ZIP");
    const std::uint32_t disk = Read16(archive, end + 4);
    const std::uint32_t directoryDisk = Read16(archive, end + 6);
    const std::uint32_t count = Read16(archive, end + 10);
    const std::uint32_t directorySize = Read32(archive, end + 12);
    const std::uint32_t directoryOffset = Read32(archive, end + 16);
    if (disk != 0 || directoryDisk != 0) Refuse("архив разбит на части");
    // These filled-up values mean that the real numbers are in ZIP64 records, which are not read
    // here.
    if (count == 0xFFFF || directoryOffset == 0xFFFFFFFF || directorySize == 0xFFFFFFFF) {
        Refuse("архивы ZIP64 не поддерживаются");
    }
    if (count > limits.maxEntries) {
        Refuse("в нём больше " + std::to_string(limits.maxEntries) + " файлов");
    }
    // The directory must lie wholly before the end record. The sum is made in 64 bits: in 32,
    // offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 and pass.
    if (std::uint64_t{directoryOffset} + directorySize > end) Refuse("архив повреждён");

    std::vector<ZipEntry> entries;
    std::set<std::string> seen;
    std::uint64_t total = 0;
    std::size_t at = directoryOffset;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The fixed part is tested against end before its fields are read; the variable part gets
        // its own test once its lengths are known.
        if (at + kCentralSize > end || Read32(archive, at) != kCentralSignature) {
            Refuse("архив повреждён");
        }
        const std::uint32_t madeBy = Read16(archive, at + 4);
        const std::uint32_t flags = Read16(archive, at + 8);
        ZipEntry entry;
        entry.method = static_cast<std::uint16_t>(Read16(archive, at + 10));
        entry.crc = Read32(archive, at + 16);
        entry.compressedSize = Read32(archive, at + 20);
        entry.size = Read32(archive, at + 24);
        const std::size_t nameLength = Read16(archive, at + 28);
        const std::size_t extraLength = Read16(archive, at + 30);
        const std::size_t commentLength = Read16(archive, at + 32);
        const std::uint32_t external = Read32(archive, at + 38);
        entry.localHeaderOffset = Read32(archive, at + 42);
        const std::size_t next = at + kCentralSize + nameLength + extraLength + commentLength;
        if (next > end) Refuse("архив повреждён");
        const std::string_view rawName = archive.substr(at + kCentralSize, nameLength);
        // Moved on here, before the folder branch below, whose continue would otherwise read the
        // same record again.
        at = next;

        // An unflagged name that is valid UTF-8 already, plain ASCII included, is kept as it is;
        // only the others are converted from the DOS code page.
        const std::string name = (flags & 0x0800) || utf8::IsValid(rawName)
                                     ? std::string(rawName)
                                     : DosNameToUtf8(rawName);
        bool folder = false;
        const std::optional<std::string> path = SafePath(name, folder);
        if (!path) Refuse("путь " + Quoted(name) + " ведёт за пределы набора");
        entry.path = *path;
        entry.folder = folder;
        // Made on a Unix system, the upper half of the attributes is the file's mode: only
        // plain files and folders are taken, never a symbolic link, a device or a pipe.
        if ((madeBy >> 8) == 3) {
            const std::uint32_t type = (external >> 16) & 0170000;
            if (type == 0120000) Refuse(Quoted(name) + " — символическая ссылка");
            if (type == 0040000) entry.folder = true;
            // Type 0 means that the archiver recorded no file type; such an entry counts as a
            // plain file unless its name ends in a slash.
            if (type != 0 && type != 0100000 && type != 0040000) {
                Refuse(Quoted(name) + " — не обычный файл");
            }
        }
        // Folders carry no data to unpack: Read passes over them, and they do not count towards
        // the total or the duplicates.
        if (entry.folder) {
            entries.push_back(std::move(entry));
            continue;
        }
        if (flags & 0x0001) Refuse("файл " + Quoted(name) + " зашифрован");
        if (entry.method != 0 && entry.method != 8) {
            Refuse("файл " + Quoted(name) + " сжат неизвестным способом");
        }
        if (entry.size == 0xFFFFFFFF || entry.compressedSize == 0xFFFFFFFF) {
            Refuse("архивы ZIP64 не поддерживаются");
        }
        if (entry.method == 0 && entry.size != entry.compressedSize) Refuse("архив повреждён");
        // A few bytes that would inflate to very many: a zip bomb.
        if (entry.size > kRatioFloor &&
            entry.size / std::max<std::uint64_t>(entry.compressedSize, 1) > limits.maxRatio) {
            Refuse("файл " + Quoted(name) + " сжат подозрительно сильно");
        }
        // Cannot overflow: fewer than 65535 entries, each under 4 GiB, stay far below 64 bits.
        total += entry.size;
        if (total > limits.maxTotalBytes) {
            Refuse("распакованный, он занял бы больше " +
                   std::to_string(limits.maxTotalBytes >> 20) + " МБ");
        }
        // Compares the cleaned path, so "a/b.gif" and "a\b.gif" are the same file. Read finds
        // entries by this path and would never reach the second one.
        if (!seen.insert(entry.path).second) Refuse("файл " + Quoted(name) + " в нём дважды");
        entries.push_back(std::move(entry));
    }
    return entries;
}

ZipPack::ZipPack(std::string archive, std::string name, const ZipLimits& limits)
    : archive_(std::move(archive)), name_(std::move(name)), limits_(limits) {
    // Lists the member and not the parameter, which has been moved from by now.
    entries_ = ListZip(archive_, limits_);
    for (const ZipEntry& entry : entries_) {
        if (!entry.folder) files_.push_back(entry.path);
    }
}

const std::vector<std::string>& ZipPack::Files() const { return files_; }

std::string ZipPack::FallbackName() const {
    // Cuts the last extension only: "blue.v2.zip" gives "blue.v2". A name whose only dot comes
    // first, such as ".zip", is kept whole.
    const std::size_t dot = name_.rfind('.');
    return dot == std::string::npos || dot == 0 ? name_ : name_.substr(0, dot);
}

std::string ZipPack::Read(const std::string& file, std::size_t limit) {
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const ZipEntry& entry) {
        return !entry.folder && entry.path == file;
    });
    if (it == entries_.end()) throw Error("В архиве нет файла " + Quoted(file) + ".");
    const ZipEntry& entry = *it;
    const std::string damaged = "Файл " + Quoted(file) + " в архиве повреждён.";
    // Checked against the directory's size before memory is reserved for the output. The smaller
    // of the two limits is the one named in the message.
    if (entry.size > limit || entry.size > limits_.maxEntryBytes) {
        throw Error("Файл " + Quoted(file) + " больше " +
                    std::to_string(std::min<std::uint64_t>(limit, limits_.maxEntryBytes) >> 10) +
                    " КБ.");
    }
    const std::string_view bytes = archive_;
    const std::uint64_t local = entry.localHeaderOffset;
    if (local + kLocalSize > bytes.size() || Read32(bytes, local) != kLocalSignature) {
        throw Error(damaged);
    }
    // The lengths of name and extra field are taken from the local header, as its extra field may
    // differ in length from the directory's; using the directory's would start the data at the
    // wrong byte.
    const std::uint64_t data =
        local + kLocalSize + Read16(bytes, local + 26) + Read16(bytes, local + 28);
    if (data + entry.compressedSize > bytes.size()) throw Error(damaged);
    const std::string_view packed = bytes.substr(data, entry.compressedSize);

    std::string out;
    if (entry.method == 0) {
        out.assign(packed);
    } else {
        // Raw deflate, inflated into exactly the size the directory gives and never further,
        // whatever the data says.
        out.resize(static_cast<std::size_t>(entry.size));
        // A zeroed stream selects zlib's own allocator, and negative window bits mean deflate data
        // without a zlib header, which is how zip stores it.
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw Error(damaged);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
        stream.avail_in = static_cast<uInt>(packed.size());
        // Gives zlib a valid output address even for an empty file, and serves as the one byte
        // more that is tried below.
        char spare = 0;
        stream.next_out = reinterpret_cast<Bytef*>(out.empty() ? &spare : out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        int status = inflate(&stream, Z_FINISH);
        // Data that goes on past the size given is caught by trying for one byte more.
        if (status == Z_OK || status == Z_BUF_ERROR) {
            // With the output full, the end mark of the data may still be unread. The second call
            // can read it and finish; if it fills the spare byte instead, the data is longer than
            // promised and is refused.
            if (stream.avail_out == 0 && stream.total_out == out.size()) {
                stream.next_out = reinterpret_cast<Bytef*>(&spare);
                stream.avail_out = 1;
                status = inflate(&stream, Z_FINISH);
                if (stream.avail_out == 0) status = Z_DATA_ERROR;
            }
        }
        // Data that ends early fails here as well. The stream is freed before the throw, so a
        // damaged file leaks nothing.
        const bool whole = status == Z_STREAM_END && stream.total_out == entry.size;
        inflateEnd(&stream);
        if (!whole) throw Error(damaged);
    }
    // Covers stored files too, for which this is the only check of the content.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size())));
    if (crc != entry.crc) throw Error(damaged);
    return out;
}

}  // namespace zelvor::core

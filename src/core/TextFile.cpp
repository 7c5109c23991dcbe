#include "core/TextFile.h"

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <random>

namespace zelvor::core {

namespace {

// The streams report failure without a reason; the C library underneath leaves it in errno.
// Some failures (a short write at close, say) may not set it, hence the generic fallback.
std::error_code LastError() {
    const int code = errno;
    return code != 0 ? std::error_code(code, std::generic_category())
                     : std::make_error_code(std::errc::io_error);
}

// "<name>.tmp-XXXXXXXX" beside the target. A random suffix keeps two writers (or a stale temp
// file from a crash) apart.
std::filesystem::path TempPathFor(const std::filesystem::path& target) {
    thread_local std::mt19937 generator{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string suffix = ".tmp-";
    for (std::uint32_t bits = static_cast<std::uint32_t>(generator()), i = 0; i < 8; ++i) {
        suffix += kHex[bits & 0xF];
        bits >>= 4;
    }
    std::filesystem::path temp = target;
    temp += suffix;
    return temp;
}

bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes,
                  std::error_code& error) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
        error = LastError();
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    out.close();  // a full disk often shows only here
    if (out.fail()) {
        error = LastError();
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    std::error_code ignored;
    return ReadFileBytes(path, ignored);
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path,
                                         std::error_code& error) {
    error.clear();
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        error = LastError();
        return std::nullopt;
    }
    std::string bytes;
    char buffer[64 * 1024];
    // A directory opens fine on some systems and only fails here, on the first read.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        error = LastError();
        return std::nullopt;
    }
    return bytes;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ignored;
    return WriteFileAtomically(path, bytes, ignored);
}

// The temp file is closed but not synced to disk before the rename: the standard library has
// no portable fsync, and the rename alone already keeps a crash of the program from leaving
// half a file.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::error_code& error) {
    error.clear();
    // Never write over a file that happens to hold the chosen name. (The check and the open
    // are two steps, but with a random name a collision between them is not a real risk.)
    std::filesystem::path temp;
    for (int attempt = 0;; ++attempt) {
        temp = TempPathFor(path);
        const bool taken = std::filesystem::exists(temp, error);
        if (error) return false;
        if (!taken) break;
        if (attempt == 7) {
            error = std::make_error_code(std::errc::file_exists);
            return false;
        }
    }
    std::error_code ignored;
    if (!WriteNewFile(temp, bytes, error)) {
        std::filesystem::remove(temp, ignored);
        return false;
    }
    std::filesystem::rename(temp, path, error);
    if (error) {
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return true;
}

std::string PathToUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

}  // namespace zelvor::core

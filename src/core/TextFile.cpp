#include "core/TextFile.h"

#include <cerrno>
#include <fstream>

#include "core/FileWriter.h"

namespace zelvor::core {

namespace {

// The streams report failure without a reason; the C library underneath leaves it in errno.
// Some failures may not set it, hence the generic fallback.
std::error_code LastError() {
    const int code = errno;
    return code != 0 ? std::error_code(code, std::generic_category())
                     : std::make_error_code(std::errc::io_error);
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

bool WriteFileAtomically(FileWriter& writer, const std::filesystem::path& path,
                         std::string_view bytes) {
    std::error_code ignored;
    return WriteFileAtomically(writer, path, bytes, ignored);
}

bool WriteFileAtomically(FileWriter& writer, const std::filesystem::path& path,
                         std::string_view bytes, std::error_code& error) {
    error.clear();
    if (writer.Replace(path, bytes, error)) {
        error.clear();
        return true;
    }
    if (!error) error = std::make_error_code(std::errc::io_error);
    return false;
}

std::string PathToUtf8(const std::filesystem::path& path) {
    const std::u8string text = std::filesystem::path(path).make_preferred().u8string();
    return {text.begin(), text.end()};
}

}  // namespace zelvor::core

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
    // Looked at before opening: opening a pipe with no writer waits for one. A folder is left to
    // the open below, which fails at once with the system's own reason (the one every message
    // about a folder in the file's way has always given).
    std::error_code statusError;
    const std::filesystem::file_type type = std::filesystem::status(path, statusError).type();
    if (!statusError && type != std::filesystem::file_type::regular &&
        type != std::filesystem::file_type::not_found &&
        type != std::filesystem::file_type::directory) {
        error = std::make_error_code(std::errc::invalid_argument);
        return std::nullopt;
    }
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

bool IsThereButNotOrdinaryFile(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A link whose target is missing is no file at all; one that cannot be looked at is
    // something there all the same.
    if (status.type() == std::filesystem::file_type::not_found) return false;
    if (error) return error != std::errc::no_such_file_or_directory;
    return status.type() != std::filesystem::file_type::regular;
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

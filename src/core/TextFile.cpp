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

FileReplacer& InstalledReplacer() {
    static FileReplacer replacer;
    return replacer;
}

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempDigits = 8;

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

FileReplacer SetFileReplacer(FileReplacer replacer) {
    FileReplacer previous = std::move(InstalledReplacer());
    InstalledReplacer() = std::move(replacer);
    return previous;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ignored;
    return WriteFileAtomically(path, bytes, ignored);
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::error_code& error) {
    error.clear();
    if (const FileReplacer& replacer = InstalledReplacer()) {
        if (replacer(path, bytes, error)) return true;
        if (!error) error = std::make_error_code(std::errc::io_error);
        return false;
    }
    return ReplaceFilePlainly(path, bytes, error);
}

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    std::filesystem::path file = path;
    // A loop of links is left to the write itself, which then fails on it.
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, error))) break;
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) break;
        file = target.is_absolute() ? target : (file.parent_path() / target).lexically_normal();
    }
    return file;
}

std::filesystem::path TempPathFor(const std::filesystem::path& target) {
    // A random suffix keeps two writers (or a stale temp file from a crash) apart.
    thread_local std::mt19937 generator{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string suffix(kTempMark);
    for (std::uint32_t bits = static_cast<std::uint32_t>(generator()), i = 0; i < kTempDigits;
         ++i) {
        suffix += kHex[bits & 0xF];
        bits >>= 4;
    }
    std::filesystem::path temp = target;
    temp += suffix;
    return temp;
}

bool IsTempPathFor(const std::filesystem::path& target, const std::filesystem::path& candidate) {
    if (candidate.parent_path() != target.parent_path()) return false;
    const std::string name = PathToUtf8(candidate.filename());
    const std::string prefix = PathToUtf8(target.filename()) + std::string(kTempMark);
    if (name.size() != prefix.size() + kTempDigits || name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

void RemoveLeftoverTempFiles(const std::filesystem::path& target) {
    const std::filesystem::path file = FollowLinks(target);
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return;
    for (const auto& entry : entries) {
        // Only plain files: a link or a folder of that name is not one of ours.
        std::error_code ignored;
        if (!entry.is_regular_file(ignored) || entry.is_symlink(ignored)) continue;
        if (IsTempPathFor(file, file.parent_path() / entry.path().filename())) {
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

bool ReplaceFilePlainly(const std::filesystem::path& path, std::string_view bytes,
                        std::error_code& error) {
    error.clear();
    const std::filesystem::path target = FollowLinks(path);
    const std::filesystem::file_status old = std::filesystem::status(target, error);
    if (error && error != std::errc::no_such_file_or_directory) return false;
    error.clear();
    if (std::filesystem::is_directory(old)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return false;
    }
    // Never write over a file that happens to hold the chosen name. (The check and the open
    // are two steps, but with a random name a collision between them is not a real risk.)
    std::filesystem::path temp;
    for (int attempt = 0;; ++attempt) {
        temp = TempPathFor(target);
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
    if (std::filesystem::exists(old)) {
        std::filesystem::permissions(temp, old.permissions(), error);
        if (error) {
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::filesystem::rename(temp, target, error);
    if (error) {
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return true;
}

std::string PathToUtf8(const std::filesystem::path& path) {
    const std::u8string text = std::filesystem::path(path).make_preferred().u8string();
    return {text.begin(), text.end()};
}

}  // namespace zelvor::core

#pragma once
// A fresh, empty folder per test under the system's temp folder, removed afterwards, so that
// no test sees another's files or the user's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "core/TextFile.h"

namespace zelvor::core::testing {

class TempDir {
public:
    TempDir() {
        std::mt19937_64 random{std::random_device{}()};
        do {
            path_ = std::filesystem::temp_directory_path() /
                    ("zelvor-core-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Writes the bytes as they are, without the code under test: the fixture of a test.
inline void PutBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_FALSE(out.fail()) << file;
}

inline std::string BytesOf(const std::filesystem::path& file) {
    return ReadFileBytes(file).value_or("<missing>");
}

}  // namespace zelvor::core::testing

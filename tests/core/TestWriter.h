#pragma once
// The core's tests hand the code under test this writer instead of the platform's: it writes
// the file in place, keeps every replacement it was asked for, and fails on request.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/FileWriter.h"

namespace zelvor::core::testing {

class TestWriter final : public FileWriter {
public:
    bool Replace(const std::filesystem::path& path, std::string_view bytes,
                 std::error_code& error) override {
        written.emplace_back(bytes);
        if (failure) {
            error = failure;
            return false;
        }
        errno = 0;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (out.is_open()) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (out.fail()) {
            error = errno != 0 ? std::error_code(errno, std::generic_category())
                               : std::make_error_code(std::errc::io_error);
            return false;
        }
        return true;
    }

    std::vector<std::string> written;  // the bytes of every replacement asked for, in order
    std::error_code failure;           // when set, every replacement fails with it
};

}  // namespace zelvor::core::testing

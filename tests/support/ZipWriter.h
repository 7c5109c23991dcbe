#pragma once
// Zip archives made byte by byte for the tests and benchmarks, well-formed or hostile: any
// name, a Unix file type (a symbolic link), sizes and checksums that lie.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelvor::testing {

struct ZipItem {
    std::string name;
    std::string data;
    bool deflate = true;
    std::uint32_t unixMode = 0100644;  // 0120777: a symbolic link to `data`
    // What the archive says instead of the truth.
    std::optional<std::uint32_t> claimedSize;
    std::optional<std::uint32_t> claimedCrc;
    bool encrypted = false;
};

std::string MakeZip(const std::vector<ZipItem>& items);

}  // namespace zelvor::testing

#pragma once
// Whoever puts the program's files in place whole. The platform's writer makes the new
// contents durable before they replace the old; a test's writer can fail on purpose.
#include <filesystem>
#include <string_view>
#include <system_error>

namespace zelvor::core {

class FileWriter {
public:
    virtual ~FileWriter() = default;
    // Replaces the file at `path` with `bytes`, whole or not at all. False, with the reason in
    // `error`, when the old file is left as it was.
    virtual bool Replace(const std::filesystem::path& path, std::string_view bytes,
                         std::error_code& error) = 0;
};

}  // namespace zelvor::core

#pragma once
// The writer the fuzz targets that go through files hand the code under test.
#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/FileWriter.h"
#include "platform/DurableFile.h"

namespace zelvor::fuzz {

// The program's own whole-file replacement, without the flush to disk that would slow every
// run down: what the targets that write files hand the code under test.
inline core::FileWriter& Writer() {
    struct Unflushed final : core::FileWriter {
        bool Replace(const std::filesystem::path& path, std::string_view bytes,
                     std::error_code& error) override {
            platform::ReplaceOptions options = platform::kProgramFile;
            options.flushToDisk = false;
            return platform::ReplaceFileWhole(path, bytes, options, error);
        }
    };
    static Unflushed writer;
    return writer;
}

}  // namespace zelvor::fuzz

#pragma once
// What every benchmark run needs, Qt or not: the median of its runs, milliseconds, and a
// private folder that stands in for the user's home for the whole run.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace zelvor::bench {

// The middle of the runs (the upper one of an even count); 0 without any.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double Ms(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// A folder of its own under /tmp, removed when it goes (unless kept), with the home,
// configuration, cache, data, temporary and runtime folders of this process pointed into it
// (HOME, XDG_*, TEMP), so that no run reads or writes the user's own.
class ScratchHome {
public:
    // "/tmp/zelvor-<name>-XXXXXX", with the folders `extra` made beside the standard ones.
    // Nothing when the folder cannot be made.
    static std::optional<ScratchHome> Make(const std::string& name,
                                           std::initializer_list<const char*> extra = {}) {
        std::string pattern = "/tmp/zelvor-" + name + "-XXXXXX";
        if (!mkdtemp(pattern.data())) return std::nullopt;
        ScratchHome scratch{std::filesystem::path(pattern)};
        namespace fs = std::filesystem;
        const fs::path& root = scratch.path();
        for (const char* sub : {"home", "config", "cache", "data", "temp"}) {
            fs::create_directories(root / sub);
        }
        for (const char* sub : extra) fs::create_directories(root / sub);
        fs::create_directories(root / "runtime");
        fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
        setenv("TEMP", (root / "temp").c_str(), 1);
        return scratch;
    }

    ScratchHome(ScratchHome&& other) noexcept : path_(std::move(other.path_)), keep_(other.keep_) {
        other.path_.clear();
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;
    ScratchHome& operator=(ScratchHome&&) = delete;

    ~ScratchHome() {
        if (path_.empty()) return;
        if (keep_) {
            std::printf("kept: %s\n", path_.c_str());
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }
    // Left in place at the end, and named, to be looked at.
    void Keep() { keep_ = true; }

private:
    explicit ScratchHome(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
    bool keep_ = false;
};

}  // namespace zelvor::bench

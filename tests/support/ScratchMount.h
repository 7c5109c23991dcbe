#pragma once
// A small tmpfs mounted on a test's own folder: a disk that fills up after a few kilobytes, or
// one that is read-only, which even root cannot write to (unlike a folder without write
// permission). Mounting needs the right to do so; without it ok() is false and the test falls
// back to something else.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace zelvor::testing {

class ScratchMount {
public:
    ScratchMount(const std::string& folder, std::size_t bytes)
        : folder_(folder), options_("size=" + std::to_string(bytes) + ",mode=0755") {
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options_.c_str()) == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~ScratchMount() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool ok() const { return mounted_; }
    // Why it could not be mounted.
    const std::string& why() const { return why_; }

    // From now on nothing can be written there.
    bool makeReadOnly() {
        return mounted_ && ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                                   options_.c_str()) == 0;
    }

private:
    std::string folder_;
    std::string options_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace zelvor::testing

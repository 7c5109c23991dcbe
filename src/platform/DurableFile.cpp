/*
 * Hands the program's file writes to ReplaceFileWhole, and names, recognises and clears away the
 * temporary files such writes use. TempPathFor and IsTempPathFor share one name format through
 * kTempMark and kTempDigits, so a change to the form must reach both. The cleanup resolves links
 * first, because the temporary files stand beside the real file and not beside the link.
 */
#include "platform/DurableFile.h"

#include <cstdint>
#include <random>
#include <string>

#include "core/CategoryList.h"
#include "core/Settings.h"
#include "core/TextFile.h"

namespace zelvor::platform {

namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempDigits = 8;

class DurableFileWriter final : public core::FileWriter {
public:
    bool Replace(const std::filesystem::path& path, std::string_view bytes,
                 std::error_code& error) override {
        return ReplaceFileWhole(path, bytes, kProgramFile, error);
    }
};

}  // namespace

core::FileWriter& SystemFileWriter() {
    static DurableFileWriter writer;
    return writer;
}

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    std::filesystem::path file = path;
    // A loop of links is left to the write itself, which then fails on it.
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code error;
        // A missing file or a failed status query does not count as a link, so the path reached so
        // far is the answer.
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, error))) break;
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) break;
        // A relative target counts from the link's own folder: /home/u/a.txt leading to
        // ../data/b.txt gives /home/data/b.txt.
        file = target.is_absolute() ? target : (file.parent_path() / target).lexically_normal();
    }
    return file;
}

std::filesystem::path TempPathFor(const std::filesystem::path& target) {
    // From the system's source each time: in a folder others share, the next name must not be
    // guessable from the ones seen before.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string suffix(kTempMark);
    std::uint32_t bits = std::random_device{}();
    // Eight digits of four bits use up all 32 bits, lowest first: 0x1234abcd becomes "dcba4321".
    for (std::size_t i = 0; i < kTempDigits; ++i) {
        suffix += kHex[bits & 0xF];
        bits >>= 4;
    }
    std::filesystem::path temp = target;
    temp += suffix;
    return temp;
}

bool IsTempPathFor(const std::filesystem::path& target, const std::filesystem::path& candidate) {
    // Parents are compared as written, without asking the disk, so "./x" and "x" do not match.
    if (candidate.parent_path() != target.parent_path()) return false;
    const std::string name = core::PathToUtf8(candidate.filename());
    const std::string prefix = core::PathToUtf8(target.filename()) + std::string(kTempMark);
    // For "Zelvor.ini" the name must have 10 + 5 + 8 = 23 characters.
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
        // The name is joined to the file's own parent again, since entries listed through "."
        // would otherwise fail the parent comparison.
        if (IsTempPathFor(file, file.parent_path() / entry.path().filename())) {
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

void PrepareFileWrites(const std::filesystem::path& programDir) {
    for (const char* name : {core::kSettingsFileName, core::kCategoryFileName}) {
        RemoveLeftoverTempFiles(programDir / name);
    }
}

}  // namespace zelvor::platform

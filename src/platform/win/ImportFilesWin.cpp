#include <windows.h>

#include <chrono>
#include <thread>

#include "core/Error.h"
#include "core/TextFile.h"
#include "platform/ImportFiles.h"

namespace zelvor::platform {

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::error_code& error) {
    error.clear();
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD code = ::GetLastError();
    error = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS
                ? std::make_error_code(std::errc::file_exists)
                : std::error_code(static_cast<int>(code), std::system_category());
    return false;
}

void FlushFolder(const std::filesystem::path&) {}

struct ImportLock::State {
    HANDLE file = INVALID_HANDLE_VALUE;
};

ImportLock::ImportLock(const std::filesystem::path& file, int waitSeconds)
    : state_(std::make_unique<State>()) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    while (true) {
        // Opened without sharing: a second import cannot open it until the first closes it.
        state_->file = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (state_->file != INVALID_HANDLE_VALUE) return;
        const DWORD code = ::GetLastError();
        if (code != ERROR_SHARING_VIOLATION) {
            throw core::ErrorWithReason(
                "Не удалось создать файл \"" + core::PathToUtf8(file) + "\". ",
                std::error_code(static_cast<int>(code), std::system_category()));
        }
        if (std::chrono::steady_clock::now() >= until) {
            throw core::Error("Другой импорт в эту папку ещё не закончен.");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

ImportLock::~ImportLock() {
    if (state_->file != INVALID_HANDLE_VALUE) ::CloseHandle(state_->file);
}

}  // namespace zelvor::platform

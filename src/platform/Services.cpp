#include "platform/Services.h"

#include "core/FileWriter.h"
#include "core/TextFile.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/ColorDialog.h"
#include "platform/DesktopOpener.h"
#include "platform/HttpDownload.h"
#include "platform/Messages.h"
#include "platform/ModalWindow.h"

namespace zelvor::platform {

namespace {

class SteadyClock final : public Clock {
public:
    std::chrono::steady_clock::time_point now() override {
        return std::chrono::steady_clock::now();
    }
};

// Every whole-file write of the program's files, as the core writes them.
class WholeFileWrites final : public core::FileWriter {
public:
    bool Replace(const std::filesystem::path& path, std::string_view bytes,
                 std::error_code& error) override {
        return core::WriteFileAtomically(path, bytes, error);
    }
};

}  // namespace

Clock& SystemClock() {
    static SteadyClock clock;
    return clock;
}

Services SystemServices() {
    static WholeFileWrites files;
    return Services{SystemMessagePresenter(),
                    SystemClipboard(),
                    SystemDesktopOpener(),
                    SystemHttpClient(),
                    SystemColorDialogAnswerer(),
                    SystemModalRunner(),
                    files,
                    SystemClock()};
}

}  // namespace zelvor::platform

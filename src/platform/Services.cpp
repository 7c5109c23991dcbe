#include "platform/Services.h"

#include "core/FileWriter.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/ColorDialog.h"
#include "platform/DesktopOpener.h"
#include "platform/DurableFile.h"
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

core::FileWriter*& InstalledFileWriter() {
    static core::FileWriter* writer = nullptr;
    return writer;
}

}  // namespace

Clock& SystemClock() {
    static SteadyClock clock;
    return clock;
}

core::FileWriter* SetFileWriter(core::FileWriter* writer) {
    core::FileWriter* previous = InstalledFileWriter();
    InstalledFileWriter() = writer;
    return previous;
}

Services SystemServices() {
    core::FileWriter* installed = InstalledFileWriter();
    return Services{CurrentMessagePresenter(),
                    CurrentClipboardAccess(),
                    CurrentDesktopOpener(),
                    CurrentHttpClient(),
                    CurrentColorDialogAnswerer(),
                    CurrentModalRunner(),
                    installed ? *installed : SystemFileWriter(),
                    SystemClock()};
}

}  // namespace zelvor::platform

#include "platform/Services.h"

#include "core/FileWriter.h"
#include "platform/AddressProbe.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/ColorDialog.h"
#include "platform/DesktopOpener.h"
#include "platform/DurableFile.h"
#include "platform/FileChooser.h"
#include "platform/GlobalShortcut.h"
#include "platform/HttpDownload.h"
#include "platform/Messages.h"
#include "platform/ModalWindow.h"
#include "platform/PasteTarget.h"
#include "platform/TrayPresence.h"

namespace zelvor::platform {

namespace {

class SteadyClock final : public Clock {
public:
    std::chrono::steady_clock::time_point now() override {
        return std::chrono::steady_clock::now();
    }
};

}  // namespace

Clock& SystemClock() {
    static SteadyClock clock;
    return clock;
}

Services SystemServices() {
    return Services{SystemMessagePresenter(),    SystemClipboard(),
                    SystemDesktopOpener(),       SystemHttpClient(),
                    SystemColorDialogAnswerer(), SystemModalRunner(),
                    SystemFileWriter(),          SystemClock(),
                    SystemTrayPresence(),        SystemAddressProber(),
                    SystemGlobalShortcut(),      SystemPasteTarget(),
                    SystemFileChooser()};
}

}  // namespace zelvor::platform

/*
 * Gathers the system's own services into the one bundle that main() hands on. The small adapters
 * here hold no state: each passes its calls to a plain function of the platform, or to the
 * standard steady clock. An accessor keeps its adapter as a local static and returns a reference
 * to it, and SystemServices() sets those references beside the ones it gets from the other
 * accessors.
 */
#include "platform/Services.h"

#include "core/FileWriter.h"
#include "platform/AddressProbe.h"
#include "platform/Autostart.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/ColorDialog.h"
#include "platform/DesktopOpener.h"
#include "platform/DurableFile.h"
#include "platform/Environment.h"
#include "platform/FileAttributes.h"
#include "platform/FileChooser.h"
#include "platform/GlobalShortcut.h"
#include "platform/HttpDownload.h"
#include "platform/Messages.h"
#include "platform/ModalWindow.h"
#include "platform/PasteTarget.h"
#include "platform/PrivateFolder.h"
#include "platform/TrayPresence.h"
#include "platform/WindowServices.h"

namespace zelvor::platform {

namespace {

// Steady time never runs backwards, so an interval between two readings stays right when the user
// or the system sets the wall clock.
class SteadyClock final : public Clock {
public:
    std::chrono::steady_clock::time_point now() override {
        return std::chrono::steady_clock::now();
    }
};

// The services below have one implementation per system already, behind plain functions that
// the platform's own tests call; these hand those functions in as services.
class SessionAutostart final : public AutostartEntry {
public:
    bool isOn() override { return IsAutostartOn(); }
    std::optional<QString> set(bool on, const QString& executablePath) override {
        return SetAutostart(on, executablePath);
    }
};

// The empty string that means no folder can be had passes through unchanged, so users of the
// service must check for it too.
class UsersTempFolder final : public PrivateFolder {
public:
    QString temporary() override { return PrivateTempFolder(); }
};

class SystemAttributes final : public FileAttributes {
public:
    void hideSettingsFile(const QString& path) override { HideSettingsFile(path); }
};

class DisplayOpacity final : public WindowOpacity {
public:
    void setAlpha(QWidget* window, int alpha) override { SetWindowAlpha(window, alpha); }
};

class ProcessEnvironment final : public ProgramEnvironment {
public:
    QString siteBase() override { return SiteBase(); }
    QString executablePath() override { return ExecutablePath(); }
};

}  // namespace

// The adapter is made on the first call, once even if several threads call together, and every
// caller shares it. State added to an adapter would therefore be shared as well; the accessors
// below work the same way.
AutostartEntry& SystemAutostartEntry() {
    static SessionAutostart autostart;
    return autostart;
}

PrivateFolder& SystemPrivateFolder() {
    static UsersTempFolder folder;
    return folder;
}

FileAttributes& SystemFileAttributes() {
    static SystemAttributes attributes;
    return attributes;
}

WindowOpacity& SystemWindowOpacity() {
    static DisplayOpacity opacity;
    return opacity;
}

ProgramEnvironment& SystemProgramEnvironment() {
    static ProcessEnvironment environment;
    return environment;
}

Clock& SystemClock() {
    static SteadyClock clock;
    return clock;
}

// The bundle stores references, so `messages` must outlive it and every copy of it. The braces
// fill the fields by position: a new service takes the same place here as in the struct.
Services SystemServices(MessagePresenter& messages) {
    return Services{messages,
                    SystemClipboard(),
                    SystemDesktopOpener(messages),
                    SystemHttpClient(),
                    SystemColorDialogAnswerer(),
                    SystemModalRunner(),
                    SystemFileWriter(),
                    SystemClock(),
                    SystemTrayPresence(),
                    SystemAddressProber(),
                    SystemGlobalShortcut(),
                    SystemPasteTarget(),
                    SystemFileChooser(),
                    SystemAutostartEntry(),
                    SystemPrivateFolder(),
                    SystemFileAttributes(),
                    SystemWindowOpacity(),
                    SystemProgramEnvironment()};
}

}  // namespace zelvor::platform

#pragma once
// What both benchmarks of the window need: an answer to every message, so that no dialog
// waits for a user, and one pass of the event loop that also deletes what was let go.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

#include "SmilePanel.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "probes/SmilePanelProbe.h"

namespace zelvor::bench {

// Records every message and answers it with OK / Yes.
class RecordingPresenter : public platform::MessagePresenter {
public:
    bool present(QWidget*, const platform::MessageRequest& request) override {
        shown.push_back(request.text);
        return true;
    }
    QStringList shown;
};

// The window benchmarks' application: every message is recorded and answered. (A window that
// finds it must end only says so; the benchmark sees it in the messages.)
struct BenchApplication {
    explicit BenchApplication(char* name) : argv{name, nullptr}, application(argc, argv) {
        QApplication::setApplicationName(QStringLiteral("Zelvor"));
    }
    int argc = 1;
    char* argv[2];
    QApplication application;
    RecordingPresenter presenter;
    // The system's own services, but every message goes to `presenter`.
    const platform::Services services = [this] {
        const platform::Services system = platform::SystemServices(presenter);
        return platform::Services{presenter,         system.clipboard, system.opener,
                                  system.http,       system.colours,   system.modal,
                                  system.files,      system.clock,     system.tray,
                                  system.addresses,  system.shortcut,  system.paste,
                                  system.chooser,    system.autostart, system.privateFolder,
                                  system.attributes, system.opacity,   system.environment};
    }();
};

// The smiley panel of a main window `form`.
inline app::SmilePanel& PanelOf(QWidget& form) {
    return *form.findChild<app::SmilePanel*>(QStringLiteral("SmilePanel"));
}
// Whether every cell is in: a large category's come from the panel's reading thread.
inline bool PanelBuilt(QWidget& form) { return app::SmilePanelProbe::Built(PanelOf(form)); }
inline int SmileCount(QWidget& form) { return static_cast<int>(PanelOf(form).Sources().size()); }

inline void ProcessEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace zelvor::bench

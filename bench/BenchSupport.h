#pragma once
// What both benchmarks of the window need: an answer to every message, so that no dialog
// waits for a user, and one pass of the event loop that also deletes what was let go.
#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

#include "platform/Messages.h"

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

inline void ProcessEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace zelvor::bench

#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace zelvor::platform {

bool RunOnMainThreadAndWait(QPointer<QObject> context, const std::function<void()>& call) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return false;
    bool ran = false;
    const auto run = [&] {
        // Looked at on the main thread, where the context would be deleted.
        if (!context) return;
        call();
        ran = true;
    };
    if (QThread::currentThread() == application->thread()) {
        run();
    } else {
        // The application outlives every call; a call still queued when it goes is dropped,
        // and the wait ends with it.
        QMetaObject::invokeMethod(application, run, Qt::BlockingQueuedConnection);
    }
    return ran;
}

}  // namespace zelvor::platform

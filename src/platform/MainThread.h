#pragma once
// Work a worker thread hands to the main thread, where widgets and message boxes live.
#include <functional>

#include <QObject>
#include <QPointer>

namespace zelvor::platform {

// Runs `call` on the main thread and waits until it has returned. `context` is an object of
// the main thread: when it is gone by the time the call gets its turn, the call is dropped and
// false is returned. Called on the main thread it runs `call` at once. Thread-safe.
bool RunOnMainThreadAndWait(QPointer<QObject> context, const std::function<void()>& call);

}  // namespace zelvor::platform

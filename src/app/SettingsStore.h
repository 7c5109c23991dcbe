#pragma once
// The settings file "Zelvor.ini" in the program's folder, and the thread that the writes which
// need not hold up the window (the recent codes) run on, in the order they were handed over.
#include <functional>
#include <memory>

#include <QString>

#include "core/ProfileFile.h"

namespace zelvor::platform {
class SerialWorker;
}  // namespace zelvor::platform

namespace zelvor::app {

class SettingsStore {
public:
    // `programDir` ends with "/".
    explicit SettingsStore(const QString& programDir);
    // Runs the writes still handed over.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The file, once every write handed over has been done.
    core::ProfileFile File() const;
    // Where the file is.
    const QString& Path() const { return path_; }
    // Runs `write` on the writer's thread after every write handed over before it; it must not
    // throw. Ending the program at once still finishes it.
    void Post(std::function<void()> write);

private:
    QString path_;
    std::unique_ptr<platform::SerialWorker> writer_;
    int finaliser_ = 0;
};

}  // namespace zelvor::app

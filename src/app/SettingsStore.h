#pragma once
// The settings file "Zelvor.ini" in the program's folder, and the thread that the writes which
// need not hold up the window (the recent codes) run on, in the order they were handed over.
// What the start-up needs of the file, the settings and the recent codes, is read once, on that
// thread, from the moment the store is made: a large file is read while the window is built.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "core/FileWriter.h"
#include "core/ProfileFile.h"
#include "core/Settings.h"

namespace zelvor::platform {
class SerialWorker;
}  // namespace zelvor::platform

namespace zelvor::app {

class SettingsStore {
public:
    // `programDir` ends with "/"; the file is replaced whole through `files`.
    SettingsStore(const QString& programDir, core::FileWriter& files);
    // Runs the writes still handed over.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The file, once every write handed over has been done.
    core::ProfileFile File() const;
    // The settings and the recent codes (newest first) as the file held them when the store
    // was made; they wait for that read if it is still going.
    const core::Settings& StartupSettings() const;
    const std::vector<std::string>& StartupRecentCodes() const;
    // Where the file is.
    const QString& Path() const { return path_; }
    // Runs `write` on the writer's thread after every write handed over before it, as one
    // replacement of the file: every line it does not write stays. These writes are
    // conveniences (recent codes, favourites, a size): a file that cannot be written keeps
    // them for this run only, and nothing fails or says more because of it. Ending the program
    // at once still finishes them.
    void WriteLater(std::function<void(core::ProfileFile& file)> write);

private:
    QString path_;
    core::FileWriter& files_;
    std::unique_ptr<platform::SerialWorker> writer_;
    int finaliser_ = 0;
    // Written by the writer's thread before anything else runs there, read once it is idle.
    core::Settings startupSettings_;
    std::vector<std::string> startupRecentCodes_;
};

}  // namespace zelvor::app

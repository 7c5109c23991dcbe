/*
 * Keeps access to the settings file in one queue: the constructor posts the start-up read first,
 * and writes handed over later line up behind it. The two start-up getters and `File` wait for the
 * queue to empty before they return, so they can block their caller. `WriteLater` only posts.
 */
#include "SettingsStore.h"

#include <exception>

#include "core/RecentCodes.h"
#include "core/Settings.h"
#include "platform/EndProgram.h"
#include "platform/Paths.h"
#include "platform/ProgramFolder.h"
#include "platform/SerialWorker.h"

namespace zelvor::app {

SettingsStore::SettingsStore(const QString& programDir, core::FileWriter& files)
    : path_(platform::SettingsPath(programDir)),
      files_(files),
      writer_(std::make_unique<platform::SerialWorker>()) {
    finaliser_ = platform::AddEndFinaliser([writer = writer_.get()] { writer->waitIdle(); });
    writer_->post([this] {
        const core::ProfileSnapshot file =
            core::ProfileFile(files_, platform::ToFsPath(path_)).Snapshot();
        startupSettings_ = core::ReadSettings(file);
        startupRecentCodes_ = core::ReadRecentCodes(file);
    });
}

// The finaliser holds a bare pointer to the writer, so it is withdrawn here, before the members
// and the writer with them are destroyed.
SettingsStore::~SettingsStore() { platform::RemoveEndFinaliser(finaliser_); }

core::ProfileFile SettingsStore::File() const {
    writer_->waitIdle();
    return core::ProfileFile(files_, platform::ToFsPath(path_));
}

const core::Settings& SettingsStore::StartupSettings() const {
    writer_->waitIdle();
    return startupSettings_;
}

const std::vector<std::string>& SettingsStore::StartupRecentCodes() const {
    writer_->waitIdle();
    return startupRecentCodes_;
}

void SettingsStore::WriteLater(std::function<void(core::ProfileFile& file)> write) {
    writer_->post([this, write = std::move(write)] {
        core::ProfileFile file(files_, platform::ToFsPath(path_));
        try {
            // An exception thrown by `write` itself ends in the same handler as a failed
            // replacement, so the caller hears of neither.
            file.WriteTogether([&] { write(file); });
        } catch (const std::exception&) {
            // See WriteLater: kept for this run only.
        }
    });
}

}  // namespace zelvor::app

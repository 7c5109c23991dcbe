#include "SettingsStore.h"

#include "core/Settings.h"
#include "platform/EndProgram.h"
#include "platform/Paths.h"
#include "platform/SerialWorker.h"

namespace zelvor::app {

SettingsStore::SettingsStore(const QString& programDir)
    : path_(programDir + QString::fromLatin1(core::kSettingsFileName)),
      writer_(std::make_unique<platform::SerialWorker>()) {
    finaliser_ = platform::AddEndFinaliser([writer = writer_.get()] { writer->waitIdle(); });
}

SettingsStore::~SettingsStore() { platform::RemoveEndFinaliser(finaliser_); }

core::ProfileFile SettingsStore::File() const {
    writer_->waitIdle();
    return core::ProfileFile(platform::ToFsPath(path_));
}

void SettingsStore::Post(std::function<void()> write) { writer_->post(std::move(write)); }

}  // namespace zelvor::app

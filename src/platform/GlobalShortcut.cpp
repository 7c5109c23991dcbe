/*
 * Stores a shortcut's status and texts before announcing them, so that slots reading them on
 * statusChanged find the new outcome.
 */
#include "platform/GlobalShortcut.h"

namespace zelvor::platform {

void GlobalShortcut::SetStatus(Status status, const QString& detail, const QString& shownAs) {
    status_ = status;
    detail_ = detail;
    shownAs_ = shownAs;
    emit statusChanged();
}

void NoGlobalShortcut::Register(const QKeySequence& keys) {
    SetStatus(keys.isEmpty() ? Status::Off : Status::Unsupported);
}

}  // namespace zelvor::platform

#pragma once
// Every event handler runs inside this guard: an error ends that handler only and is shown
// in the standard error box. Ending the program is not an error and passes through.
#include <exception>
#include <utility>

#include <QString>

#include "platform/Messages.h"

namespace zelvor::platform {

// Returns false when the handler was ended by an error.
template <typename Handler>
bool RunGuarded(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception& error) {
        ShowStandardError(QString::fromStdString(error.what()));
    }
    return false;
}

// The same, with the error shown through `messages`.
template <typename Handler>
bool RunGuarded(MessagePresenter& messages, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception& error) {
        ShowStandardError(messages, QString::fromStdString(error.what()));
    }
    return false;
}

}  // namespace zelvor::platform

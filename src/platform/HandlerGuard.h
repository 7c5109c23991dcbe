#pragma once
// Every event handler runs inside this guard: an error ends that handler only and is shown
// in the standard error box. A handler that must end the program asks for the end and returns.
#include <exception>
#include <utility>

#include <QString>

#include "core/Error.h"
#include "platform/Messages.h"
#include "platform/SystemText.h"

namespace zelvor::platform {

// The text of an error as the user is shown it: the system's own words for its reason, when it
// carries one, in place of the library's.
inline QString ShownText(const std::exception& error) {
    if (const auto* reasoned = dynamic_cast<const core::ErrorWithReason*>(&error)) {
        return QString::fromStdString(reasoned->Text(ErrorText(reasoned->reason())));
    }
    return QString::fromStdString(error.what());
}

// Returns false when the handler was ended by an error, which is shown through `messages`.
template <typename Handler>
bool RunGuarded(MessagePresenter& messages, Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception& error) {
        ShowStandardError(messages, ShownText(error));
    }
    return false;
}

}  // namespace zelvor::platform

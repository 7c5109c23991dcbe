#pragma once
// Handlers that run inside the handler guard: an error ends that handler only and is shown
// through `messages` in the standard error box. The handler is a member function of `receiver`
// or any callable; it may take the arguments it is called with, or none.
#include <functional>
#include <type_traits>
#include <utility>

#include <QObject>

#include "platform/HandlerGuard.h"

namespace zelvor::ui {

// The handler as a callable, for callbacks that are not signals (a filter's press, a click).
template <typename Receiver, typename Handler>
auto Guarded(platform::MessagePresenter& messages, Receiver* receiver, Handler handler) {
    return [&messages, receiver, handler](auto&&... arguments) {
        platform::RunGuarded(messages, [&] {
            if constexpr (std::is_member_function_pointer_v<Handler>) {
                if constexpr (std::is_invocable_v<Handler, Receiver*, decltype(arguments)...>) {
                    std::invoke(handler, receiver, arguments...);
                } else {
                    std::invoke(handler, receiver);
                }
            } else if constexpr (std::is_invocable_v<Handler, decltype(arguments)...>) {
                std::invoke(handler, arguments...);
            } else {
                std::invoke(handler);
            }
        });
    };
}

// Connects a signal to the handler, run inside the guard.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection ConnectGuarded(platform::MessagePresenter& messages, Sender* sender,
                                       Signal signal, Receiver* receiver, Handler handler) {
    return QObject::connect(sender, signal, receiver, Guarded(messages, receiver, handler));
}

}  // namespace zelvor::ui

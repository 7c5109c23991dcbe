#pragma once
// The message that a change takes effect only when the program is started again: after an
// added category and after the animation switch.
#include <QString>

#include "platform/Messages.h"

class QWidget;

namespace zelvor::forms {

inline void ShowRestartNeeded(platform::MessagePresenter& messages, QWidget* parent) {
    platform::ShowPlain(
        messages, parent,
        QStringLiteral("Для вступления изменений в силу, необходимо перезапустить программу."));
}

}  // namespace zelvor::forms

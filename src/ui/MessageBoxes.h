#pragma once
// The message boxes themselves: the presenter main() hands the program, which shows every
// message request as a modal box over its parent window.
namespace zelvor::platform {
class MessagePresenter;
}  // namespace zelvor::platform

namespace zelvor::ui {

// Lives as long as the process; main thread only.
platform::MessagePresenter& MessageBoxes();

}  // namespace zelvor::ui

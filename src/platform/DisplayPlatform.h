#pragma once
// Which of Qt's display plug-ins the program runs on.
#include <string>
#include <vector>

namespace zelvor::platform {

// Arguments that choose the display plug-in, to add to the program's own before the
// application object is made; empty where the user or the system chooses. Where X11 is
// there (Xwayland on a Wayland session included) the program runs on it: placing the window,
// its transparency, moving it by its body and keeping the clipboard after the end all need
// what X11 offers. An argument, unlike the environment, is not inherited by the programs the
// user opens from this one.
std::vector<std::string> DisplayPlatformArguments(const std::vector<std::string>& arguments);

}  // namespace zelvor::platform

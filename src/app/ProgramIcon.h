#pragma once
// The program's icon, at every size it is drawn in, from the application's resources.
#include <QIcon>

namespace zelvor::app {

// Each size's picture is read when that size is first asked for: the tray needs one of them,
// and reading all eight at start-up (the largest 256 pixels square) would cost the first
// frame for pictures nothing draws then.
QIcon ProgramIcon();

}  // namespace zelvor::app

#pragma once

namespace zelvor::platform {

// Makes what the program put on the clipboard outlive the process when it ends at once.
void KeepClipboardAfterExit();

}  // namespace zelvor::platform

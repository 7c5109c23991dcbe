#include "platform/ClipboardExit.h"

#include <ole2.h>

namespace zelvor::platform {

// Qt offers the clipboard's text through OLE and renders it on demand; flushing puts the text
// itself on the clipboard, so it stays there after the process is gone.
void KeepClipboardAfterExit() { OleFlushClipboard(); }

// The system keeps the clipboard's content itself; no program is needed to serve it.
std::optional<int> ServeClipboardIfAsked(int&, char**) { return std::nullopt; }

}  // namespace zelvor::platform

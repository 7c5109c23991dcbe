#include "platform/ClipboardExit.h"

#include <ole2.h>

namespace zelvor::platform {

// Qt offers the clipboard's text through OLE and renders it on demand; flushing puts the text
// itself on the clipboard, so it stays there after the process is gone.
void KeepClipboardAfterExit() { OleFlushClipboard(); }

}  // namespace zelvor::platform

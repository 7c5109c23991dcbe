#pragma once
// Text on the system clipboard.
#include <memory>
#include <optional>

#include <QString>

class QMimeData;

namespace zelvor::platform {

class ClipboardAccess {
public:
    virtual ~ClipboardAccess() = default;
    // False when the clipboard cannot be opened.
    virtual bool setText(const QString& text) = 0;
    // Nothing when the clipboard cannot be read at this moment.
    virtual std::optional<QString> text() = 0;
    // Takes `data` over; false when the clipboard cannot be opened.
    virtual bool setMimeData(QMimeData* data) = 0;
    // A copy of everything the clipboard holds now, in every format it offers (text, a
    // picture, files, a program's own), for putting back later; null when it cannot be read.
    virtual std::unique_ptr<QMimeData> snapshot() = 0;
};

// The system's own clipboard.
ClipboardAccess& SystemClipboard();

// Throws core::Error("Cannot open clipboard") when the clipboard cannot be opened.
void SetClipboardText(ClipboardAccess& clipboard, const QString& text);
// Nothing when the clipboard cannot be read at this moment.
std::optional<QString> ClipboardText(ClipboardAccess& clipboard);
// Several formats at once (a picture, a file, text); takes `data` over. Throws as above.
void SetClipboardMimeData(ClipboardAccess& clipboard, QMimeData* data);

}  // namespace zelvor::platform

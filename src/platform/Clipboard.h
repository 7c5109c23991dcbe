#pragma once
// Text on the system clipboard.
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
};

// The system's own clipboard.
ClipboardAccess& SystemClipboard();

// Through the given clipboard; the same failures.
void SetClipboardText(ClipboardAccess& clipboard, const QString& text);
std::optional<QString> ClipboardText(ClipboardAccess& clipboard);
void SetClipboardMimeData(ClipboardAccess& clipboard, QMimeData* data);

// Replaces the clipboard access (nullptr restores the system clipboard); returns the previous.
ClipboardAccess* SetClipboardAccess(ClipboardAccess* access);
ClipboardAccess& CurrentClipboardAccess();

// Throws core::Error("Cannot open clipboard") when the clipboard cannot be opened.
void SetClipboardText(const QString& text);
std::optional<QString> ClipboardText();
// Several formats at once (a picture, a file, text); takes `data` over. Throws as above.
void SetClipboardMimeData(QMimeData* data);

}  // namespace zelvor::platform

#pragma once
// Text on the system clipboard.
#include <optional>

#include <QString>

namespace zelvor::platform {

class ClipboardAccess {
public:
    virtual ~ClipboardAccess() = default;
    // False when the clipboard cannot be opened.
    virtual bool setText(const QString& text) = 0;
    // Nothing when the clipboard cannot be read at this moment.
    virtual std::optional<QString> text() = 0;
};

// Replaces the clipboard access (nullptr restores the system clipboard); returns the previous.
ClipboardAccess* SetClipboardAccess(ClipboardAccess* access);

// Throws core::Error("Cannot open clipboard") when the clipboard cannot be opened.
void SetClipboardText(const QString& text);
std::optional<QString> ClipboardText();

}  // namespace zelvor::platform

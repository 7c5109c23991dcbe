/*
 * Clipboard calls go through one replaceable pointer, `g_access`, which starts at the Qt-backed
 * implementation and is never null. The setters turn a refused write into an exception, while
 * reading passes an empty optional on. The first text stored on the system clipboard also
 * registers the finaliser that keeps it on offer after the process ends.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/Error.h"
#include "platform/ClipboardExit.h"
#include "platform/EndProgram.h"

namespace zelvor::platform {
namespace {

class SystemClipboard : public ClipboardAccess {
public:
    bool setText(const QString& text) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard) return false;
        clipboard->setText(text, QClipboard::Clipboard);
        // Where another program holds the clipboard, setting it fails without a word; what is
        // there now tells.
        return clipboard->text(QClipboard::Clipboard) == text;
    }
    bool setMimeData(QMimeData* data) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard) {
            // This method owns `data` from the call on, so the failure path has to free it as
            // well.
            delete data;
            return false;
        }
        // Noted before the hand-over: the clipboard then owns `data` and may delete it.
        const QStringList formats = data->formats();
        clipboard->setMimeData(data, QClipboard::Clipboard);
        const QMimeData* now = clipboard->mimeData(QClipboard::Clipboard);
        // Compares the format names and their order, not the contents.
        return now && now->formats() == formats;
    }
    std::optional<QString> text() override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard) return std::nullopt;
        return clipboard->text(QClipboard::Clipboard);
    }
};

SystemClipboard g_system;
ClipboardAccess* g_access = &g_system;

}  // namespace

ClipboardAccess* SetClipboardAccess(ClipboardAccess* access) {
    ClipboardAccess* previous = g_access;
    g_access = access ? access : &g_system;
    return previous;
}

void SetClipboardText(const QString& text) {
    if (!g_access->setText(text)) throw core::Error("Cannot open clipboard");
    if (g_access != &g_system) return;  // a test's clipboard ends with the test
    // The static's initialiser runs once, so later copies add no second finaliser.
    static const bool kept = [] {
        AddEndFinaliser(KeepClipboardAfterExit);
        return true;
    }();
    (void)kept;
}

std::optional<QString> ClipboardText() { return g_access->text(); }

void SetClipboardMimeData(QMimeData* data) {
    if (!g_access->setMimeData(data)) throw core::Error("Cannot open clipboard");
}

}  // namespace zelvor::platform

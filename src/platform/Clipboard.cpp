#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/Error.h"
#include "platform/ClipboardExit.h"
#include "platform/EndProgram.h"

namespace zelvor::platform {
namespace {

constexpr qint64 kMaxSnapshotBytes = 64 * 1024 * 1024;

class SystemClipboardAccess : public ClipboardAccess {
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
            delete data;
            return false;
        }
        const QStringList formats = data->formats();
        clipboard->setMimeData(data, QClipboard::Clipboard);
        const QMimeData* now = clipboard->mimeData(QClipboard::Clipboard);
        return now && now->formats() == formats;
    }
    std::unique_ptr<QMimeData> snapshot() override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* now = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
        if (!now) return nullptr;
        auto copy = std::make_unique<QMimeData>();
        qint64 held = 0;
        for (const QString& format : now->formats()) {
            // Qt's own stand-in for a picture is made again from the picture's formats.
            if (format.startsWith(QLatin1String("application/x-qt-"))) continue;
            QByteArray bytes = now->data(format);
            // A content beyond what the program will hold for a moment is not kept whole:
            // the formats that fit are.
            if (held + bytes.size() > kMaxSnapshotBytes) continue;
            held += bytes.size();
            copy->setData(format, bytes);
        }
        return copy;
    }
    std::optional<QString> text() override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard) return std::nullopt;
        return clipboard->text(QClipboard::Clipboard);
    }
};

SystemClipboardAccess g_system;

}  // namespace

ClipboardAccess& SystemClipboard() { return g_system; }

void SetClipboardText(ClipboardAccess& clipboard, const QString& text) {
    if (!clipboard.setText(text)) throw core::Error("Cannot open clipboard");
    if (&clipboard != &g_system) return;  // a test's clipboard ends with the test
    static const bool kept = [] {
        AddEndFinaliser(KeepClipboardAfterExit);
        return true;
    }();
    (void)kept;
}

std::optional<QString> ClipboardText(ClipboardAccess& clipboard) { return clipboard.text(); }

void SetClipboardMimeData(ClipboardAccess& clipboard, QMimeData* data) {
    if (!clipboard.setMimeData(data)) throw core::Error("Cannot open clipboard");
}

}  // namespace zelvor::platform

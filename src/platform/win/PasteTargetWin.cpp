// The paste on Windows: the window that was in front before the panel opened is brought back
// and sent Ctrl+V (Shift+Insert to a console) through SendInput. The system silently drops
// keys sent to a window of a process with a higher integrity level than the program's (an
// elevated one), so such a target is told apart first and gets nothing typed.
#include <windows.h>

#include <QTimer>
#include <memory>

#include "platform/PasteTarget.h"

namespace zelvor::platform {
namespace {

// Windows' programs read the clipboard while they handle the keys; this is the time given.
constexpr int kReadMs = 400;

// The integrity level of a process's token (its mandatory label), or -1 when it cannot be read.
long IntegrityOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return -1;
    long level = -1;
    DWORD size = 0;
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    if (size > 0) {
        auto buffer = std::make_unique<unsigned char[]>(size);
        auto* label = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer.get());
        if (GetTokenInformation(token, TokenIntegrityLevel, label, size, &size)) {
            const DWORD count = *GetSidSubAuthorityCount(label->Label.Sid);
            if (count > 0)
                level = static_cast<long>(*GetSidSubAuthority(label->Label.Sid, count - 1));
        }
    }
    CloseHandle(token);
    return level;
}

// Whether the program may type into `window`: a process it cannot even look at, or one above
// its own integrity level, takes no keys from it.
bool MayTypeInto(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return false;
    const long theirs = IntegrityOf(process);
    CloseHandle(process);
    const long ours = IntegrityOf(GetCurrentProcess());
    return theirs >= 0 && ours >= 0 && theirs <= ours;
}

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (key == VK_INSERT) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return input;
}

class WinPasteTarget final : public PasteTarget {
public:
    void remember() override {
        window_ = GetForegroundWindow();
        class_.clear();
        if (!window_) return;
        wchar_t name[256] = {};
        const int length = GetClassNameW(window_, name, 256);
        class_ = QString::fromWCharArray(name, length > 0 ? length : 0);
    }

    QString targetClass() const override { return class_; }

    void giveFocusBack() override {
        if (window_ && IsWindow(window_)) SetForegroundWindow(window_);
    }

    void paste(const QStringList& terminalClasses) override {
        if (!window_ || !IsWindow(window_)) {
            Later(PasteResult::NoTarget);
            return;
        }
        if (!MayTypeInto(window_)) {
            giveFocusBack();
            Later(PasteResult::Refused);
            return;
        }
        // The program is in front while its panel is: it may hand the foreground back.
        SetForegroundWindow(window_);
        const bool console = IsTerminalClass(class_, terminalClasses);
        const WORD modifier = console ? VK_SHIFT : VK_CONTROL;
        const WORD key = console ? VK_INSERT : 'V';
        INPUT inputs[] = {Key(modifier, false), Key(key, false), Key(key, true),
                          Key(modifier, true)};
        const UINT sent = SendInput(4, inputs, sizeof(INPUT));
        if (sent != 4) {
            Later(PasteResult::Refused);
            return;
        }
        QTimer::singleShot(kReadMs, this, [this] { emit pasted(PasteResult::Pasted); });
    }

private:
    void Later(PasteResult result) {
        QMetaObject::invokeMethod(
            this, [this, result] { emit pasted(result); }, Qt::QueuedConnection);
    }

    HWND window_ = nullptr;
    QString class_;
};

}  // namespace

PasteTarget& SystemPasteTarget() {
    static WinPasteTarget target;
    return target;
}

}  // namespace zelvor::platform

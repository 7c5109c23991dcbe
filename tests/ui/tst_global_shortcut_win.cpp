// The Windows hot key itself (run under wine by the Windows check): registered for the whole
// system, so that another registration of the combination is refused while the program holds
// it; one that another thread holds first is Taken; a key press the system matches reaches
// the program as one activation.
#include <windows.h>

#include <QSignalSpy>
#include <QtTest>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "UiTestSupport.h"
#include "platform/GlobalShortcut.h"

using namespace zelvor::testing;
using zelvor::platform::GlobalShortcut;
using Status = GlobalShortcut::Status;

namespace {

constexpr UINT kControlAltZ = MOD_CONTROL | MOD_ALT | MOD_NOREPEAT;

// Whether a thread of its own could register Ctrl+Alt+Z now (and let it go at once), with the
// error when it could not.
DWORD TryElsewhere() {
    DWORD error = 0;
    std::thread([&] {
        if (RegisterHotKey(nullptr, 1, kControlAltZ, 'Z')) {
            UnregisterHotKey(nullptr, 1);
        } else {
            error = GetLastError();
        }
    }).join();
    return error;
}

// Another program's thread that holds Ctrl+Alt+Z until it is let go.
class HeldElsewhere {
public:
    HeldElsewhere()
        : thread_([this] {
              std::unique_lock lock(mutex_);
              held_ = RegisterHotKey(nullptr, 1, kControlAltZ, 'Z');
              answered_ = true;
              changed_.notify_all();
              changed_.wait(lock, [this] { return done_; });
              if (held_) UnregisterHotKey(nullptr, 1);
          }) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return answered_; });
    }
    ~HeldElsewhere() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    bool held() const { return held_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool answered_ = false;
    bool done_ = false;
    std::thread thread_;
};

void Press(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

}  // namespace

class GlobalShortcutWinTest : public QObject {
    Q_OBJECT
private slots:
    void theHotKeyIsTheSystemsAndATakenOneIsSaid() {
        GlobalShortcut& shortcut = zelvor::platform::SystemGlobalShortcut();
        shortcut.Register(QKeySequence("Ctrl+Alt+Z"));
        QCOMPARE(shortcut.status(), Status::Active);
        QCOMPARE(TryElsewhere(), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));

        // Let go, it is free for others; held by another first, it is Taken.
        shortcut.Register(QKeySequence());
        QCOMPARE(shortcut.status(), Status::Off);
        QCOMPARE(TryElsewhere(), DWORD(0));
        {
            HeldElsewhere other;
            QVERIFY(other.held());
            shortcut.Register(QKeySequence("Ctrl+Alt+Z"));
            QCOMPARE(shortcut.status(), Status::Taken);
        }
        // A key Windows has no virtual key for cannot be registered.
        shortcut.Register(QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_Eacute)));
        QCOMPARE(shortcut.status(), Status::Refused);
        shortcut.Register(QKeySequence());
    }

    void aPressTheSystemMatchesIsOneActivation() {
        GlobalShortcut& shortcut = zelvor::platform::SystemGlobalShortcut();
        shortcut.Register(QKeySequence("Ctrl+Alt+F9"));
        QCOMPARE(shortcut.status(), Status::Active);
        QSignalSpy activated(&shortcut, &GlobalShortcut::activated);
        Press(VK_CONTROL, true);
        Press(VK_MENU, true);
        // (A held key's repeat is not pressed here: MOD_NOREPEAT keeps it from Windows' hot key,
        // but wine 8 sends a WM_HOTKEY for every repeat all the same.)
        Press(VK_F9, true);
        Press(VK_F9, false);
        Press(VK_MENU, false);
        Press(VK_CONTROL, false);
        QTRY_COMPARE(activated.size(), 1);
        QTest::qWait(200);
        QCOMPARE(activated.size(), 1);
        shortcut.Register(QKeySequence());
    }
};

QTEST_MAIN(GlobalShortcutWinTest)
#include "tst_global_shortcut_win.moc"

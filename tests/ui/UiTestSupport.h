#pragma once
// What the window tests share: a portable program folder made from fixtures, the services the
// windows are handed as fakes that record and answer (messages, clipboard, opener, HTTP,
// colour dialog, modal windows, file writes, time), and the main window made on a folder with
// the result of its start-up.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <QMimeData>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "GifWriter.h"
#include "Unit1.h"
#include "core/Cp1251.h"
#include "core/FileWriter.h"
#include "platform/AddressProbe.h"
#include "platform/Autostart.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/ColorDialog.h"
#include "platform/DesktopOpener.h"
#include "platform/Environment.h"
#include "platform/FileAttributes.h"
#include "platform/FileChooser.h"
#include "platform/GlobalShortcut.h"
#include "platform/HttpDownload.h"
#include "platform/Messages.h"
#include "platform/ModalWindow.h"
#include "platform/PasteTarget.h"
#include "platform/PrivateFolder.h"
#include "platform/Services.h"
#include "platform/TrayPresence.h"
#include "platform/WindowServices.h"

namespace zelvor::testing {

// A temporary program folder. Nothing outside it (and the per-user folders the test sets
// up) is touched.
class ProgramFolder {
public:
    ProgramFolder();
    QString path() const;  // ends with "/"
    QString file(const QString& name) const { return path() + name; }

    // "spisok.txt" from UTF-8 lines, written in Windows-1251 with CR LF.
    void writeCategories(const std::vector<std::string>& lines);
    // A category line in the form the program writes, with its folder created under "im".
    static std::string CategoryLine(const std::string& name, const std::string& folder,
                                    const std::string& address);
    void makeFolder(const std::string& folder);
    // "spisok.txt" with one category, "Первая" in "first" (made) at
    // "http://127.0.0.1/im/first/".
    void writeOneCategory();
    // A GIF of the given size in im/<folder>/<name>.
    void addGif(const std::string& folder, const QString& name, int width = 32, int height = 32,
                int frames = 2);
    void addFile(const std::string& folder, const QString& name, const QByteArray& bytes);
    // Raw bytes of "Zelvor.ini" (in Windows-1251), written or read as they are.
    void writeSettings(const QByteArray& bytes);
    QByteArray settingsBytes() const;
    bool hasSettings() const;

private:
    QTemporaryDir dir_;
};

// Records every message and answers Yes/OK unless told otherwise.
class RecordingPresenter : public platform::MessagePresenter {
public:
    bool present(QWidget* parent, const platform::MessageRequest& request) override;

    std::vector<platform::MessageRequest> shown;
    // Answers to the next Yes/No questions, in order (true: Yes); once used up, `answerYes`.
    QList<bool> answers;
    bool answerYes = true;
    // While set, the system's own dialogs show the messages, as the user would see them, and
    // nothing is recorded.
    bool showReal = false;
    // Runs once a Yes/No question is recorded, while it is up, as what the user does meanwhile
    // would.
    std::function<void()> whileAsked;
    QStringList texts() const;
};

// Windows that the program shows modally open without a modal loop: each is recorded and shown,
// `act` (when set) runs on it, and then the program's call returns.
class ModalRecorder : public platform::ModalRunner {
public:
    void run(QWidget* window) override;

    std::function<void(QWidget*)> act;
    QList<QPointer<QWidget>> opened;
};

// Opens nothing: records each target and answers as told.
class RecordingOpener : public platform::DesktopOpener {
public:
    bool open(const QUrl& target) override;
    bool hasChmViewer() override { return viewer; }
    // The targets as they would have been sent, fully encoded.
    QStringList openedAddresses() const;

    std::vector<QUrl> opened;
    bool accepts = true;
    bool viewer = true;
};

// Answers every GET with the next of its answers (the last one again when they run out), from
// the event loop as the network does, unless the test holds the answers back: then each request
// waits until the test answers it or lets every one go. Main thread only.
class ScriptedSite : public platform::HttpClient {
public:
    class Request : public platform::HttpRequest {
    public:
        void answer(const platform::HttpAnswer& a) { emit finished(a); }
    };

    std::unique_ptr<platform::HttpRequest> get(const QString& address,
                                               const QString& agent) override;

    void hold();
    // Answers every request held back, in the order they came.
    void release();
    // Answers request `i` (in the order they came) now, with `a`.
    void answer(std::size_t i, const platform::HttpAnswer& a);
    std::size_t requestCount() const { return requests.size(); }

    std::vector<platform::HttpAnswer> answers{{platform::HttpAnswer::Outcome::Failed, {}}};
    std::vector<std::pair<QString, QString>> requests;  // address, agent
    // Every request made, while its maker holds it (a check that is let go lets it go too).
    std::vector<QPointer<Request>> pending;

private:
    void answerLater(Request* request);
    bool held_ = false;
    std::size_t served_ = 0;
};

// Answers the colour dialog in advance and remembers what it was opened with; with no answer
// given, the user answers in the real dialog.
class ColourAnswers : public platform::ColorDialogAnswerer {
public:
    platform::ColorDialogAnswer answer(QColorDialog& dialog) override;

    std::optional<platform::ColorDialogAnswer> next;
    std::vector<QColor> openedWith;
};

// Writes files as the program does, whole, keeps the bytes of every write it was asked for,
// and fails on purpose while `failure` is set. The program may write on a thread of its own: a
// test changes or reads the members only while no write is under way.
class TestFileWriter : public core::FileWriter {
public:
    bool Replace(const std::filesystem::path& path, std::string_view bytes,
                 std::error_code& error) override;

    std::optional<std::error_code> failure;
    // Runs before each write, on the thread that writes (a slow disk holds the write there).
    std::function<void()> beforeWrite;

    // The bytes of every write asked for, in order. The settings writer's thread writes too.
    QList<QByteArray> written() const;
    void forgetWritten();

private:
    mutable std::mutex mutex_;
    QList<QByteArray> written_;
};

// Time that passes only when the test says so.
class TestClock : public platform::Clock {
public:
    std::chrono::steady_clock::time_point now() override { return now_; }
    void advance(std::chrono::milliseconds by) { now_ += by; }

private:
    std::chrono::steady_clock::time_point now_ =
        std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
};

// What the system reports when a folder stands where a file is to be written.
QString FolderInTheWayReason();
// Whether this build's Qt may lack the JPEG and WebP plug-ins: the Windows Qt made here from
// qtbase alone reads neither. Elsewhere a missing plug-in is a fault the tests must see.
bool PictureFormatsMayBeMissing();

// While it lives no file can grow, whoever runs the test (root included): writes fail as on a
// full disk, while reads go on. Only where Possible() says so; a test that needs it skips
// itself elsewhere.
class FileWritesFail {
public:
    static bool Possible();
    FileWritesFail();
    ~FileWritesFail();
    FileWritesFail(const FileWritesFail&) = delete;
    FileWritesFail& operator=(const FileWritesFail&) = delete;

private:
    unsigned long long savedLimit_ = 0;
    void (*savedHandler_)(int) = nullptr;
};

// The variable that names the system's own temporary folder, the one used without "TEMP".
QByteArray SystemTempVariable();

// Where the program keeps its temporary files when its temporary folder is `temp`: where that
// folder is shared by every user, a folder of the user's own inside it.
QString ProgramTempFolderIn(const QString& temp);

// Whether `file` is a file that only its owner may read or write.
bool OnlyTheOwnerMayOpen(const QString& file);

// Named pipes and symbolic links that any user can make, where the system has them; a test
// that needs them leaves its cases out elsewhere.
bool SpecialFilesPossible();
void MakeNamedPipe(const QString& path);
void MakeSymbolicLink(const QByteArray& target, const QString& path);

class FakeClipboard : public platform::ClipboardAccess {
public:
    bool setText(const QString& text) override;
    std::optional<QString> text() override;
    // Keeps the data; `content` becomes its text (empty when it offers none).
    bool setMimeData(QMimeData* data) override;
    // The data last set, or the text as plain text.
    std::unique_ptr<QMimeData> snapshot() override;

    QString content;
    std::unique_ptr<QMimeData> data;  // the last data set through setMimeData
    bool refuse = false;
};

// A tray that comes and goes when the test says so.
class FakeTrayPresence : public platform::TrayPresence {
public:
    bool available() const override { return available_; }
    void setAvailable(bool available) {
        if (available == available_) return;
        available_ = available;
        emit changed(available);
    }

private:
    bool available_ = true;
};

// Answers the file dialog in advance, in order, and records what each dialog asked for; with
// no answer left the user "cancels".
class FileChoices : public platform::FileChooser {
public:
    QStringList choose(QWidget*, const platform::FileChoice& choice) override {
        asked.push_back(choice);
        return answers.isEmpty() ? QStringList() : answers.takeFirst();
    }
    QList<QStringList> answers;
    std::vector<platform::FileChoice> asked;
};

// A global shortcut that records what it was asked to register and answers as the test says;
// press() is the combination pressed.
class FakeGlobalShortcut : public platform::GlobalShortcut {
public:
    void Register(const QKeySequence& keys) override {
        registered.append(keys);
        SetStatus(keys.isEmpty() ? Status::Off : answer, answerDetail);
    }
    void press() { emit activated(); }

    QList<QKeySequence> registered;  // every Register, in order
    Status answer = Status::Active;  // what the next non-empty Register ends in
    QString answerDetail;
};

// The window the user was in, as a test plays it: it records what it was asked and answers a
// paste with `result` (at once, through the event loop, as the system's answers come).
class RecordingPasteTarget : public platform::PasteTarget {
public:
    void remember() override { ++remembered; }
    QString targetClass() const override { return windowClass; }
    void giveFocusBack() override { ++focusGivenBack; }
    void paste(const QStringList& terminalClasses) override;

    QString windowClass = QStringLiteral("gedit Gedit");
    platform::PasteResult result = platform::PasteResult::Pasted;
    int remembered = 0;
    int focusGivenBack = 0;
    // One entry per paste: the clipboard's text at that moment and whether it went as to a
    // terminal.
    struct Paste {
        QString clipboardText;
        bool asTerminal = false;
    };
    std::vector<Paste> pastes;
    // Whose text a paste reads.
    platform::ClipboardAccess* clipboard = nullptr;
    // Runs while the paste is under way (another program may take the clipboard).
    std::function<void()> duringPaste;
};

// The session's autostart entry as a test plays it: `on` is what the box is shown, each set is
// recorded and turns it; an entry that stays is answered with `kept`, a refusal with `refusal`
// (thrown as the system's own would be). With `sessionEntry` the sets are still recorded, but
// the entry is the system's own, in the test's private folders or registry tree.
class FakeAutostart : public platform::AutostartEntry {
public:
    bool isOn() override;
    std::optional<QString> set(bool on, const QString& executablePath) override;

    bool sessionEntry = false;
    bool on = false;
    std::optional<QString> kept;     // where an entry stays when turned off
    std::optional<QString> refusal;  // the error a set throws
    struct Set {
        bool on = false;
        QString executablePath;
    };
    std::vector<Set> sets;
};

// The user's private temporary folder: the system's own (in the test's temporary folder, which
// the environment moves), unless the test gives another answer.
class FakePrivateFolder : public platform::PrivateFolder {
public:
    QString temporary() override { return answer ? *answer : platform::PrivateTempFolder(); }
    std::optional<QString> answer;  // "" plays a system with no safe folder
};

// Records which files were to be hidden; hides nothing.
class RecordingAttributes : public platform::FileAttributes {
public:
    void hideSettingsFile(const QString& path) override { hidden.append(path); }
    QStringList hidden;
};

// Applies the opacity as the desktops that have it do, and records each value.
class RecordingOpacity : public platform::WindowOpacity {
public:
    void setAlpha(QWidget* window, int alpha) override {
        applied.push_back(alpha);
        window->setWindowOpacity(alpha / 255.0);
    }
    std::vector<int> applied;
};

// The site and the program's own command: the process's own (the site from "ZELVOR_SITE", the
// command from "ZELVOR_LAUNCHER" or the test's executable), unless the test gives another answer.
class FakeProgramEnvironment : public platform::ProgramEnvironment {
public:
    QString siteBase() override { return site ? *site : platform::SiteBase(); }
    QString executablePath() override { return program ? *program : platform::ExecutablePath(); }
    std::optional<QString> site;
    std::optional<QString> program;
};

// One test's services: fakes that record and answer, and the bundle made of them that the
// windows are handed (a TestServices converts to it).
class TestServices {
public:
    TestServices();
    ~TestServices();
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    operator const platform::Services&() const { return bundle_; }

    RecordingPresenter messages;
    FakeClipboard clipboard;
    RecordingOpener opener;
    ScriptedSite http;
    ColourAnswers colours;
    ModalRecorder modal;
    TestFileWriter files;
    TestClock clock;
    FakeTrayPresence tray;  // there unless the test takes it away
    // The network itself, with a short bound: the tests ask only servers of their own on
    // 127.0.0.1. Under the sanitizers on a machine running every test at once, an answer the
    // server gives at once has been seen to take over 3 s, so the bound leaves room for that.
    static constexpr int kTestProbeTimeoutMs = 6000;
    std::unique_ptr<platform::AddressProber> addresses =
        platform::MakeNetworkAddressProber(kTestProbeTimeoutMs);
    FakeGlobalShortcut shortcut;
    RecordingPasteTarget paste;
    FileChoices chooser;
    FakeAutostart autostart;
    FakePrivateFolder privateFolder;
    RecordingAttributes attributes;
    RecordingOpacity opacity;
    FakeProgramEnvironment environment;

private:
    const platform::Services bundle_;
};

// Per-test environment: per-user folders in a temporary place and a tray that is there unless
// the test takes it away.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    QString configFolder() const;

    TestServices services;
    RecordingPresenter& messages = services.messages;  // the presenter of `services`
    FakeTrayPresence& tray = services.tray;            // the tray of `services`

private:
    QTemporaryDir home_;
    std::shared_ptr<void> systemSettings_;
};

// While the returned object lives, what the program keeps in the system's own settings store
// goes to a place of the test's own: on Windows the registry's user and machine roots are, for
// this process, keys of a private tree (removed at the end). Null where such settings are files
// in the folders the environment variables already move.
std::shared_ptr<void> IsolateSystemSettings();

// The services the windows of a test are handed: those of the TestEnvironment that lives now
// (a window opened without one fails the test).
const platform::Services& ServicesInPlace();

// Waits, at most 20 s, until every cell of the window's category is in (a large one is read
// on a thread of its own); false if it never is.
bool WaitForSmilePanel(TForm1* window);
// Creates the main window on the folder and runs its start-up sequence; `started` (when
// given) receives its result, and the window is returned either way: after MustEnd the program
// would end now, so a test looks at it no further than the messages and files it left. Without
// `started`, a start-up that asks to end the program fails the test and returns no window.
std::unique_ptr<TForm1> OpenMainWindow(const ProgramFolder& folder,
                                       TForm1::StartResult* started = nullptr);

// Runs `action`; true when the window asked to end the program during it.
bool AsksToEnd(TForm1* window, const std::function<void()>& action);

// The main window shown on a folder that `fill` has set up, with the clipboard observed.
struct ShownMainWindow {
    explicit ShownMainWindow(const std::function<void(ProgramFolder&)>& fill) {
        fill(folder);
        window = OpenMainWindow(folder);
        if (window) window->show();
    }
    TestEnvironment env;
    FakeClipboard& clipboard = env.services.clipboard;
    ProgramFolder folder;
    std::unique_ptr<TForm1> window;
};

// Call from init(): every Qt warning fails the test, except what the offscreen platform says
// about its own limits (no opacity, no raise, no system tray).
void FailOnUnexpectedWarnings();

// A named child, failing the test with its name when it is missing.
template <typename T>
T* Child(QObject* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (!child)
        QTest::qFail(qPrintable(QStringLiteral("no control named ") + QLatin1String(name)),
                     __FILE__, __LINE__);
    return child;
}

}  // namespace zelvor::testing

// The program's entry: one copy per login session, started hidden in the tray when given
// any argument (autostart passes "/startup"). "--toggle" shows or hides the running copy; a
// plain second start shows a running copy that no tray holds; "--quit" ends the running copy;
// "--show" (the desktop's menu entry) shows the running copy's window; "--popup" opens the
// running copy's panel at the pointer (a first start with it starts hidden and opens it);
// "--import PATH" opens the running copy's import window for the pack (with "--address URL" the
// running copy imports it and the second start prints what it did); "--help" and "--version"
// print and end.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include "EndAtOnce.h"
#include "ImportCommand.h"
#include "Unit1.h"
#include "core/CommandLine.h"
#include "core/Error.h"
#include "core/Version.h"
#include "platform/ClipboardExit.h"
#include "platform/DisplayPlatform.h"
#include "platform/DurableFile.h"
#include "platform/EndProgram.h"
#include "platform/EndRequests.h"
#include "platform/Environment.h"
#include "platform/InstanceChannel.h"
#include "platform/Memory.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/SingleInstance.h"
#include "platform/Translations.h"
#include "ui/MessageBoxes.h"

namespace core = zelvor::core;
namespace platform = zelvor::platform;

namespace {

// A pack named on the command line, as the running copy (whose folder is another) finds it.
QString AbsolutePackPath(const std::string& path) {
    return QFileInfo(QString::fromLocal8Bit(path.c_str())).absoluteFilePath();
}

// "--import" handed to the copy that runs; what it did is printed, line by line.
int HandImportOver(const core::ImportArguments& import) {
    const QString path = AbsolutePackPath(import.path);
    if (!import.address) return platform::InstanceChannel::SendImport(path) ? 0 : 1;
    const auto answer = platform::InstanceChannel::SendImportAndWait(
        path, QString::fromLocal8Bit(import.address->c_str()));
    if (!answer) {
        std::fputs("Программа уже запущена, но не ответила на импорт.\n", stderr);
        return 1;
    }
    QString text = answer->report;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), answer->ok ? stdout : stderr);
    return answer->ok ? 0 : 1;
}

// "--help" and "--version": printed, with no display needed.
int PrintHelpOrVersion(core::LaunchMode mode, int argc, char* argv[]) {
    const std::string name =
        argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString()
                 : std::string("zelvor");
    const std::string text = mode == core::LaunchMode::PrintHelp
                                 ? core::UsageText(name)
                                 : "Zelvor " + std::string(core::kProgramVersion) + "\n";
    std::fputs(text.c_str(), stdout);
    return 0;
}

// The arguments of "--import"; a malformed one is printed and gives none.
std::optional<core::ImportArguments> ReadImportArguments(
    const std::vector<std::string>& arguments) {
    try {
        return core::ParseImportArguments(arguments);
    } catch (const core::Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return std::nullopt;
    }
}

// "--import PATH --address URL" needs no window: with no copy running the pack goes straight
// into the program folder, without a display; a running copy is handed it and answers what it
// did.
int ImportWithoutWindow(const core::ImportArguments& import, int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    platform::SingleInstanceGuard instance;
    if (!instance.acquire()) return HandImportOver(import);
    const auto programDir = platform::ToFsPath(platform::ExecutableFolder());
    platform::PrepareFileWrites(programDir);
    return zelvor::app::RunImportCommand(
        programDir, platform::ToFsPath(QString::fromLocal8Bit(import.path.c_str())),
        *import.address, stdout, stderr);
}

// The program's own arguments, then those that choose the display (Qt takes them out). Qt
// keeps the count and the pointers for the application's life, so this stays where it is made.
struct QtCommandLine {
    QtCommandLine(int argc, char* argv[], const std::vector<std::string>& programArguments)
        : arguments(argv, argv + argc) {
        for (std::string& added : platform::DisplayPlatformArguments(programArguments)) {
            arguments.push_back(std::move(added));
        }
        for (std::string& argument : arguments) pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        count = static_cast<int>(arguments.size());
    }
    QtCommandLine(const QtCommandLine&) = delete;
    QtCommandLine& operator=(const QtCommandLine&) = delete;

    std::vector<std::string> arguments;
    std::vector<char*> pointers;
    int count = 0;
};

// Another copy runs: a plain start ends with no window of its own, after telling the running
// copy, which shows itself when no tray could bring it back; "--toggle" asks it to show or
// hide itself, and the other commands are handed over as they are.
int HandOverToRunningCopy(core::LaunchMode mode,
                          const std::optional<core::ImportArguments>& import) {
    if (mode == core::LaunchMode::Toggle) return platform::InstanceChannel::SendToggle() ? 0 : 1;
    if (mode == core::LaunchMode::Quit) return platform::InstanceChannel::SendQuit() ? 0 : 1;
    if (mode == core::LaunchMode::Show) {
        return platform::InstanceChannel::SendShowWindow() ? 0 : 1;
    }
    if (mode == core::LaunchMode::Popup) return platform::InstanceChannel::SendPopup() ? 0 : 1;
    if (import) return HandImportOver(*import);
    platform::InstanceChannel::SendShow();
    return 0;
}

// The application's name, the toolkit's own texts in Russian, and a program that keeps
// running with no window: hidden to the tray, it has none.
void PrepareApplication() {
    platform::PrepareFileWrites(platform::ToFsPath(platform::ExecutableFolder()));
    QApplication::setApplicationName(QStringLiteral("Zelvor"));
    platform::InstallToolkitTranslation(platform::ExecutableFolder());
    QApplication::setQuitOnLastWindowClosed(false);
}

// What the running copy is asked by a second start and by the system, carried to the window.
// The channel listens before the window is built, which may take a while with many pictures:
// what comes meanwhile waits and is carried out once the window stands.
class WindowRequests {
public:
    explicit WindowRequests(bool popupAtStart) : popupWaiting_(popupAtStart) {}

    void Listen(platform::InstanceChannel& channel, platform::EndRequests& endRequests) {
        QObject::connect(&channel, &platform::InstanceChannel::toggleRequested, [this] {
            if (built_) {
                built_->ToggleFromCommand();
            } else {
                toggleWaiting_ = !toggleWaiting_;
            }
        });
        // "--popup" while the window is being built opens the panel once it stands, at the
        // pointer as it is then.
        QObject::connect(&channel, &platform::InstanceChannel::popupRequested, [this] {
            if (built_) {
                built_->OpenSmilePopup();
            } else {
                popupWaiting_ = true;
            }
        });
        // A plain second start arriving while the window is still being built finds it shown
        // (or about to be) once it stands, so nothing needs remembering for it.
        QObject::connect(&channel, &platform::InstanceChannel::showRequested, [this] {
            if (built_) built_->ShowFromSecondStart();
        });
        ListenForImports(channel);
        QObject::connect(&channel, &platform::InstanceChannel::quitRequested,
                         [this] { EndAsked(); });
        // "--show" while the window is still being built: it is shown once it stands, unless
        // the program was started hidden, so it is remembered.
        QObject::connect(&channel, &platform::InstanceChannel::showWindowRequested, [this] {
            if (built_) {
                built_->ShowFromCommand();
            } else {
                showWaiting_ = true;
            }
        });
        QObject::connect(&endRequests, &platform::EndRequests::endRequested,
                         [this] { EndAsked(); });
    }

    // The window stands: an end asked for meanwhile is carried out once the event loop runs.
    void WindowStands(TForm1& form) {
        built_ = &form;
        if (endWaiting_) QTimer::singleShot(0, &form, [&form] { form.EndRequested(); });
    }

    // The rest of what came while the window was being built, after it has been shown or
    // hidden.
    void CarryOutWaiting() {
        if (toggleWaiting_) built_->ToggleFromCommand();
        if (showWaiting_) built_->ShowFromCommand();
        if (popupWaiting_) built_->OpenSmilePopup();
        for (const auto& waiting : importsWaiting_) waiting();
        importsWaiting_.clear();
    }

private:
    // A pack handed over to open, or to import and answer what was done.
    void ListenForImports(platform::InstanceChannel& channel) {
        QObject::connect(&channel, &platform::InstanceChannel::importRequested,
                         [this](const QString& path) {
                             WhenBuilt([this, path] { built_->ImportPackClick(path); });
                         });
        QObject::connect(&channel, &platform::InstanceChannel::importAndAnswerRequested,
                         [this](const QString& path, const QString& address,
                                const platform::InstanceChannel::AnswerImport& answer) {
                             WhenBuilt([this, path, address, answer] {
                                 built_->ImportFromCommand(
                                     path, address, [answer](bool ok, const QString& report) {
                                         answer({ok, report});
                                     });
                             });
                         });
    }

    // A request to end ("--quit", or one of the system's) ends the program as "Закрыть" in
    // the tray menu does.
    void EndAsked() {
        if (built_) {
            built_->EndRequested();
            return;
        }
        endWaiting_ = true;
        // The building may be waiting in a message box, which would wait for a person: its
        // loop ends now, as if the box had been answered, and so does every loop the rest of
        // the building starts (Qt keeps them ended until the program's own loop runs), so the
        // start-up goes on as it would after the box and the request is carried out at once.
        QCoreApplication::exit(0);
    }

    // Packs handed over while the window is still being built wait for it.
    void WhenBuilt(std::function<void()> import) {
        if (built_) {
            import();
        } else {
            importsWaiting_.push_back(std::move(import));
        }
    }

    TForm1* built_ = nullptr;
    bool endWaiting_ = false;
    bool toggleWaiting_ = false;
    bool showWaiting_ = false;
    bool popupWaiting_;
    std::vector<std::function<void()>> importsWaiting_;
};

}  // namespace

int main(int argc, char* argv[]) {
    // A copy started only to keep the clipboard's text after the program ended.
    if (const auto served = platform::ServeClipboardIfAsked(argc, argv)) return *served;

    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const core::LaunchMode mode = core::ParseLaunchMode(arguments);
    // Printing needs no display, so it happens before the application object exists.
    if (mode == core::LaunchMode::PrintHelp || mode == core::LaunchMode::PrintVersion) {
        return PrintHelpOrVersion(mode, argc, argv);
    }
    std::optional<core::ImportArguments> import;
    if (mode == core::LaunchMode::Import) {
        import = ReadImportArguments(arguments);
        if (!import) return 2;
        if (import->address) return ImportWithoutWindow(*import, argc, argv);
    }

    QtCommandLine qtCommandLine(argc, argv, arguments);
    platform::ReturnLargeBlocksAtOnce();
    QApplication application(qtCommandLine.count, qtCommandLine.pointers.data());

    platform::SingleInstanceGuard instance;
    if (!instance.acquire()) return HandOverToRunningCopy(mode, import);
    // Nothing runs that "--quit" could end, and it starts nothing.
    if (mode == core::LaunchMode::Quit) return 1;
    PrepareApplication();

    WindowRequests requests(mode == core::LaunchMode::Popup);
    platform::InstanceChannel channel;
    platform::EndRequests endRequests;
    requests.Listen(channel, endRequests);
    channel.listen();

    TForm1 form(platform::ExecutableFolder(), platform::SystemServices(zelvor::ui::MessageBoxes()));
    // The window asks to end from inside a handler; the program ends once that handler has
    // returned and control is back here, at once and with nothing else run.
    zelvor::app::EndAtOnce end;
    QObject::connect(&form, &TForm1::programEndRequested, &end, &zelvor::app::EndAtOnce::request);
    // A missing or malformed category list or first folder: its message has been shown.
    if (form.Start() == TForm1::StartResult::MustEnd) platform::EndProgramNow();
    requests.WindowStands(form);

    if (mode == core::LaunchMode::Hidden || mode == core::LaunchMode::Popup) {
        form.StartHidden();
    } else {
        form.show();
    }
    requests.CarryOutWaiting();
    // "--import PATH" with no copy running: the program starts with the pack's import window.
    if (import && !import->address) form.ImportPackClick(AbsolutePackPath(import->path));
    // Asked before the loop runs (there is no loop to return from): ended here.
    if (end.requested()) platform::EndProgramNow();
    const int code = QApplication::exec();
    if (end.requested()) platform::EndProgramNow();
    return code;
}

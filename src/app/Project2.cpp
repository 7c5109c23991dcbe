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

}  // namespace

int main(int argc, char* argv[]) {
    // A copy started only to keep the clipboard's text after the program ended.
    if (const auto served = platform::ServeClipboardIfAsked(argc, argv)) return *served;

    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const core::LaunchMode mode = core::ParseLaunchMode(arguments);
    // Printing needs no display, so it happens before the application object exists.
    if (mode == core::LaunchMode::PrintHelp || mode == core::LaunchMode::PrintVersion) {
        const std::string name =
            argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString()
                     : std::string("zelvor");
        const std::string text = mode == core::LaunchMode::PrintHelp
                                     ? core::UsageText(name)
                                     : "Zelvor " + std::string(core::kProgramVersion) + "\n";
        std::fputs(text.c_str(), stdout);
        return 0;
    }

    std::optional<core::ImportArguments> import;
    if (mode == core::LaunchMode::Import) {
        try {
            import = core::ParseImportArguments(arguments);
        } catch (const core::Error& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 2;
        }
        // With an address the import needs no window: with no copy running it goes straight
        // into the program folder, without a display; a running copy is handed it and answers
        // what it did.
        if (import->address) {
            QCoreApplication application(argc, argv);
            platform::SingleInstanceGuard instance;
            if (!instance.acquire()) return HandImportOver(*import);
            const auto programDir = platform::ToFsPath(platform::ExecutableFolder());
            platform::PrepareFileWrites(programDir);
            return zelvor::app::RunImportCommand(
                programDir, platform::ToFsPath(QString::fromLocal8Bit(import->path.c_str())),
                *import->address, stdout, stderr);
        }
    }

    // The program's own arguments, then those that choose the display (Qt takes them out).
    std::vector<std::string> qtArguments(argv, argv + argc);
    for (std::string& added : platform::DisplayPlatformArguments(arguments)) {
        qtArguments.push_back(std::move(added));
    }
    std::vector<char*> qtArgv;
    for (std::string& argument : qtArguments) qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArguments.size());
    platform::ReturnLargeBlocksAtOnce();
    QApplication application(qtArgc, qtArgv.data());

    platform::SingleInstanceGuard instance;
    if (!instance.acquire()) {
        // Another copy runs: a plain start ends with no window of its own, after telling the
        // running copy, which shows itself when no tray could bring it back; "--toggle" asks
        // it to show or hide itself.
        if (mode == core::LaunchMode::Toggle) {
            return platform::InstanceChannel::SendToggle() ? 0 : 1;
        }
        if (mode == core::LaunchMode::Quit) return platform::InstanceChannel::SendQuit() ? 0 : 1;
        if (mode == core::LaunchMode::Show) {
            return platform::InstanceChannel::SendShowWindow() ? 0 : 1;
        }
        if (mode == core::LaunchMode::Popup) {
            return platform::InstanceChannel::SendPopup() ? 0 : 1;
        }
        if (import) return HandImportOver(*import);
        platform::InstanceChannel::SendShow();
        return 0;
    }
    // Nothing runs that "--quit" could end, and it starts nothing.
    if (mode == core::LaunchMode::Quit) return 1;
    platform::PrepareFileWrites(platform::ToFsPath(platform::ExecutableFolder()));

    QApplication::setApplicationName(QStringLiteral("Zelvor"));
    platform::InstallToolkitTranslation(platform::ExecutableFolder());
    // Hidden to the tray, the program has no window but keeps running.
    QApplication::setQuitOnLastWindowClosed(false);

    // A request to end ("--quit", or one of the system's) ends the program as "Закрыть" in the
    // tray menu does. One that comes while the window is being built is carried out as soon as
    // the event loop runs, when the window stands.
    TForm1* built = nullptr;
    bool endWaiting = false;
    const auto endAsked = [&] {
        if (built) {
            built->EndRequested();
            return;
        }
        endWaiting = true;
        // The building may be waiting in a message box, which would wait for a person: its
        // loop ends now, as if the box had been answered, and so does every loop the rest of
        // the building starts (Qt keeps them ended until the program's own loop runs), so the
        // start-up goes on as it would after the box and the request is carried out at once.
        QCoreApplication::exit(0);
    };

    // The channel listens before the window is built, which may take a while with many
    // pictures: a "--toggle" sent meanwhile is taken and carried out once the window stands.
    bool toggleWaiting = false;
    platform::InstanceChannel channel;
    QObject::connect(&channel, &platform::InstanceChannel::toggleRequested, [&] {
        if (built) {
            built->ToggleFromCommand();
        } else {
            toggleWaiting = !toggleWaiting;
        }
    });
    // "--popup" while the window is being built opens the panel once it stands, at the
    // pointer as it is then.
    bool popupWaiting = mode == core::LaunchMode::Popup;
    QObject::connect(&channel, &platform::InstanceChannel::popupRequested, [&] {
        if (built) {
            built->OpenSmilePopup();
        } else {
            popupWaiting = true;
        }
    });
    // A plain second start arriving while the window is still being built finds it shown
    // (or about to be) once it stands, so nothing needs remembering for it.
    QObject::connect(&channel, &platform::InstanceChannel::showRequested, [&] {
        if (built) built->ShowFromSecondStart();
    });
    // Packs handed over while the window is still being built wait for it.
    std::vector<std::function<void()>> importsWaiting;
    QObject::connect(&channel, &platform::InstanceChannel::importRequested,
                     [&](const QString& path) {
                         const auto open = [&built, path] { built->ImportPackClick(path); };
                         if (built) {
                             open();
                         } else {
                             importsWaiting.push_back(open);
                         }
                     });
    QObject::connect(&channel, &platform::InstanceChannel::importAndAnswerRequested,
                     [&](const QString& path, const QString& address,
                         const platform::InstanceChannel::AnswerImport& answer) {
                         const auto run = [&built, path, address, answer] {
                             built->ImportFromCommand(path, address,
                                                      [answer](bool ok, const QString& report) {
                                                          answer({ok, report});
                                                      });
                         };
                         if (built) {
                             run();
                         } else {
                             importsWaiting.push_back(run);
                         }
                     });
    QObject::connect(&channel, &platform::InstanceChannel::quitRequested, endAsked);
    // "--show" while the window is still being built: it is shown once it stands, unless the
    // program was started hidden, so it is remembered.
    bool showWaiting = false;
    QObject::connect(&channel, &platform::InstanceChannel::showWindowRequested, [&] {
        if (built) {
            built->ShowFromCommand();
        } else {
            showWaiting = true;
        }
    });
    channel.listen();

    platform::EndRequests endRequests;
    QObject::connect(&endRequests, &platform::EndRequests::endRequested, endAsked);

    TForm1 form(platform::ExecutableFolder(), platform::SystemServices());
    // The window asks to end from inside a handler; the program ends once that handler has
    // returned and control is back here, at once and with nothing else run.
    zelvor::app::EndAtOnce end;
    QObject::connect(&form, &TForm1::programEndRequested, &end, &zelvor::app::EndAtOnce::request);
    // A missing or malformed category list or first folder: its message has been shown.
    if (form.Start() == TForm1::StartResult::MustEnd) platform::EndProgramNow();
    built = &form;
    if (endWaiting) QTimer::singleShot(0, &form, [&form] { form.EndRequested(); });

    if (mode == core::LaunchMode::Hidden || mode == core::LaunchMode::Popup) {
        form.StartHidden();
    } else {
        form.show();
    }
    if (toggleWaiting) form.ToggleFromCommand();
    if (showWaiting) form.ShowFromCommand();
    if (popupWaiting) form.OpenSmilePopup();
    for (const auto& waiting : importsWaiting) waiting();
    importsWaiting.clear();
    // "--import PATH" with no copy running: the program starts with the pack's import window.
    if (import && !import->address) form.ImportPackClick(AbsolutePackPath(import->path));
    // Asked before the loop runs (there is no loop to return from): ended here.
    if (end.requested()) platform::EndProgramNow();
    const int code = QApplication::exec();
    if (end.requested()) platform::EndProgramNow();
    return code;
}

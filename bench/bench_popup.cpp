// The panel at the pointer against the toolkit's own floor, on a real X server (Xvfb with
// openbox), in one run:
//
//  1. Open → drawn: from the call that opens the panel (as the shortcut and "--popup" make it)
//     until its first paint is done, against a bare Qt window of the same kind and size shown
//     and painted, at 13 and at 20,000 pictures. The aim: within one frame (16 ms) of the bare
//     window. Beside it, how long after that the categories' smileys are in (they come once
//     the panel is drawn).
//  2. Enter → the code in the target: from the pick until the code has reached a real target
//     (xterm running `cat` into a file), against the same key trip with no panel (a letter
//     sent through XTest straight to the terminal), and the time the clipboard is held for
//     the target before it gets its content back.
//
// A benchmark, not a test: it prints the figures beside the aim and fails only when it cannot
// run. Usage: popup_bench [--runs N]
#include <stdlib.h>
#include <unistd.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "BenchSupport.h"
#include "ProgramProbe.h"
#include "SmilePopup.h"
#include "Smileys.h"
#include "Unit1.h"
#include "core/CategoryList.h"
#include "platform/DurableFile.h"
#include "platform/PasteTarget.h"
#include "platform/Paths.h"
#include "platform/posix/X11Selection.h"

namespace fs = std::filesystem;
namespace core = zelvor::core;
namespace platform = zelvor::platform;
namespace bench = zelvor::bench;
using bench::Median;
using bench::ProcessEvents;

namespace {

constexpr double kFrameMs = 16.0;

// Notes when a window's paint is done.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* window) : window_(window) { window->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint) painted = true;
        return false;
    }

private:
    QWidget* window_;
};

// From `open` until `window` has been painted and what it painted taken by the X server, in
// milliseconds. The toolkit paints a window and sends the picture in one pass; a round trip
// on the same connection then returns once the server has taken all of it. (Nothing else is
// let run meanwhile: what the panel does after its first paint is not part of it.)
double ShowToDrawnMs(QWidget* window, const std::function<void()>& open) {
    PaintWatch watch(window);
    QElapsedTimer timer;
    timer.start();
    open();
    while (!watch.painted && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (xcb_connection_t* connection = platform::X11Connection()) {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    return timer.nsecsElapsed() / 1e6;
}

fs::path MakeFolder(const fs::path& scratch, const std::string& name, int count) {
    const fs::path programDir = scratch / name;
    fs::create_directories(programDir / "im" / "s");
    bench::WriteSmileys(programDir / "im" / "s", count, 7);
    core::WriteCategoryList(platform::SystemFileWriter(), programDir / "spisok.txt",
                            {core::FormatCategoryLine({"Смайлы", "s", "http://127.0.0.1/im/s/"})});
    return programDir;
}

// A letter typed through XTest to whatever has the focus.
void TypeLetter(xcb_connection_t* connection, xcb_keycode_t code) {
    xcb_test_fake_input(connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                        0);
    xcb_test_fake_input(connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0,
                        0);
    xcb_flush(connection);
}

qint64 FileSize(const QString& path) { return QFileInfo(path).size(); }

}  // namespace

int main(int argc, char** argv) {
    int runs = 21;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--runs" && i + 1 < argc)
            runs = std::max(3, std::atoi(argv[++i]));
    }
    const std::optional<bench::ScratchHome> home = bench::ScratchHome::Make("popup-bench");
    if (!home) return 2;
    const fs::path& scratch = home->path();

    bench::VirtualDisplay display;
    if (!bench::UseVirtualDisplay(display)) {
        std::cerr << "popup_bench: Xvfb is missing or will not start\n";
        return 2;
    }
    std::cout << "Writing 20,000 pictures...\n" << std::flush;
    const fs::path small = MakeFolder(scratch, "small", 13);
    const fs::path large = MakeFolder(scratch, "large", 20000);

    bench::BenchApplication app(argv[0]);
    const char* header =
        "   pictures  runs  bare window ms  panel ms  panel - bare ms   aim <= 16 ms   "
        "first open ms  categories in ms\n";
    std::printf("1. Open -> drawn, on Xvfb %s%s (median of the runs)\n%s",
                display.display().toLocal8Bit().constData(),
                display.hasWindowManager() ? " with openbox" : "", header);
    struct Folder {
        fs::path dir;
        int count;
    };
    for (const Folder& folder : {Folder{small, 13}, Folder{large, 20000}}) {
        const QString dir = platform::FromFsPath(folder.dir) + QLatin1Char('/');
        platform::PrepareFileWrites(folder.dir);
        TForm1 form(dir, app.services);
        if (form.Start() == TForm1::StartResult::MustEnd) return 2;
        ProcessEvents();
        // The floor: a window of the same kind and size, shown and painted by the toolkit.
        QWidget bare(nullptr, Qt::Popup);
        bare.resize(440, 300);
        double firstOpen = 0;
        std::vector<double> floor, panel, filled;
        for (int run = 0; run <= runs; ++run) {
            floor.push_back(ShowToDrawnMs(&bare, [&] { bare.show(); }));
            bare.hide();
            ProcessEvents();
            auto* popup = form.findChild<zelvor::app::SmilePopup*>(QStringLiteral("SmilePopup"));
            QElapsedTimer sinceOpen;
            sinceOpen.start();
            double drawn = 0;
            if (popup) {
                drawn = ShowToDrawnMs(popup, [&] { form.OpenSmilePopup(); });
            } else {
                // The first opening makes the panel.
                PaintWatch* watch = nullptr;
                QElapsedTimer timer;
                timer.start();
                form.OpenSmilePopup();
                popup = form.findChild<zelvor::app::SmilePopup*>(QStringLiteral("SmilePopup"));
                if (!popup) return 2;
                watch = new PaintWatch(popup);
                while (!watch->painted && timer.elapsed() < 10000) {
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                }
                if (xcb_connection_t* connection = platform::X11Connection()) {
                    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection),
                                                        nullptr));
                }
                drawn = timer.nsecsElapsed() / 1e6;
                delete watch;
            }
            // The categories' smileys follow at once.
            while (!popup->CategoriesIn() && sinceOpen.elapsed() < 60000) {
                QCoreApplication::processEvents();
            }
            const double allIn = sinceOpen.nsecsElapsed() / 1e6;
            popup->hide();
            ProcessEvents();
            if (run == 0) {
                firstOpen = drawn;
                floor.pop_back();  // the first round warms both up
                continue;
            }
            panel.push_back(drawn);
            filled.push_back(allIn);
        }
        const double difference = Median(panel) - Median(floor);
        std::printf("   %8d  %4zu  %14.2f  %8.2f  %15.2f   %-12s   %13.2f  %16.2f\n", folder.count,
                    panel.size(), Median(floor), Median(panel), difference,
                    difference <= kFrameMs ? "met" : "MISSED", firstOpen, Median(filled));
    }

    // 2. Enter -> the code in the target.
    const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
    xcb_connection_t* connection = platform::X11Connection();
    if (xterm.isEmpty() || !connection) {
        std::printf("\n2. Enter -> the code in the target: not measured (no xterm)\n");
        return 0;
    }
    const QString typed = platform::FromFsPath(scratch / "typed.txt");
    QProcess terminal;
    terminal.start(xterm, {QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c"),
                           QStringLiteral("stty -icanon -echo; exec cat > '%1'").arg(typed)});
    QElapsedTimer wait;
    wait.start();
    while (!QFileInfo::exists(typed) && wait.elapsed() < 20000) QThread::msleep(10);
    QThread::msleep(500);  // mapped and focused by the window manager
    const QString dir = platform::FromFsPath(small) + QLatin1Char('/');
    TForm1 form(dir, app.services);
    if (form.Start() == TForm1::StartResult::MustEnd) return 2;
    ProcessEvents();
    // The key trip with no panel: the letter "a" (keycode of keysym 0x61) straight to it.
    xcb_keycode_t letter = 0;
    {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* mapping = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
        for (int code = 0; code < count && !letter; ++code) {
            if (syms[code * mapping->keysyms_per_keycode] == 0x61)
                letter = setup->min_keycode + code;
        }
        std::free(mapping);
    }
    std::vector<double> trip, arrive, held;
    for (int run = 0; run < runs; ++run) {
        qint64 before = FileSize(typed);
        QElapsedTimer timer;
        timer.start();
        TypeLetter(connection, letter);
        while (FileSize(typed) == before && timer.elapsed() < 5000)
            QCoreApplication::processEvents();
        trip.push_back(timer.nsecsElapsed() / 1e6);

        form.OpenSmilePopup();
        auto* popup = form.findChild<zelvor::app::SmilePopup*>(QStringLiteral("SmilePopup"));
        while (!popup->CategoriesIn()) QCoreApplication::processEvents();
        bool finished = false;
        const auto connectionToDone = QObject::connect(
            popup, &zelvor::app::SmilePopup::pasteFinished, [&] { finished = true; });
        before = FileSize(typed);
        timer.restart();
        popup->Pick(run % 13);
        while (FileSize(typed) == before && timer.elapsed() < 5000)
            QCoreApplication::processEvents();
        arrive.push_back(timer.nsecsElapsed() / 1e6);
        while (!finished && timer.elapsed() < 10000) QCoreApplication::processEvents();
        held.push_back(timer.nsecsElapsed() / 1e6);
        QObject::disconnect(connectionToDone);
    }
    terminal.kill();
    terminal.waitForFinished(3000);
    const double extra = Median(arrive) - Median(trip);
    std::printf("\n2. Enter -> the code in the target (xterm running cat; median of %d runs)\n",
                runs);
    std::printf("   a letter sent straight to it (floor)   %8.2f ms\n", Median(trip));
    std::printf(
        "   pick -> the code in the file            %8.2f ms   (%.2f ms over the floor; "
        "aim <= the paste delay 0 ms + 16 ms: %s)\n",
        Median(arrive), extra, extra <= kFrameMs ? "met" : "MISSED");
    std::printf(
        "   pick -> the clipboard given back        %8.2f ms   (the target asked, then "
        "100 ms of quiet)\n",
        Median(held));
    return 0;
}

// What one interaction costs the main thread with 20,000 pictures in a category, each figure
// beside the empty action measured in the same run: a key typed into a line edit that nothing
// listens to, with the events it causes processed. Measured:
//
//  - a search keystroke (Ctrl+F open, a broad text: every one of the 20,000 names matches);
//  - opening the search (Ctrl+F) with 20,013 smileys to look through;
//  - a copy click (the code on the clipboard, the status text, the recent codes written with
//    the program's durable writer, as a click on a smiley does);
//  - a category switch (from a small category to the one of 20,000 pictures, and back), and,
//    while the large one's cells come in from the panel's reading thread, the longest pass of
//    the event loop that takes them;
//  - the press and the release of a preview (Alt on a large picture) in the 20,000 pictures,
//    and the resident memory before the press and after the release;
//  - the first copy of a run whose Zelvor.ini is 100 MB (another window on a folder of its own).
//
// On a virtual X server (Xvfb with openbox, when installed) the window is a real X11 window,
// and a stall probe sends it _NET_WM_PING every millisecond from a thread of its own: the
// longest round trip while an action and what it leaves run is how long the event loop kept the
// window from answering. Without Xvfb the offscreen platform is used, with no probe.
//
// The window is the program's own; the pictures are generated into a temporary portable
// folder, and HOME, the XDG folders and TEMP point into it. A benchmark, not a test: it prints
// the figures beside the aim (one frame, 16 ms) and fails only when it cannot run.
//
// Usage: interaction_bench [--runs N] [--quick] [--offscreen]
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcut>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchRun.h"
#include "BenchSupport.h"
#include "ProgramProbe.h"
#include "Smileys.h"
#include "Unit1.h"
#include "X11Watch.h"
#include "core/CategoryList.h"
#include "platform/DurableFile.h"
#include "platform/Memory.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "widgets/GifAnimator.h"
#include "widgets/SmileCells.h"

namespace fs = std::filesystem;
namespace core = zelvor::core;
namespace platform = zelvor::platform;
namespace bench = zelvor::bench;

using zelvor::bench::Median;
using zelvor::bench::Ms;
using zelvor::bench::PingProbe;
using zelvor::bench::ProcessEvents;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 16.0;

// The action and everything it leaves for the event loop, in milliseconds.
double TimeMs(const std::function<void()>& action) {
    const auto start = Clock::now();
    action();
    ProcessEvents();
    return Ms(Clock::now() - start);
}

// The longest the window's event loop kept it from answering while `action` and what it left
// ran (the probe's pings), in milliseconds; -1 without a probe. The action's own time goes to
// `ms`.
double StallMs(PingProbe* probe, const std::function<void()>& action, double* ms = nullptr) {
    if (probe) probe->Mark();
    const double took = TimeMs(action);
    if (ms) *ms = took;
    if (!probe) return -1;
    const auto start = Clock::now();
    while (!probe->CaughtUp() && Clock::now() - start < std::chrono::seconds(30)) {
        ProcessEvents();
    }
    return probe->LongestSinceMark();
}

double ResidentMiB() {
    const auto memory = bench::ReadMemory(static_cast<long>(getpid()));
    return memory ? static_cast<double>(memory->rssKb) / 1024.0 : 0;
}

void Mouse(QWidget* target, QEvent::Type type, Qt::KeyboardModifiers modifiers) {
    const QPointF at(5, 5);
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
    QApplication::sendEvent(target, &event);
}

// Processes events for `ms` milliseconds: what a start-up leaves for later (its listings on
// the reading threads) comes in meanwhile.
void Settle(int ms) {
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(ms)) {
        ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A Zelvor.ini of about `mib` MiB: the settings, lines of another section of the same file,
// and the recent codes last.
void WriteLargeSettings(const fs::path& file, int mib) {
    std::string bytes = "[Nastroyki]\r\nanimaciya=0\r\nMaska=[img]*[/img]\r\n[Zametki]\r\n";
    const std::string line = "zametka=" + std::string(70, 'z') + "\r\n";
    bytes.reserve(static_cast<std::size_t>(mib) << 20);
    for (int i = 0; bytes.size() < (static_cast<std::size_t>(mib) << 20); ++i) {
        bytes += std::to_string(i);
        bytes += line;
    }
    bytes += "[Nedavnie]\r\n1=\"[img]http://127.0.0.1/im/s13/s0001.gif[/img]\"\r\n";
    std::ofstream(file, std::ios::binary) << bytes;
}

void TypeKey(QWidget* target, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    bool offscreen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(3, std::atoi(argv[++i]));
        } else if (arg == "--quick") {
            runs = 3;
        } else if (arg == "--offscreen") {
            offscreen = true;
        }
    }
    const std::optional<bench::ScratchHome> home = bench::ScratchHome::Make("interaction");
    if (!home) {
        std::cerr << "cannot make a temporary folder\n";
        return 2;
    }
    const fs::path& scratch = home->path();

    // A real X11 window where a virtual X server can be had.
    bench::VirtualDisplay display;
    const bool onX11 = !offscreen && bench::UseVirtualDisplay(display);
    if (!onX11) {
        unsetenv("WAYLAND_DISPLAY");
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    const fs::path programDir = scratch / "Zelvor";
    fs::create_directories(programDir / "im" / "s13");
    fs::create_directories(programDir / "im" / "s20000");
    std::cout << "Writing 20,000 pictures...\n" << std::flush;
    zelvor::bench::WriteSmileys(programDir / "im" / "s13", 13, 7);
    zelvor::bench::WriteSmileys(programDir / "im" / "s20000", 20000, 11);
    core::WriteCategoryList(
        platform::SystemFileWriter(), programDir / "spisok.txt",
        {core::FormatCategoryLine({"Смайлы 13", "s13", "http://127.0.0.1/im/s13/"}),
         core::FormatCategoryLine({"Смайлы 20000", "s20000", "http://127.0.0.1/im/s20000/"})});
    // The same small category beside a Zelvor.ini of 100 MB.
    const fs::path largeSettingsDir = scratch / "ZelvorLargeSettings";
    fs::create_directories(largeSettingsDir / "im");
    fs::copy(programDir / "im" / "s13", largeSettingsDir / "im" / "s13");
    core::WriteCategoryList(
        platform::SystemFileWriter(), largeSettingsDir / "spisok.txt",
        {core::FormatCategoryLine({"Смайлы 13", "s13", "http://127.0.0.1/im/s13/"})});
    WriteLargeSettings(largeSettingsDir / "Zelvor.ini", 100);

    // As the program: large freed blocks go back to the system at once.
    platform::ReturnLargeBlocksAtOnce();
    bench::BenchApplication app(argv[0]);
    bench::RecordingPresenter& presenter = app.presenter;
    const QString folder = platform::FromFsPath(programDir) + QLatin1Char('/');
    // The program's own start, as it cleans up after interrupted writes.
    platform::PrepareFileWrites(programDir);

    TForm1 form(folder, app.services);
    if (form.Start() == TForm1::StartResult::MustEnd) {
        std::cerr << "interaction_bench: the window would end the program\n";
        return 2;
    }
    form.show();
    ProcessEvents();
    std::unique_ptr<PingProbe> probe;
    if (onX11) {
        probe = std::make_unique<PingProbe>(display.display().toStdString(),
                                            static_cast<std::uint32_t>(form.winId()));
        if (!probe->ok()) probe.reset();
    }
    Settle(500);
    auto* categories = form.findChild<QComboBox*>(QStringLiteral("CB"));
    QLineEdit idle;  // the empty action's target: nothing listens to it
    idle.show();
    if (!categories || !presenter.shown.isEmpty()) {
        std::cerr << "the window did not open as expected\n";
        return 2;
    }

    struct Action {
        std::vector<double> ms, stall;
        void add(double took, double stalled) {
            ms.push_back(took);
            if (stalled >= 0) stall.push_back(stalled);
        }
    };
    std::vector<double> floor, largeAllIn;
    Action keystroke, openSearch, copy, toLarge, toSmall, largeSlices, press, release, firstCopy;
    double took = 0;
    // The search runs over every category; open it once, then type and take back a letter:
    // "s0" matches 9,999 names and "s" all 20,013.
    categories->setCurrentIndex(0);
    ProcessEvents();
    // Ctrl+F, as its shortcut delivers it (the offscreen window is never the active one).
    auto* find = form.findChild<QShortcut*>(QStringLiteral("SearchShortcut"));
    if (!find) {
        std::cerr << "no search shortcut\n";
        return 2;
    }
    for (int run = 0; run < runs; ++run) {
        const double stalled = StallMs(
            probe.get(), [&] { emit find->activated(); }, &took);
        openSearch.add(took, stalled);
        auto* search = form.findChild<QLineEdit*>(QStringLiteral("SearchEdit"));
        if (!search || !search->isVisible()) {
            std::cerr << "Ctrl+F did not open the search\n";
            return 2;
        }
        TypeKey(search, Qt::Key_Escape, QString());
        ProcessEvents();
    }
    emit find->activated();
    ProcessEvents();
    auto* search = form.findChild<QLineEdit*>(QStringLiteral("SearchEdit"));
    TypeKey(search, Qt::Key_S, QStringLiteral("s"));
    ProcessEvents();
    for (int run = 0; run < runs; ++run) {
        floor.push_back(TimeMs([&] { TypeKey(&idle, Qt::Key_A, QStringLiteral("a")); }));
        double stalled = StallMs(
            probe.get(), [&] { TypeKey(search, Qt::Key_0, QStringLiteral("0")); }, &took);
        keystroke.add(took, stalled);
        floor.push_back(TimeMs([&] { TypeKey(&idle, Qt::Key_Backspace, QString()); }));
        stalled = StallMs(
            probe.get(), [&] { TypeKey(search, Qt::Key_Backspace, QString()); }, &took);
        keystroke.add(took, stalled);
    }
    const int matches = bench::SmileCount(form);
    TypeKey(search, Qt::Key_Escape, QString());
    ProcessEvents();

    categories->setCurrentIndex(1);
    while (!bench::PanelBuilt(form)) ProcessEvents();
    for (int run = 0; run < runs; ++run) {
        const double stalled = StallMs(
            probe.get(), [&] { form.CopySmileCode(run % 50); }, &took);
        copy.add(took, stalled);
    }
    for (int run = 0; run < std::max(3, runs / 3); ++run) {
        double stalled = StallMs(
            probe.get(), [&] { categories->setCurrentIndex(0); }, &took);
        toSmall.add(took, stalled);
        const auto start = Clock::now();
        if (probe) probe->Mark();
        toLarge.ms.push_back(TimeMs([&] { categories->setCurrentIndex(1); }));
        // The cells come in runs from the panel's reading thread: every pass of the event loop
        // that takes some is a share of the switch, and the longest one is what a user could
        // feel.
        double longest = 0;
        while (!bench::PanelBuilt(form)) longest = std::max(longest, TimeMs([] {}));
        largeSlices.ms.push_back(longest);
        largeAllIn.push_back(Ms(Clock::now() - start));
        if (probe) {
            while (!probe->CaughtUp()) ProcessEvents();
            toLarge.stall.push_back(probe->LongestSinceMark());
        }
        if (bench::PanelOf(form).Cells()->count() != 20000) {
            std::cerr << "the large category holds " << bench::PanelOf(form).Cells()->count()
                      << " cells\n";
            return 2;
        }
    }

    // A preview in the 20,000 pictures: the first large picture in sight.
    zelvor::widgets::GifAnimator* large = nullptr;
    for (int i = 0; i < bench::PanelOf(form).Cells()->count() && !large; ++i) {
        zelvor::widgets::GifAnimator* cell = bench::PanelOf(form).Cells()->widget(i);
        if (!cell) break;
        if (cell->pictureWidth() > 51 || cell->pictureHeight() > 51) large = cell;
    }
    if (!large) {
        std::cerr << "no large picture in sight\n";
        return 2;
    }
    Settle(200);
    const double beforePreview = ResidentMiB();
    for (int run = 0; run < runs; ++run) {
        double stalled = StallMs(
            probe.get(), [&] { Mouse(large, QEvent::MouseButtonPress, Qt::AltModifier); }, &took);
        press.add(took, stalled);
        stalled = StallMs(
            probe.get(), [&] { Mouse(large, QEvent::MouseButtonRelease, Qt::AltModifier); }, &took);
        release.add(took, stalled);
    }
    Settle(200);
    const double afterPreview = ResidentMiB();

    // The first copy of a run beside a Zelvor.ini of 100 MB.
    double largeStart = 0;
    {
        const QString other = platform::FromFsPath(largeSettingsDir) + QLatin1Char('/');
        const auto start = Clock::now();
        TForm1 second(other, app.services);
        if (second.Start() == TForm1::StartResult::MustEnd) {
            std::cerr << "interaction_bench: the second window would end the program\n";
            return 2;
        }
        largeStart = Ms(Clock::now() - start);
        second.show();
        ProcessEvents();
        std::unique_ptr<PingProbe> secondProbe;
        if (onX11) {
            secondProbe = std::make_unique<PingProbe>(display.display().toStdString(),
                                                      static_cast<std::uint32_t>(second.winId()));
            if (!secondProbe->ok()) secondProbe.reset();
        }
        Settle(500);
        const double stalled = StallMs(
            secondProbe.get(), [&] { second.CopySmileCode(0); }, &took);
        firstCopy.add(took, stalled);
    }

    const double base = Median(floor);
    std::printf("Interactions at 20,000 pictures, main thread (%s; median of the runs)\n",
                onX11 ? "a real X11 window on Xvfb" : "offscreen");
    std::printf("   empty action (a key into an unconnected line edit): %.3f ms over %zu runs\n",
                base, floor.size());
    if (probe) {
        std::printf(
            "   stall: the longest _NET_WM_PING round trip (one a millisecond) while the "
            "action and what it left ran\n");
    }
    std::printf("\n   %-46s %5s %10s %8s %10s   aim <= %.0f ms\n", "action", "runs", "median ms",
                "ratio", "stall ms", kFrameMs);
    std::ostringstream json;
    json << "{";
    const auto row = [&](const char* name, const char* key, const Action& values) {
        const double median = Median(values.ms);
        const double stall = values.stall.empty() ? -1 : Median(values.stall);
        const double judged = std::max(median, stall);
        char stallText[32] = "-";
        if (stall >= 0) std::snprintf(stallText, sizeof stallText, "%.2f", stall);
        std::printf("   %-46s %5zu %10.2f %8.1f %10s   %s\n", name, values.ms.size(), median,
                    median / base, stallText, judged <= kFrameMs ? "met" : "MISSED");
        json << (json.tellp() > 1 ? ", " : "") << "\"" << key << "\": {\"ms\": " << median
             << ", \"stall_ms\": " << stall << "}";
    };
    row(("search keystroke (" + std::to_string(matches) + " / 9,999 matches)").c_str(),
        "search_keystroke", keystroke);
    row("opening the search (Ctrl+F), 20,013 smileys", "search_open", openSearch);
    row("copy click (clipboard, status, recent codes)", "copy", copy);
    row("category switch to 20,000 pictures", "switch_to_large", toLarge);
    row("  longest event-loop pass while its cells come", "switch_longest_pass", largeSlices);
    std::printf("   (all 20,000 cells in after %.0f ms, median; the window answers meanwhile)\n",
                Median(largeAllIn));
    row("category switch to 13 pictures", "switch_to_small", toSmall);
    row("preview press (Alt), 20,000 pictures", "preview_press", press);
    row("preview release, 20,000 pictures", "preview_release", release);
    row("first copy with a 100 MB Zelvor.ini", "first_copy_100mb", firstCopy);
    std::printf("   (that window's start with the 100 MB Zelvor.ini: %.0f ms)\n", largeStart);
    std::printf(
        "\n   VmRSS before the previews %.1f MiB, after them %.1f MiB: %+.1f MiB; aim "
        "within 2 MiB: %s\n",
        beforePreview, afterPreview, afterPreview - beforePreview,
        std::abs(afterPreview - beforePreview) <= 2.0 ? "met" : "MISSED");
    json << ", \"rss_preview_change_mib\": " << afterPreview - beforePreview << "}";
    std::printf("\nBENCH_JSON %s\n", json.str().c_str());
    if (!presenter.shown.isEmpty()) {
        std::cerr << "the window reported: " << presenter.shown.join(" | ").toStdString() << "\n";
        return 2;
    }
    return 0;
}

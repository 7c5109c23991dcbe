// What one interaction costs the main thread with 20,000 pictures in a category, each figure
// beside the empty action measured in the same run: a key typed into a line edit that nothing
// listens to, with the events it causes processed. Measured:
//
//  - a search keystroke (Ctrl+F open, a broad text: every one of the 20,000 names matches);
//  - a copy click (the code on the clipboard, the status text, the recent codes written with
//    the program's durable writer, as a click on a smiley does);
//  - a category switch (from a small category to the one of 20,000 pictures, and back), and,
//    while the large one's cells come in from the panel's reading thread, the longest pass of
//    the event loop that takes them.
//
// The window is the program's own on the offscreen platform; the pictures are generated into a
// temporary portable folder, and HOME, the XDG folders and TEMP point into it. A benchmark, not a
// test: it prints the figures beside the aim (one frame, 16 ms) and fails only when it cannot run.
//
// Usage: interaction_bench [--runs N]
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Smileys.h"
#include "Unit1.h"
#include "core/CategoryList.h"
#include "platform/DurableFile.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "widgets/SmileCells.h"

namespace fs = std::filesystem;
namespace core = zelvor::core;
namespace platform = zelvor::platform;
namespace bench = zelvor::bench;

using zelvor::bench::ProcessEvents;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 16.0;

// The action and everything it leaves for the event loop, in milliseconds.
double TimeMs(const std::function<void()>& action) {
    const auto start = Clock::now();
    action();
    ProcessEvents();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--runs" && i + 1 < argc)
            runs = std::max(3, std::atoi(argv[++i]));
    }
    char pattern[] = "/tmp/zelvor-interaction-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::cerr << "cannot make a temporary folder\n";
        return 2;
    }
    const fs::path scratch(pattern);
    struct Cleanup {
        fs::path folder;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } cleanup{scratch};
    for (const char* sub : {"home", "config", "cache", "data", "temp"}) {
        fs::create_directories(scratch / sub);
    }
    fs::create_directories(scratch / "runtime");
    fs::permissions(scratch / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", (scratch / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (scratch / "cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);
    setenv("TEMP", (scratch / "temp").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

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
    auto* categories = form.findChild<QComboBox*>(QStringLiteral("CB"));
    auto* search = form.findChild<QLineEdit*>(QStringLiteral("SearchEdit"));
    QLineEdit idle;  // the empty action's target: nothing listens to it
    idle.show();
    if (!categories || !search || !presenter.shown.isEmpty()) {
        std::cerr << "the window did not open as expected\n";
        return 2;
    }

    std::vector<double> floor, keystroke, copy, toLarge, toSmall, largeSlices, largeAllIn;
    // The search runs over every category; open it once, then type and take back a letter:
    // "s0" matches 9,999 names and "s" all 20,013.
    categories->setCurrentIndex(0);
    ProcessEvents();
    // Ctrl+F, as its shortcut delivers it (the offscreen window is never the active one).
    auto* find = form.findChild<QShortcut*>(QStringLiteral("SearchShortcut"));
    if (find) emit find->activated();
    ProcessEvents();
    if (!search->isVisible()) {
        std::cerr << "Ctrl+F did not open the search\n";
        return 2;
    }
    TypeKey(search, Qt::Key_S, QStringLiteral("s"));
    ProcessEvents();
    for (int run = 0; run < runs; ++run) {
        floor.push_back(TimeMs([&] { TypeKey(&idle, Qt::Key_A, QStringLiteral("a")); }));
        keystroke.push_back(TimeMs([&] { TypeKey(search, Qt::Key_0, QStringLiteral("0")); }));
        floor.push_back(TimeMs([&] { TypeKey(&idle, Qt::Key_Backspace, QString()); }));
        keystroke.push_back(TimeMs([&] { TypeKey(search, Qt::Key_Backspace, QString()); }));
    }
    const int matches = bench::SmileCount(form);
    TypeKey(search, Qt::Key_Escape, QString());
    ProcessEvents();

    categories->setCurrentIndex(1);
    while (!bench::PanelOf(form).Built()) ProcessEvents();
    for (int run = 0; run < runs; ++run) {
        copy.push_back(TimeMs([&] { form.CopySmileCode(run % 50); }));
    }
    for (int run = 0; run < std::max(3, runs / 3); ++run) {
        toSmall.push_back(TimeMs([&] { categories->setCurrentIndex(0); }));
        const auto start = Clock::now();
        toLarge.push_back(TimeMs([&] { categories->setCurrentIndex(1); }));
        // The cells come in runs from the panel's reading thread: every pass of the event loop
        // that takes some is a share of the switch, and the longest one is what a user could
        // feel.
        double longest = 0;
        while (!bench::PanelOf(form).Built()) longest = std::max(longest, TimeMs([] {}));
        largeSlices.push_back(longest);
        largeAllIn.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (bench::PanelOf(form).Cells()->count() != 20000) {
            std::cerr << "the large category holds " << bench::PanelOf(form).Cells()->count()
                      << " cells\n";
            return 2;
        }
    }

    const double base = Median(floor);
    std::printf("Interactions at 20,000 pictures, main thread (offscreen; median of the runs)\n");
    std::printf("   empty action (a key into an unconnected line edit): %.3f ms over %zu runs\n\n",
                base, floor.size());
    std::printf("   %-44s %6s %10s %8s   aim <= %.0f ms\n", "action", "runs", "median ms", "ratio",
                kFrameMs);
    const auto row = [&](const char* name, const std::vector<double>& values) {
        const double median = Median(values);
        std::printf("   %-44s %6zu %10.2f %8.1f   %s\n", name, values.size(), median, median / base,
                    median <= kFrameMs ? "met" : "MISSED");
    };
    row(("search keystroke (" + std::to_string(matches) + " / 9,999 matches)").c_str(), keystroke);
    row("copy click (clipboard, status, recent codes)", copy);
    row("category switch to 20,000 pictures", toLarge);
    row("  longest event-loop pass while its cells come", largeSlices);
    std::printf("   (all 20,000 cells in after %.0f ms, median; the window answers meanwhile)\n",
                Median(largeAllIn));
    row("category switch to 13 pictures", toSmall);
    if (!presenter.shown.isEmpty()) {
        std::cerr << "the window reported: " << presenter.shown.join(" | ").toStdString() << "\n";
        return 2;
    }
    return 0;
}

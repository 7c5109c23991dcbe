// What dropping 1,000 pictures onto the panel costs the window: the longest pass of its event
// loop from the drop until every picture is in the category's folder and in the box (the
// progress bar shown meanwhile), beside the floor of the same run: the panel's own build of the
// same 1,000 pictures (a category switch to a folder that holds them), whose longest pass is
// what the window already costs when such a category is shown.
//
// The window is the program's own on the offscreen platform; the pictures are generated into a
// temporary portable folder, and HOME, the XDG folders and TEMP point into it. A benchmark, not a
// test: it prints the figures beside the aim (one frame, 16 ms) and fails only when it cannot run.
//
// Usage: drop_bench [--runs N]
#include <stdlib.h>

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "BenchSupport.h"
#include "PictureAdder.h"
#include "Smileys.h"
#include "Unit1.h"
#include "core/CategoryList.h"
#include "platform/DurableFile.h"
#include "platform/Paths.h"
#include "widgets/ScrollBox.h"
#include "widgets/SmileCells.h"

namespace fs = std::filesystem;
namespace core = zelvor::core;
namespace platform = zelvor::platform;
namespace bench = zelvor::bench;

using zelvor::bench::Median;
using zelvor::bench::Ms;
using zelvor::bench::ProcessEvents;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 16.0;
constexpr int kPictures = 1000;

// The longest pass of the event loop, and the whole time, until `done` says so.
struct Passes {
    double longest = 0;
    double whole = 0;
};
// A run that does not end within a minute cannot be measured: the benchmark stops there.
Passes RunUntil(const std::function<void()>& start, const std::function<bool()>& done) {
    const auto begin = Clock::now();
    auto passStart = begin;
    start();
    ProcessEvents();
    Passes passes;
    passes.longest = Ms(Clock::now() - passStart);
    while (!done()) {
        if (Clock::now() - begin > std::chrono::minutes(1)) {
            std::cerr << "drop_bench: a run did not end within a minute\n";
            std::exit(2);
        }
        passStart = Clock::now();
        ProcessEvents();
        passes.longest = std::max(passes.longest, Ms(Clock::now() - passStart));
    }
    passes.whole = Ms(Clock::now() - begin);
    return passes;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--runs" && i + 1 < argc)
            runs = std::max(3, std::atoi(argv[++i]));
    }
    const std::optional<bench::ScratchHome> home = bench::ScratchHome::Make("drop", {"outside"});
    if (!home) {
        std::cerr << "cannot make a temporary folder\n";
        return 2;
    }
    const fs::path& scratch = home->path();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    const fs::path programDir = scratch / "Zelvor";
    for (const char* folder : {"s13", "s1000", "target"}) {
        fs::create_directories(programDir / "im" / folder);
    }
    bench::WriteSmileys(programDir / "im" / "s13", 13, 7);
    // The same pictures twice: in a category of their own and outside, to be dropped.
    bench::WriteSmileys(programDir / "im" / "s1000", kPictures, 11);
    const std::vector<fs::path> dropped = bench::WriteSmileys(scratch / "outside", kPictures, 11);
    core::WriteCategoryList(
        platform::SystemFileWriter(), programDir / "spisok.txt",
        {core::FormatCategoryLine({"Смайлы 13", "s13", "http://127.0.0.1/im/s13/"}),
         core::FormatCategoryLine({"Смайлы 1000", "s1000", "http://127.0.0.1/im/s1000/"}),
         core::FormatCategoryLine({"Свои", "target", "http://127.0.0.1/im/target/"})});

    bench::BenchApplication app(argv[0]);
    const QString folder = platform::FromFsPath(programDir) + QLatin1Char('/');
    platform::PrepareFileWrites(programDir);
    TForm1 form(folder, app.services);
    if (form.Start() == TForm1::StartResult::MustEnd) {
        std::cerr << "drop_bench: the window would end the program\n";
        return 2;
    }
    form.show();
    ProcessEvents();
    auto* categories = form.findChild<QComboBox*>(QStringLiteral("CB"));
    auto* adder = form.findChild<zelvor::app::PictureAdder*>(QStringLiteral("PictureAdder"));
    if (!categories || !adder || !app.presenter.shown.isEmpty()) {
        std::cerr << "the window did not open as expected\n";
        return 2;
    }
    QList<QUrl> urls;
    for (const fs::path& path : dropped) urls << QUrl::fromLocalFile(platform::FromFsPath(path));
    const auto cellCount = [&] {
        const auto* cells = bench::PanelOf(form).Cells();
        return cells ? cells->count() : 0;
    };
    const auto choose = [&](int index) {
        return RunUntil([&] { categories->setCurrentIndex(index); },
                        [&] { return bench::PanelBuilt(form); });
    };

    std::vector<double> buildLongest, buildWhole, dropLongest, dropWhole;
    for (int run = 0; run < runs; ++run) {
        choose(0);
        const Passes build = choose(1);
        if (cellCount() != kPictures) {
            std::cerr << "the category of 1,000 holds " << cellCount() << " cells\n";
            return 2;
        }
        buildLongest.push_back(build.longest);
        buildWhole.push_back(build.whole);

        // An empty category of the user's own, and the 1,000 dropped onto it.
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(programDir / "im" / "target")) {
            fs::remove(entry.path(), ignored);
        }
        choose(2);
        const Passes drop = RunUntil(
            [&] {
                // As a file manager's drag arrives: it enters, then drops.
                QMimeData data;
                data.setUrls(urls);
                QWidget* target = bench::PanelOf(form).Box()->viewport();
                QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                                      Qt::NoModifier);
                QApplication::sendEvent(target, &enter);
                QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                                Qt::NoModifier);
                QApplication::sendEvent(target, &drop);
            },
            [&] { return !adder->Busy() && bench::PanelBuilt(form) && cellCount() == kPictures; });
        dropLongest.push_back(drop.longest);
        dropWhole.push_back(drop.whole);
        if (!app.presenter.shown.isEmpty()) {
            std::cerr << "the window reported: " << app.presenter.shown.join(" | ").toStdString()
                      << "\n";
            return 2;
        }
    }

    const double floor = Median(buildLongest);
    std::printf("Dropping %d pictures onto the panel, main thread (offscreen; median of %d runs)\n",
                kPictures, runs);
    std::printf(
        "   floor: the panel's own build of the same pictures (a switch to their "
        "category)\n\n");
    std::printf("   %-46s %14s %10s %8s   aim <= %.0f ms\n", "", "longest pass ms", "all in ms",
                "ratio", kFrameMs);
    std::printf("   %-46s %14.2f %10.0f %8s   %s\n", "floor: building the 1,000 in the panel",
                floor, Median(buildWhole), "1.0", floor <= kFrameMs ? "met" : "MISSED");
    const double longest = Median(dropLongest);
    std::printf("   %-46s %14.2f %10.0f %8.2f   %s\n", "dropping the 1,000 (copy, check, build)",
                longest, Median(dropWhole), longest / floor,
                longest <= kFrameMs ? "met" : "MISSED");
    std::printf("   (worst run: dropping %.2f ms, building %.2f ms)\n",
                *std::max_element(dropLongest.begin(), dropLongest.end()),
                *std::max_element(buildLongest.begin(), buildLongest.end()));
    return 0;
}

// What the smiley panel costs, each figure beside a floor measured in the same run:
//
//  1. building the panel for categories of 13, 300 and 1,000 pictures, against reading and
//     decoding the same files' first frames in a plain loop (the same GIF reader);
//  2. the running program's start-up (until its window is up) and resident memory with 1,000
//     pictures, against the same program showing a category of one picture;
//  3. its processor time over 10 s of idle animation with 1,000 pictures, against 13 pictures
//     (all in sight) and 21 (as many as fit in sight), within the spread of repeated runs;
//  4. a folder of 20,000 pictures: the window must come up in bounded time, memory in line.
//
// The pictures are generated here (see Smileys.h) into a temporary portable folder. Nothing of
// the user's home is touched: HOME, the XDG folders and TEMP point into that folder. This is a
// benchmark, not a test: it reports figures beside their aims and fails only when it cannot run.
//
// Usage: smile_panel_bench [--program PATH] [--json FILE] [--screenshot FILE] [--keep]
//                          [--no-program] [--no-build] [--no-scale] [--quick] [--rounds N]
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QImageReader>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "ProgramProbe.h"
#include "Smileys.h"
#include "Unit1.h"
#include "core/CategoryList.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "widgets/GifAnimator.h"
#include "widgets/SmileCells.h"

#ifndef ZELVOR_BENCH_PROGRAM
// Without a build definition the default program path is empty, so Run stops with "the program is
// not built" unless --program gives a path or --no-program skips that part.
#define ZELVOR_BENCH_PROGRAM ""
#endif

namespace fs = std::filesystem;
namespace core = zelvor::core;
namespace platform = zelvor::platform;
namespace bench = zelvor::bench;
using namespace zelvor::bench;

using zelvor::bench::ProcessEvents;

namespace {

using Clock = std::chrono::steady_clock;

// The aims the figures are held against.
constexpr double kBuildAimRatio = 1.3;   // 1,000 pictures built within 1.3x the decoding floor
constexpr double kStartAimRatio = 1.5;   // 1,000 pictures up within 1.5x the start of one
constexpr double kMemorySlackMiB = 5.0;  // 1,000 pictures: at most their files + 5 MiB above one
// Used twice: handed to the 20,000-picture run as its start limit, and checked again in the
// verdict of the scale line.
constexpr double kScaleStartLimitSeconds = 60;  // 20,000 pictures: no hang

// Thrown wherever a figure could not be measured honestly. It unwinds through Run, so the
// temporary folder is dealt with on the way, and main turns it into exit code 2. A missed aim is
// never thrown; it is only printed.
struct CannotRun : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One folder of generated pictures. The build rows and program cases refer to these objects by
// pointer, so the vector in Run that holds them must keep its size once filled.
struct Category {
    std::string name;  // UTF-8; written in Windows-1251
    std::string folder;
    int pictures;
    std::vector<fs::path> files;
};

// Sorts its own copy, so the caller's order stays as measured. An odd count gives the middle
// value, an even one the mean of the middle two: 1, 2, 4, 10 gives (2 + 4) / 2 = 3. The list must
// hold at least one value; callers that may have none check first.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Binary mode keeps the CR LF line ends and the encoded names exactly as given. The one test after
// the write also catches a file that could not be opened, since a stream that failed to open
// refuses the write too.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw CannotRun("cannot write " + file.string());
}

// "spisok.txt": one "name"|"folder"|"address" line per category, Windows-1251, CR LF.
void WriteCategoryFile(const fs::path& programDir, const std::vector<const Category*>& order) {
    // The order of the lines matters: the selector lists the categories in it, and the first one
    // is what the program builds at start-up. Callers choose what is measured by choosing who
    // comes first.
    std::vector<std::string> lines;
    for (const Category* category : order) {
        lines.push_back(core::FormatCategoryLine(
            {category->name, category->folder, "http://127.0.0.1/im/" + category->folder + "/"}));
    }
    WriteBytes(programDir / core::kCategoryFileName, core::JoinLinesCrLf(lines));
}

// Only animaciya follows the argument; obnovlenie is 0 in every run, so animation is the one
// setting that differs between them. Both callers write this file before the window is made or the
// program started.
void WriteSettingsFile(const fs::path& programDir, bool animate) {
    WriteBytes(programDir / "Zelvor.ini", std::string("[Nastroyki]\r\nanimaciya=") +
                                              (animate ? "1" : "0") + "\r\nobnovlenie=0\r\n");
}

// Processor time of this process, all its threads together: unlike wall time, not stretched by
// other processes that share the cores.
double ProcessCpuMilliseconds() {
    // Seconds and nanoseconds joined into milliseconds: 2 s and 500,000,000 ns give 2000 + 500 =
    // 2500.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The two figures are independent: with several threads at work cpuMs can be larger than wallMs,
// and on a crowded machine wallMs can be far larger than cpuMs.
struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

// The processor clock is read first and, as a braced list is evaluated left to right, also last,
// so the wall time lies just inside the processor time. An exception from the action passes
// straight through and no timing comes back.
template <typename Action>
Timing Time(Action&& action) {
    const double cpu = ProcessCpuMilliseconds();
    const auto start = Clock::now();
    action();
    return {MillisecondsSince(start), ProcessCpuMilliseconds() - cpu};
}

// The floor: each file opened, its first frame read and decoded by the same GIF reader.
void DecodeFirstFrames(const QStringList& paths) {
    // Adding up the widths puts every decoded picture to use, so the decoding cannot be dropped as
    // dead work. It also lets an empty list be noticed below, where the sum is still 0.
    long sink = 0;
    for (const QString& path : paths) {
        QImageReader reader(path, QByteArrayLiteral("gif"));
        const QImage image = reader.read();
        // One unreadable picture ends the benchmark: skipping it would make the floor cheaper than
        // the work the panel does and spoil the ratio.
        if (image.isNull()) throw CannotRun("the GIF reader rejects " + path.toStdString());
        sink += image.width();
    }
    if (sink == 0) throw CannotRun("no picture decoded");
}

// One line of the build table. The times are medians over the runs, each taken on its own, so the
// ratios are ratios of medians and not medians of the single runs' ratios.
struct BuildRow {
    int pictures = 0;
    bool animate = false;
    int runs = 0;
    double buildMs = 0;
    double floorMs = 0;
    double buildCpuMs = 0;
    double floorCpuMs = 0;
    // A build of 12 ms over a floor of 10 ms gives 1.2, within the aim of 1.3. A floor of 0 gives
    // 0 in place of a division by zero.
    double ratio() const { return floorMs > 0 ? buildMs / floorMs : 0; }
    double cpuRatio() const { return floorCpuMs > 0 ? buildCpuMs / floorCpuMs : 0; }
};

// Small panels build fast and vary more in proportion, so they get more runs. Quick mode takes a
// third, at least 3, and "| 1" makes the count odd: 41 becomes 13, 15 becomes 5, 9 becomes 3. With
// odd counts Median returns a run that was really measured.
int RunsFor(int pictures, bool quick) {
    const int runs = pictures <= 20 ? 41 : pictures <= 300 ? 15 : 9;
    return quick ? std::max(3, runs / 3) | 1 : runs;
}

// Takes what the panel's reading thread hands over until every cell is in.
void WaitForPanel(TForm1& form) {
    // Waiting for the reader alone is not enough: the event pass after it lets this thread take in
    // what was handed over, and only then can PanelBuilt change. PanelBuilt is the only way out of
    // the loop.
    while (!bench::PanelBuilt(form)) {
        bench::PanelOf(form).WaitForReader();
        QCoreApplication::processEvents();
    }
}

// Builds the panel the way the program does: the main window on the portable folder (its
// start-up builds the first category), then the category chosen in the selector, then
// BuildSmilePanel() again and again, each time beside a pass of the floor.
std::vector<BuildRow> MeasureBuilds(const fs::path& programDir,
                                    const std::vector<const Category*>& categories, bool animate,
                                    bench::RecordingPresenter& presenter,
                                    const platform::Services& services, bool quick) {
    // Both files have to be on disk before the form starts, since the selector checked further
    // down is filled from the categories written here.
    WriteSettingsFile(programDir, animate);
    WriteCategoryFile(programDir, categories);
    // Any message recorded from here on counts as a failure. One left over from the pass with
    // animation on would otherwise fail the pass with animation off.
    presenter.shown.clear();
    auto form =
        std::make_unique<TForm1>(platform::FromFsPath(programDir) + QLatin1Char('/'), services);
    if (form->Start() == TForm1::StartResult::MustEnd) {
        throw CannotRun("the window would end the program: " +
                        presenter.shown.join(" | ").toStdString());
    }
    form->show();
    ProcessEvents();
    if (!presenter.shown.isEmpty()) {
        throw CannotRun("the window reported: " + presenter.shown.join(" | ").toStdString());
    }
    auto* selector = form->findChild<QComboBox*>(QStringLiteral("CB"));
    if (!selector) throw CannotRun("no selector \"CB\" in the main window");
    // The loop below uses positions in `categories` as positions in the selector. That holds only
    // if the window took in every line of the category file, so a different count stops the run.
    if (selector->count() != static_cast<int>(categories.size())) {
        throw CannotRun("the selector lists " + std::to_string(selector->count()) + " categories");
    }

    std::vector<BuildRow> rows;
    for (int index = 0; index < static_cast<int>(categories.size()); ++index) {
        const Category& category = *categories[static_cast<std::size_t>(index)];
        // An empty category has no floor to stand beside: DecodeFirstFrames throws when it decodes
        // nothing.
        if (category.pictures == 0) continue;
        if (selector->currentIndex() != index) {
            // A combo box reports a change only when the index really changes. For the category
            // already selected nothing would be built this way, hence the direct call to
            // BuildSmilePanel in the other branch.
            selector->setCurrentIndex(index);  // CBChange: builds the panel
        } else if (form->BuildSmilePanel() != TForm1::StartResult::Running) {
            throw CannotRun("the panel for " + category.folder + " could not be built");
        }
        ProcessEvents();
        WaitForPanel(*form);
        // The form's count and the cells' count must both match the pictures written; a panel that
        // is only partly filled would give a build time that looks too good.
        const bool complete = bench::SmileCount(*form) == category.pictures &&
                              bench::PanelOf(*form).Cells()->count() == category.pictures;
        if (!complete || !presenter.shown.isEmpty()) {
            throw CannotRun("the panel for " + category.folder + " holds " +
                            std::to_string(bench::SmileCount(*form)) + " of " +
                            std::to_string(category.pictures) + " pictures " +
                            presenter.shown.join(" | ").toStdString());
        }
        QStringList paths;
        for (const fs::path& file : category.files) paths << platform::FromFsPath(file);
        DecodeFirstFrames(paths);  // warm the file cache and the reader

        BuildRow row{category.pictures, animate, RunsFor(category.pictures, quick)};
        std::vector<double> builds, floors, buildCpus, floorCpus;
        for (int run = 0; run < row.runs; ++run) {
            // Floor and build are taken in turn within each run, so a slow spell of the machine
            // falls on both and not on one side of the ratio.
            const Timing floor = Time([&] { DecodeFirstFrames(paths); });
            // Until every cell is in: a large folder is read on the panel's own thread.
            const Timing build = Time([&] {
                // The result is checked inside the timed action because a refused build would
                // return early and be counted as a very fast one.
                if (form->BuildSmilePanel() != TForm1::StartResult::Running) {
                    throw CannotRun("rebuilding " + category.folder + " failed");
                }
                WaitForPanel(*form);
            });
            floors.push_back(floor.wallMs);
            floorCpus.push_back(floor.cpuMs);
            builds.push_back(build.wallMs);
            buildCpus.push_back(build.cpuMs);
            ProcessEvents();  // paint, as the program's event loop would before anything else
        }
        // Checked once after all the runs, outside the timings: a rebuild that lost pictures or
        // reported something makes the whole series worthless.
        if (bench::SmileCount(*form) != category.pictures || !presenter.shown.isEmpty()) {
            throw CannotRun("rebuilding " + category.folder + " failed");
        }
        row.buildMs = Median(builds);
        row.floorMs = Median(floors);
        row.buildCpuMs = Median(buildCpus);
        row.floorCpuMs = Median(floorCpus);
        rows.push_back(row);
    }
    return rows;
}

// Adds the lengths of the files, not the disk blocks they take. A file that has gone missing
// raises a filesystem error, which ends the benchmark in main.
std::uintmax_t TotalBytes(const std::vector<fs::path>& files) {
    std::uintmax_t total = 0;
    for (const fs::path& file : files) total += fs::file_size(file);
    return total;
}

// One first category, started several times.
struct ProgramCase {
    std::string label;
    std::string key;
    // Points into the category list owned by Run, which outlives the cases.
    const Category* first = nullptr;
    std::vector<ProgramRunResult> results;  // the runs with a settle and an idle window
    // Holds at least as many values as `results`. With the default 3 rounds and 5 start-ups alone,
    // the cases of 1 and 1,000 pictures reach 8 values when all runs succeed, the others 3.
    std::vector<double> ups;                // start-up seconds of every run, start-ups alone too

    // Takes a pointer to the member wanted, so one function serves every double field of the
    // results. With no successful run it gives 0, because Median cannot take an empty list.
    double median(double ProgramRunResult::*field) const {
        std::vector<double> values;
        for (const ProgramRunResult& r : results) values.push_back(r.*field);
        return values.empty() ? 0 : Median(values);
    }
    // Resident memory as read after the idle window, when the program has settled. Median works on
    // doubles, and the way back to long drops a fraction: 1001 and 1002 KB give 1001.
    long rssKb() const {
        std::vector<double> values;
        for (const ProgramRunResult& r : results) values.push_back(double(r.afterIdle.rssKb));
        return values.empty() ? 0 : long(Median(values));
    }
    long hwmKb() const {
        std::vector<double> values;
        for (const ProgramRunResult& r : results) values.push_back(double(r.afterIdle.hwmKb));
        return values.empty() ? 0 : long(Median(values));
    }
    double cpu() const { return median(&ProgramRunResult::cpuPercent); }
    // The start value lies above any real percentage, so the first result replaces it; with no
    // results the answer is 0 and not that start value. Together with cpuMax this gives the spread
    // used as the noise of the runs.
    double cpuMin() const {
        double least = 1e9;
        for (const ProgramRunResult& r : results) least = std::min(least, r.cpuPercent);
        return results.empty() ? 0 : least;
    }
    double cpuMax() const {
        double most = 0;
        for (const ProgramRunResult& r : results) most = std::max(most, r.cpuPercent);
        return most;
    }
};

std::string Verdict(bool met) { return met ? "met" : "MISSED"; }

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Puts a backslash before quotes and backslashes and copies all other characters as they are: say
// "hi" becomes "say \"hi\"" with its outer quotes. It is used for the Qt version, the display note
// and the case keys.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The defaults run everything. `quick` overrides others in Run: it fixes the rounds at 1 whatever
// `repeat` says and leaves out the scale run even when `runScale` is set.
struct Options {
    std::string program = ZELVOR_BENCH_PROGRAM;
    std::string jsonFile;
    std::string screenshot;
    bool keep = false;
    bool runProgram = true;
    bool runBuild = true;
    bool runScale = true;
    bool quick = false;
    int repeat = 3;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves `i` on to the value, so the loop's own step then passes over it. With "--json
        // out.txt" at 1 and 2, it returns argv[2], leaves i at 2, and the loop goes on at 3.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw CannotRun(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--program") {
            options.program = value();
        } else if (arg == "--json") {
            options.jsonFile = value();
        } else if (arg == "--screenshot") {
            options.screenshot = value();
        } else if (arg == "--keep") {
            options.keep = true;
        } else if (arg == "--no-program") {
            options.runProgram = false;
        } else if (arg == "--no-build") {
            options.runBuild = false;
        } else if (arg == "--no-scale") {
            options.runScale = false;
        } else if (arg == "--rounds") {
            // Text that is not a number reads as 0 and is raised to 1, so there is always at least
            // one round.
            options.repeat = std::max(1, std::atoi(value().c_str()));
        } else if (arg == "--quick") {
            options.quick = true;
        } else {
            throw CannotRun("unknown argument " + arg);
        }
    }
    return options;
}

// Run calls this before it changes the environment, so TMPDIR is still the user's; unset or empty,
// it falls back to /tmp. mkdtemp replaces the six X in `pattern` itself, which is why the same
// string is then returned as the finished path.
fs::path MakeScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zelvor-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) throw CannotRun("cannot create a temporary folder");
    return pattern;
}

// HOME, the XDG folders and TEMP of the benchmark and of every program it starts.
QStringList ScratchEnvironment(const fs::path& scratch, const std::string& runtimeName) {
    // The runtime folder is the only one made anew for each name; the home, config, temp, cache
    // and data folders are shared by all the runs.
    const fs::path runtime = scratch / runtimeName;
    fs::create_directories(runtime);
    // The XDG rules ask that the runtime folder be open to its owner alone, and Qt checks for it,
    // so the rights are replaced and not just added to.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    for (const char* sub : {"home", "config", "temp", "cache", "data"}) {
        fs::create_directories(scratch / sub);
    }
    return {
        QStringLiteral("HOME=") + platform::FromFsPath(scratch / "home"),
        QStringLiteral("XDG_CONFIG_HOME=") + platform::FromFsPath(scratch / "config"),
        QStringLiteral("XDG_CACHE_HOME=") + platform::FromFsPath(scratch / "cache"),
        QStringLiteral("XDG_DATA_HOME=") + platform::FromFsPath(scratch / "data"),
        QStringLiteral("XDG_RUNTIME_DIR=") + platform::FromFsPath(runtime),
        QStringLiteral("TEMP=") + platform::FromFsPath(scratch / "temp"),
    };
}

int Run(int argc, char** argv) {
    // Parsed before the temporary folder is made, so a mistyped argument leaves nothing behind on
    // disk.
    const Options options = ParseOptions(argc, argv);
    const fs::path scratch = MakeScratchFolder();
    // Removes the folder on every way out of Run, exceptions included. It is declared before the
    // application object and so destroyed after it, when that object no longer needs its files.
    // Errors go into `ignored`, because a destructor must not throw during unwinding.
    struct Cleanup {
        fs::path folder;
        bool keep;
        ~Cleanup() {
            std::error_code ignored;
            if (keep) {
                std::cout << "Kept the temporary folder " << folder << "\n";
            } else {
                fs::remove_all(folder, ignored);
            }
        }
    } cleanup{scratch, options.keep};

    // The same "NAME=value" entries later go to the started programs as a list; here each is split
    // at its first "=", so a path with "=" in it stays whole.
    for (const QString& entry : ScratchEnvironment(scratch, "runtime")) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        setenv(entry.left(equals).toLocal8Bit().constData(),
               entry.mid(equals + 1).toLocal8Bit().constData(), 1);
    }
    // Has to come before the application object, since Qt chooses its platform when that is made.
    // The offscreen platform serves the panel builds in this process; the started programs are
    // given the virtual display where there is one.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("WAYLAND_DISPLAY");

    bench::BenchApplication app(argv[0]);
    bench::RecordingPresenter& presenter = app.presenter;

    // The portable folder: im/<folder>/ per category.
    const fs::path programDir = scratch / "Zelvor";
    // The references below pick categories by position, so a new entry belongs after the ones they
    // name or their indexes must change too. The list must not grow later, as those references and
    // the cases point into it. The empty category is never measured on its own but is listed in
    // every program run.
    std::vector<Category> categories = {
        {"Смайлы 1", "s1", 1, {}},
        {"Смайлы 13", "s13", 13, {}},
        {"Смайлы 21", "s21", 21, {}},
        {"Смайлы 300", "s300", 300, {}},
        {"Смайлы 1000", "s1000", 1000, {}},
        {"Пустая", "empty", 0, {}},
        // Written only for the scale run (see below).
        {"Смайлы 20000", "s20000", 20000, {}},
    };
    // Starts from a fixed number and goes up by one per category written: s1 gets 1251, s13 gets
    // 1252, s1000 gets 1255. The scale run passes a number of its own.
    std::uint32_t seed = 1251;
    for (Category& category : categories) {
        const fs::path folder = programDir / "im" / category.folder;
        fs::create_directories(folder);
        if (category.pictures < 20000)
            category.files = WriteSmileys(folder, category.pictures, seed++);
    }
    const Category& c1 = categories[0];
    const Category& c13 = categories[1];
    const Category& c21 = categories[2];
    const Category& c300 = categories[3];
    const Category& c1000 = categories[4];
    // Not const like the others: its pictures are written, and `files` filled, only just before
    // the scale run.
    Category& c20000 = categories[6];

    std::cout << "Smiley panel benchmark: " << std::thread::hardware_concurrency() << " cores, Qt "
              << qVersion() << "\n\n"
              << std::flush;

    // 1. Building the panel, animation on (as in the runs below) and off.
    std::vector<BuildRow> builds;
    // With --no-build the loop ends at once and `builds` stays empty, so the table below has only
    // its header and the build aim is not reported.
    for (const bool animate : {true, false}) {
        if (!options.runBuild) break;
        const std::vector<const Category*> order = {&c13, &c300, &c1000};
        const auto rows =
            MeasureBuilds(programDir, order, animate, presenter, app.services, options.quick);
        builds.insert(builds.end(), rows.begin(), rows.end());
        ProcessEvents();
    }
    std::cout << "1. Building the panel (BuildSmilePanel, offscreen; median of the runs)\n"
              << "   floor: reading and decoding the same files' first frames (QImageReader)\n"
              << "   wall time, and the process's processor time, all threads (steadier on a busy "
                 "machine)\n\n"
              << "   pictures  animation  runs   build ms   floor ms   ratio   cpu: build ms  "
                 "floor ms   ratio   aim <= "
              << Fixed(kBuildAimRatio, 1) << "x\n";
    for (const BuildRow& row : builds) {
        char line[200];
        // Only the rows of 1,000 pictures are held to the aim, with wall and processor time judged
        // separately; the smaller ones show a dash.
        const std::string verdict = row.pictures != 1000
                                        ? "-"
                                        : "wall " + Verdict(row.ratio() <= kBuildAimRatio) +
                                              ", cpu " + Verdict(row.cpuRatio() <= kBuildAimRatio);
        std::snprintf(line, sizeof line,
                      "   %8d  %-9s  %4d  %9.2f  %9.2f  %6.2f        %9.2f  %8.2f  %6.2f   %s\n",
                      row.pictures, row.animate ? "on" : "off", row.runs, row.buildMs, row.floorMs,
                      row.ratio(), row.buildCpuMs, row.floorCpuMs, row.cpuRatio(), verdict.c_str());
        std::cout << line;
    }
    std::cout << "\n" << std::flush;

    // 2 and 3. The program itself: start-up, memory and idle processor time, every case run
    // several times in interleaved rounds so that a disturbance from outside touches all alike.
    std::vector<ProgramCase> cases;
    std::vector<ProgramRunResult> scaleRuns;
    std::uintmax_t scaleFilesBytes = 0;
    std::string displayNote;
    bool programFailed = false;
    if (options.runProgram) {
        const fs::path program = options.program;
        if (program.empty() || !fs::exists(program)) {
            throw CannotRun("the program is not built: " + program.string());
        }
        // The program runs from this copy, beside the category file, the settings and the im
        // folder written here, and not from the place where it was built.
        fs::copy_file(program, programDir / "zelvor", fs::copy_options::overwrite_existing);
        // Lives to the end of this block, so one display serves all the program runs, the scale
        // run included. If it does not start, runOnce passes no display and the runs go on
        // offscreen.
        VirtualDisplay display;
        const bool onDisplay = display.start();
        displayNote = onDisplay ? "Xvfb " + display.display().toStdString() +
                                      (display.hasWindowManager() ? " with openbox" : "")
                                : "offscreen platform (Xvfb is missing or would not start)";
        // By default this makes 3 rounds of 5 cases plus 5 pairs of start-ups alone, 25 starts
        // before the scale run; quick mode makes 5 + 4 = 9. A repeated attempt comes on top.
        const int rounds = options.quick ? 1 : options.repeat;
        const int startRuns = options.quick ? 2 : 5;
        std::cout << "2./3. The program on " << displayNote << ", animation on: start, wait "
                  << (onDisplay ? "for its window" : "until its memory stops growing")
                  << ", settle 3 s, then 10 s idle; " << rounds << " round(s), plus " << startRuns
                  << " start-ups alone of 1 and of 1,000 pictures\n\n"
                  << std::flush;

        // Goes up with every attempt, repeats included, so that each has its own runtime folder
        // and log file.
        int number = 0;
        const auto runOnce = [&](const Category& first, double settle, double idle,
                                 const std::string& label, const std::string& screenshot,
                                 double startLimit = 120) {
            // The category to be measured comes first and all the others follow, so every run
            // lists the same categories and only the order differs.
            std::vector<const Category*> order = {&first};
            for (const Category& other : categories) {
                if (&other != &first) order.push_back(&other);
            }
            WriteCategoryFile(programDir, order);
            WriteSettingsFile(programDir, true);
            ProgramRunOptions runOptions;
            runOptions.executable = platform::FromFsPath(programDir / "zelvor");
            runOptions.display = onDisplay ? &display : nullptr;
            runOptions.settleSeconds = settle;
            runOptions.idleSeconds = idle;
            runOptions.startLimitSeconds = startLimit;
            runOptions.screenshot = QString::fromStdString(screenshot);
            ProgramRunResult result;
            // Stops at the first attempt that succeeds, so at most two are made and the result
            // returned is that of the last one.
            for (int attempt = 0; attempt < 2 && !result.ok; ++attempt) {
                // Once more before giving up: a run can be disturbed from outside.
                if (attempt) std::cout << "   " << label << ": " << result.error << "; once more\n";
                const std::string name = "run" + std::to_string(++number);
                runOptions.environment = ScratchEnvironment(scratch, name);
                runOptions.logFile = platform::FromFsPath(scratch / (name + ".log"));
                result = RunProgramIdle(runOptions);
            }
            // Reached only when both attempts failed. The report still goes on with what it has,
            // and the flag makes the exit code 2 at the end. `number` still names the last
            // attempt, so it is that one's log that is shown.
            if (!result.ok) {
                programFailed = true;
                std::cout << "   " << label << ": " << result.error << "\n";
                std::ifstream log(scratch / ("run" + std::to_string(number) + ".log"));
                for (std::string line; std::getline(log, line);)
                    std::cout << "     | " << line << "\n";
            }
            std::cout << std::flush;
            return result;
        };

        // The order is relied on further down: the start-ups alone take entries 0 and 4, and the
        // aims take 0, 1, 2 and 4. The case of 300 pictures appears only in the table and the
        // JSON.
        cases = {
            {"1 picture (floor: memory, start-up)", "p1", &c1, {}, {}},
            {"13 pictures (floor: processor)", "p13", &c13, {}, {}},
            {"21 pictures (as many as are in sight)", "p21", &c21, {}, {}},
            {"300 pictures", "p300", &c300, {}, {}},
            {"1,000 pictures", "p1000", &c1000, {}, {}},
        };
        for (int round = 0; round < rounds; ++round) {
            for (ProgramCase& each : cases) {
                // At most one screenshot is asked for: the first round of the 1,000 pictures. In
                // the other runs the name is empty.
                const bool shot = round == 0 && each.first == &c1000;
                ProgramRunResult result =
                    runOnce(*each.first, 3, 10, each.label, shot ? options.screenshot : "");
                if (!result.ok) continue;
                each.ups.push_back(result.startSeconds);
                each.results.push_back(result);
            }
        }
        // These runs skip the settling and idle for only 0.1 s, too short for memory or processor
        // figures, so just their start time is kept. The two cases take turns for the same reason
        // as the rounds above.
        for (int run = 0; run < startRuns; ++run) {
            for (ProgramCase* each : {&cases[0], &cases[4]}) {
                const ProgramRunResult result = runOnce(*each->first, 0, 0.1, each->label, "");
                if (result.ok) each->ups.push_back(result.startSeconds);
            }
        }

        std::cout << "   first category                       runs  up s   VmRSS MiB  VmHWM MiB"
                     "  CPU % of a core (min-max)  X server %  rest of machine %\n";
        for (const ProgramCase& each : cases) {
            if (each.results.empty()) continue;
            char line[240];
            std::snprintf(line, sizeof line,
                          "   %-36s %4zu  %4.2f  %10.1f  %9.1f  %6.2f (%4.2f-%4.2f)       %10.2f  "
                          "%17.2f\n",
                          each.label.c_str(), each.results.size(), Median(each.ups),
                          each.rssKb() / 1024.0, each.hwmKb() / 1024.0, each.cpu(), each.cpuMin(),
                          each.cpuMax(), each.median(&ProgramRunResult::serverCpuPercent),
                          each.median(&ProgramRunResult::othersCpuPercent));
            std::cout << line;
        }
        std::cout << "   (medians; up s over the idle runs and the start-ups alone; rest of "
                     "machine: other processes busy meanwhile, % of one core)\n\n"
                  << std::flush;

        // 4. Scale: a folder of 20,000 pictures, opened once; bounded in time.
        if (options.runScale && !options.quick) {
            const fs::path folder = programDir / "im" / c20000.folder;
            fs::create_directories(folder);
            // Written only now, so that the earlier runs find this category's folder empty and the
            // 20,000 files do not weigh on their figures.
            c20000.files = WriteSmileys(folder, c20000.pictures, 20000);
            for (const fs::path& file : c20000.files) scaleFilesBytes += fs::file_size(file);
            const ProgramRunResult result =
                runOnce(c20000, 3, 5, "20,000 pictures", "", kScaleStartLimitSeconds);
            if (result.ok) scaleRuns.push_back(result);
        }
    }

    // The four figures, each against its floor from this run.
    std::cout << "Aims, each figure against its floor measured in this run:\n";
    // Stays null when no builds were measured. It points into `builds`, which is complete by now
    // and no longer moves its rows.
    const BuildRow* big = nullptr;
    for (const BuildRow& row : builds) {
        if (row.pictures == 1000 && row.animate) big = &row;
    }
    if (big) {
        std::cout << "   build:     1,000 pictures, animation on: " << Fixed(big->buildMs, 2)
                  << " ms / floor " << Fixed(big->floorMs, 2) << " ms = " << Fixed(big->ratio(), 2)
                  << "x; processor time " << Fixed(big->buildCpuMs, 2) << " / "
                  << Fixed(big->floorCpuMs, 2) << " ms = " << Fixed(big->cpuRatio(), 2)
                  << "x; aim <= " << Fixed(kBuildAimRatio, 1) << "x: wall "
                  << Verdict(big->ratio() <= kBuildAimRatio) << ", processor "
                  << Verdict(big->cpuRatio() <= kBuildAimRatio) << "\n";
    }
    // The cases are filled in all five or not at all, so the size tells whether the program was
    // run. Without it these pointers are null and the figures that need them are left out.
    const ProgramCase* one = cases.size() == 5 ? &cases[0] : nullptr;
    const ProgramCase* thirteen = cases.size() == 5 ? &cases[1] : nullptr;
    const ProgramCase* fullView = cases.size() == 5 ? &cases[2] : nullptr;
    const ProgramCase* thousand = cases.size() == 5 ? &cases[4] : nullptr;
    const double filesMiB = TotalBytes(c1000.files) / 1048576.0;
    const bool haveMemory = one && thousand && !one->results.empty() && !thousand->results.empty();
    if (haveMemory) {
        // The difference is in KB and becomes MiB: 61,440 - 51,200 = 10,240 KB is 10 MiB, met if
        // the files come to at least 5 MiB. The figure per picture divides by 999, because the
        // floor already holds one of the 1,000.
        const double above = (thousand->rssKb() - one->rssKb()) / 1024.0;
        std::cout << "   start-up:  window of 1,000 pictures up in "
                  << Fixed(Median(thousand->ups), 2) << " s / 1 picture "
                  << Fixed(Median(one->ups), 2)
                  << " s = " << Fixed(Median(thousand->ups) / Median(one->ups), 2)
                  << "x; aim <= " << Fixed(kStartAimRatio, 1)
                  << "x: " << Verdict(Median(thousand->ups) <= kStartAimRatio * Median(one->ups))
                  << "\n"
                  << "   memory:    VmRSS with 1,000 pictures "
                  << Fixed(thousand->rssKb() / 1024.0, 1) << " MiB - 1 picture "
                  << Fixed(one->rssKb() / 1024.0, 1) << " MiB = " << Fixed(above, 1) << " MiB ("
                  << Fixed(above * 1024 / 999, 1) << " KiB a picture); aim <= the files "
                  << Fixed(filesMiB, 2) << " MiB + " << Fixed(kMemorySlackMiB, 0)
                  << " MiB: " << Verdict(above <= filesMiB + kMemorySlackMiB) << "\n";
    }
    // Against 13 pictures (all in sight) and against 21 (the cells that fit in sight, as many
    // as 1,000 pictures play): the second tells what the pictures out of sight cost.
    for (const ProgramCase* floor : {thirteen, fullView}) {
        if (!floor || !thousand || floor->results.empty() || thousand->results.empty()) continue;
        // The noise: the widest spread of the repeated runs of either case, at least one clock
        // tick over the idle window.
        const double tick = 100.0 / sysconf(_SC_CLK_TCK) / 10.0;
        // With spreads of 0.3 and 0.5 points and a tick of 0.1, the noise is 0.5. After a single
        // round both spreads are 0 and the tick alone decides.
        const double noise = std::max(
            {floor->cpuMax() - floor->cpuMin(), thousand->cpuMax() - thousand->cpuMin(), tick});
        // Can be negative when the 1,000 pictures happened to cost less than the floor; that
        // counts as met.
        const double difference = thousand->cpu() - floor->cpu();
        std::cout << "   processor: idle, 1,000 animated pictures " << Fixed(thousand->cpu(), 2)
                  << " % of a core - " << floor->first->pictures << " animated "
                  << Fixed(floor->cpu(), 2) << " % = " << Fixed(difference, 2)
                  << " points; aim: within the noise of repeated runs (" << Fixed(noise, 2)
                  << " points): " << Verdict(difference <= noise) << "\n";
    }
    // The scale line also needs the run with one picture, since its memory is judged by how far it
    // lies above that floor.
    if (!scaleRuns.empty() && haveMemory) {
        const ProgramRunResult& scale = scaleRuns[0];
        const double above = (scale.afterIdle.rssKb - one->rssKb()) / 1024.0;
        const double scaleMiB = scaleFilesBytes / 1048576.0;
        std::cout << "   scale:     20,000 pictures: window up in " << Fixed(scale.startSeconds, 2)
                  << " s (limit " << Fixed(kScaleStartLimitSeconds, 0) << " s), VmRSS "
                  << Fixed(scale.afterIdle.rssKb / 1024.0, 1) << " MiB (VmHWM "
                  << Fixed(scale.afterIdle.hwmKb / 1024.0, 1) << "), " << Fixed(above, 1)
                  << " MiB above 1 picture; the files " << Fixed(scaleMiB, 1) << " MiB + "
                  << Fixed(kMemorySlackMiB, 0) << " MiB: "
                  << Verdict(above <= scaleMiB + kMemorySlackMiB &&
                             scale.startSeconds <= kScaleStartLimitSeconds)
                  << "; idle CPU " << Fixed(scale.cpuPercent, 2) << " % of a core\n";
    } else if (options.runProgram && options.runScale && !options.quick) {
        std::cout << "   scale:     20,000 pictures: the run failed (see above)\n";
    }
    std::cout << "\n";

    // One machine-readable line (and the same in --json FILE).
    std::ostringstream json;
    json << "{\"cores\":" << std::thread::hardware_concurrency()
         << ",\"qt\":" << JsonString(qVersion())
         << ",\"aims\":{\"build_ratio_max\":" << kBuildAimRatio
         << ",\"start_ratio_max\":" << kStartAimRatio << ",\"memory_slack_mib\":" << kMemorySlackMiB
         << "},\"build\":[";
    for (std::size_t i = 0; i < builds.size(); ++i) {
        const BuildRow& row = builds[i];
        json << (i ? "," : "") << "{\"pictures\":" << row.pictures
             << ",\"animation\":" << (row.animate ? "true" : "false") << ",\"runs\":" << row.runs
             << ",\"build_ms\":" << Fixed(row.buildMs, 3)
             << ",\"floor_ms\":" << Fixed(row.floorMs, 3) << ",\"ratio\":" << Fixed(row.ratio(), 3)
             << ",\"build_cpu_ms\":" << Fixed(row.buildCpuMs, 3)
             << ",\"floor_cpu_ms\":" << Fixed(row.floorCpuMs, 3)
             << ",\"cpu_ratio\":" << Fixed(row.cpuRatio(), 3) << "}";
    }
    json << "]";
    if (options.runProgram) {
        json << ",\"display\":" << JsonString(displayNote) << ",\"program\":{";
        // Carried on past the loop, so the entry for 20,000 pictures also knows whether it needs a
        // comma before it.
        bool firstCase = true;
        for (const ProgramCase& each : cases) {
            json << (firstCase ? "" : ",") << JsonString(each.key) << ":";
            firstCase = false;
            // A case with no successful run keeps its key and holds an error in place of figures,
            // so a reader of the JSON can tell a failed case from one that was never run.
            if (each.results.empty()) {
                json << "{\"error\":\"no run succeeded\"}";
                continue;
            }
            json << "{\"pictures\":" << each.first->pictures << ",\"runs\":" << each.results.size()
                 << ",\"up_s\":" << Fixed(Median(each.ups), 3) << ",\"vmrss_kb\":" << each.rssKb()
                 << ",\"vmhwm_kb\":" << each.hwmKb() << ",\"cpu_percent\":" << Fixed(each.cpu(), 3)
                 << ",\"cpu_percent_min\":" << Fixed(each.cpuMin(), 3)
                 << ",\"cpu_percent_max\":" << Fixed(each.cpuMax(), 3) << "}";
        }
        if (!scaleRuns.empty()) {
            const ProgramRunResult& scale = scaleRuns[0];
            json << (firstCase ? "" : ",")
                 << "\"p20000\":{\"pictures\":20000,\"up_s\":" << Fixed(scale.startSeconds, 3)
                 << ",\"vmrss_kb\":" << scale.afterIdle.rssKb
                 << ",\"vmhwm_kb\":" << scale.afterIdle.hwmKb
                 << ",\"cpu_percent\":" << Fixed(scale.cpuPercent, 3)
                 << ",\"files_bytes\":" << scaleFilesBytes << "}";
        }
        json << "},\"files_bytes_1000\":" << TotalBytes(c1000.files);
    }
    json << "}";
    // The fixed word in front lets a script find this line among the printed tables; the file gets
    // the JSON without it.
    std::cout << "BENCH_JSON " << json.str() << "\n";
    if (!options.jsonFile.empty()) {
        std::ofstream out(options.jsonFile, std::ios::trunc);
        out << json.str() << "\n";
    }
    // Missed aims do not change the exit code; only a program run that failed twice does.
    return programFailed ? 2 : 0;
}

}  // namespace

// By the time the catch is reached, Run has been unwound and its temporary folder removed or, with
// --keep, left in place. Errors of the filesystem library arrive here as well as CannotRun.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "smile_panel_bench: cannot run: " << error.what() << "\n";
    }
    return 2;
}

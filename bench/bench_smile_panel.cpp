// What the smiley panel costs, each figure beside a floor measured in the same run:
//
//  1. building the panel for categories of 13, 300 and 1,000 pictures, against reading and
//     decoding the same files' first frames in a plain loop (the same GIF reader);
//  2. the resident memory of the running program showing 1,000 animated pictures, against the
//     same program showing an empty category;
//  3. the processor time of the running program over 10 s of idle animation with 300 cells,
//     against the same program with animation off and with an empty category.
//
// The pictures are generated here (see Smileys.h) into a temporary portable folder. Nothing of
// the user's home is touched: HOME, the XDG folders and TEMP point into that folder. This is a
// benchmark, not a test: it reports figures beside their aims and fails only when it cannot run.
//
// Usage: smile_panel_bench [--program PATH] [--json FILE] [--screenshot FILE] [--keep]
//                          [--no-program] [--no-build] [--quick]
#include <stdlib.h>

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

#include "ProgramProbe.h"
#include "Smileys.h"
#include "Unit1.h"
#include "core/CategoryList.h"
#include "platform/EndProgram.h"
#include "platform/GifAnimator.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

#ifndef ZELVOR_BENCH_PROGRAM
#define ZELVOR_BENCH_PROGRAM ""
#endif

namespace fs = std::filesystem;
namespace core = zelvor::core;
namespace platform = zelvor::platform;
using namespace zelvor::bench;

namespace {

using Clock = std::chrono::steady_clock;

// The aims the figures are held against.
constexpr double kBuildAimRatio = 2.0;      // building within 2× the decoding floor
constexpr double kIdleCpuAimPercent = 5.0;  // idle animation of 300 cells, % of one core

struct CannotRun : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Category {
    std::string name;  // UTF-8; written in Windows-1251
    std::string folder;
    int pictures;
    std::vector<fs::path> files;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw CannotRun("cannot write " + file.string());
}

// "spisok.txt": one "name"|"folder"|"address" line per category, Windows-1251, CR LF.
void WriteCategoryFile(const fs::path& programDir, const std::vector<const Category*>& order) {
    std::vector<std::string> lines;
    for (const Category* category : order) {
        lines.push_back(core::FormatCategoryLine(
            {category->name, category->folder, "http://127.0.0.1/im/" + category->folder + "/"}));
    }
    WriteBytes(programDir / core::kCategoryFileName, core::JoinLinesCrLf(lines));
}

void WriteSettingsFile(const fs::path& programDir, bool animate) {
    WriteBytes(programDir / "Zelvor.ini", std::string("[Nastroyki]\r\nanimaciya=") +
                                              (animate ? "1" : "0") + "\r\nobnovlenie=0\r\n");
}

// Records every message and answers it with OK / Yes, so no dialog waits for a user.
class RecordingPresenter : public platform::MessagePresenter {
public:
    bool present(QWidget*, const platform::MessageRequest& request) override {
        shown.push_back(request.text);
        return true;
    }
    QStringList shown;
};

void ProcessEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The floor: each file opened, its first frame read and decoded by the same GIF reader.
double DecodeFirstFrames(const QStringList& paths) {
    long sink = 0;
    const auto start = Clock::now();
    for (const QString& path : paths) {
        QImageReader reader(path, QByteArrayLiteral("gif"));
        const QImage image = reader.read();
        if (image.isNull()) throw CannotRun("the GIF reader rejects " + path.toStdString());
        sink += image.width();
    }
    const double ms = MillisecondsSince(start);
    if (sink == 0) throw CannotRun("no picture decoded");
    return ms;
}

struct BuildRow {
    int pictures = 0;
    bool animate = false;
    int runs = 0;
    double buildMs = 0;
    double floorMs = 0;
    double ratio() const { return floorMs > 0 ? buildMs / floorMs : 0; }
};

int RunsFor(int pictures, bool quick) {
    const int runs = pictures <= 20 ? 41 : pictures <= 300 ? 15 : 9;
    return quick ? std::max(3, runs / 3) | 1 : runs;
}

// Builds the panel the way the program does: the main window on the portable folder (its
// start-up builds the first category), then the category chosen in the selector, then
// BuildSmilePanel() again and again, each time beside a pass of the floor.
std::vector<BuildRow> MeasureBuilds(const fs::path& programDir,
                                    const std::vector<const Category*>& categories, bool animate,
                                    RecordingPresenter& presenter, bool quick) {
    WriteSettingsFile(programDir, animate);
    WriteCategoryFile(programDir, categories);
    presenter.shown.clear();
    auto form = std::make_unique<TForm1>(platform::FromFsPath(programDir) + QLatin1Char('/'));
    form->show();
    ProcessEvents();
    if (!presenter.shown.isEmpty()) {
        throw CannotRun("the window reported: " + presenter.shown.join(" | ").toStdString());
    }
    auto* selector = form->findChild<QComboBox*>(QStringLiteral("CB"));
    if (!selector) throw CannotRun("no selector \"CB\" in the main window");
    if (selector->count() != static_cast<int>(categories.size())) {
        throw CannotRun("the selector lists " + std::to_string(selector->count()) + " categories");
    }

    std::vector<BuildRow> rows;
    for (int index = 0; index < static_cast<int>(categories.size()); ++index) {
        const Category& category = *categories[static_cast<std::size_t>(index)];
        if (category.pictures == 0) continue;
        if (selector->currentIndex() != index) {
            selector->setCurrentIndex(index);  // CBChange: builds the panel
        } else {
            form->BuildSmilePanel();
        }
        ProcessEvents();
        const auto& cells = form->SmileCells();
        const bool complete = form->SmileCount() == category.pictures &&
                              std::all_of(cells.begin(), cells.end(),
                                          [](const auto& c) { return c && c->isLoaded(); });
        if (!complete || !presenter.shown.isEmpty()) {
            throw CannotRun("the panel for " + category.folder + " holds " +
                            std::to_string(form->SmileCount()) + " of " +
                            std::to_string(category.pictures) + " pictures " +
                            presenter.shown.join(" | ").toStdString());
        }
        QStringList paths;
        for (const fs::path& file : category.files) paths << platform::FromFsPath(file);
        DecodeFirstFrames(paths);  // warm the file cache and the reader

        BuildRow row{category.pictures, animate, RunsFor(category.pictures, quick), 0, 0};
        std::vector<double> builds;
        std::vector<double> floors;
        for (int run = 0; run < row.runs; ++run) {
            floors.push_back(DecodeFirstFrames(paths));
            const auto start = Clock::now();
            form->BuildSmilePanel();
            builds.push_back(MillisecondsSince(start));
            ProcessEvents();  // paint, as the program's event loop would before anything else
        }
        if (form->SmileCount() != category.pictures || !presenter.shown.isEmpty()) {
            throw CannotRun("rebuilding " + category.folder + " failed");
        }
        row.buildMs = Median(builds);
        row.floorMs = Median(floors);
        rows.push_back(row);
    }
    return rows;
}

struct ProgramRow {
    std::string label;
    std::string key;
    int pictures = 0;
    bool animate = false;
    ProgramRunResult result;
};

std::string Verdict(bool met) { return met ? "met" : "MISSED"; }

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

struct Options {
    std::string program = ZELVOR_BENCH_PROGRAM;
    std::string jsonFile;
    std::string screenshot;
    bool keep = false;
    bool runProgram = true;
    bool runBuild = true;
    bool quick = false;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
        } else if (arg == "--quick") {
            options.quick = true;
        } else {
            throw CannotRun("unknown argument " + arg);
        }
    }
    return options;
}

fs::path MakeScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zelvor-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) throw CannotRun("cannot create a temporary folder");
    return pattern;
}

// HOME, the XDG folders and TEMP of the benchmark and of every program it starts.
QStringList ScratchEnvironment(const fs::path& scratch, const std::string& runtimeName) {
    const fs::path runtime = scratch / runtimeName;
    fs::create_directories(runtime);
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
    const Options options = ParseOptions(argc, argv);
    const fs::path scratch = MakeScratchFolder();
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

    for (const QString& entry : ScratchEnvironment(scratch, "runtime")) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        setenv(entry.left(equals).toLocal8Bit().constData(),
               entry.mid(equals + 1).toLocal8Bit().constData(), 1);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("WAYLAND_DISPLAY");

    platform::SetEndProgramHook([] { throw platform::ProgramEnded{}; });
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("Zelvor"));
    RecordingPresenter presenter;
    platform::SetMessagePresenter(&presenter);

    // The portable folder: im/<folder>/ per category.
    const fs::path programDir = scratch / "Zelvor";
    std::vector<Category> categories = {
        {"Смайлы 13", "s13", 13, {}},
        {"Смайлы 300", "s300", 300, {}},
        {"Смайлы 1000", "s1000", 1000, {}},
        {"Пустая", "empty", 0, {}},
    };
    std::uint32_t seed = 1251;
    for (Category& category : categories) {
        const fs::path folder = programDir / "im" / category.folder;
        fs::create_directories(folder);
        category.files = WriteSmileys(folder, category.pictures, seed++);
    }
    const Category& c13 = categories[0];
    const Category& c300 = categories[1];
    const Category& c1000 = categories[2];
    const Category& empty = categories[3];

    std::cout << "Smiley panel benchmark: " << std::thread::hardware_concurrency() << " cores, Qt "
              << qVersion() << "\n\n"
              << std::flush;

    // 1. Building the panel, animation on (as in the runs below) and off.
    std::vector<BuildRow> builds;
    for (const bool animate : {true, false}) {
        if (!options.runBuild) break;
        const std::vector<const Category*> order = {&c13, &c300, &c1000};
        const auto rows = MeasureBuilds(programDir, order, animate, presenter, options.quick);
        builds.insert(builds.end(), rows.begin(), rows.end());
        ProcessEvents();
    }
    std::cout << "1. Building the panel (BuildSmilePanel, offscreen; median of the runs)\n"
              << "   floor: reading and decoding the same files' first frames (QImageReader)\n\n"
              << "   pictures  animation  runs   build ms   floor ms   ratio   aim <= "
              << Fixed(kBuildAimRatio, 1) << "x\n";
    for (const BuildRow& row : builds) {
        char line[160];
        std::snprintf(line, sizeof line, "   %8d  %-9s  %4d  %9.2f  %9.2f  %6.2f   %s\n",
                      row.pictures, row.animate ? "on" : "off", row.runs, row.buildMs, row.floorMs,
                      row.ratio(), Verdict(row.ratio() <= kBuildAimRatio).c_str());
        std::cout << line;
    }
    std::cout << "\n" << std::flush;

    // 2 and 3. The program itself.
    std::vector<ProgramRow> runs;
    std::string displayNote;
    bool programFailed = false;
    if (options.runProgram) {
        const fs::path program = options.program;
        if (program.empty() || !fs::exists(program)) {
            throw CannotRun("the program is not built: " + program.string());
        }
        fs::copy_file(program, programDir / "zelvor", fs::copy_options::overwrite_existing);
        VirtualDisplay display;
        const bool onDisplay = display.start();
        displayNote = onDisplay ? "Xvfb " + display.display().toStdString() +
                                      (display.hasWindowManager() ? " with openbox" : "")
                                : "offscreen platform (Xvfb is missing or would not start)";
        std::cout << "2./3. The program on " << displayNote << ": start, wait "
                  << (onDisplay ? "for its window" : "until its memory stops growing")
                  << ", settle 3 s, then 10 s idle\n\n"
                  << std::flush;

        runs = {
            {"empty category, animation on (floor)", "empty_animated", 0, true, {}},
            {"300 pictures, animation off (floor)", "p300_still", 300, false, {}},
            {"300 pictures, animation on", "p300_animated", 300, true, {}},
            {"1,000 pictures, animation on", "p1000_animated", 1000, true, {}},
        };
        int number = 0;
        for (ProgramRow& run : runs) {
            const Category& first = run.pictures == 0 ? empty : run.pictures == 300 ? c300 : c1000;
            std::vector<const Category*> order = {&first};
            for (const Category& other : categories) {
                if (&other != &first) order.push_back(&other);
            }
            WriteCategoryFile(programDir, order);
            WriteSettingsFile(programDir, run.animate);
            ProgramRunOptions runOptions;
            runOptions.executable = platform::FromFsPath(programDir / "zelvor");
            runOptions.environment =
                ScratchEnvironment(scratch, "runtime" + std::to_string(++number));
            runOptions.display = onDisplay ? &display : nullptr;
            runOptions.logFile =
                platform::FromFsPath(scratch / ("program" + std::to_string(number) + ".log"));
            if (run.pictures == 1000 && !options.screenshot.empty()) {
                runOptions.screenshot = QString::fromStdString(options.screenshot);
            }
            run.result = RunProgramIdle(runOptions);
            if (!run.result.ok) {
                // Once more before giving up: a run can be disturbed from outside.
                std::cout << "   " << run.label << ": " << run.result.error << "; once more\n"
                          << std::flush;
                runOptions.environment =
                    ScratchEnvironment(scratch, "runtime" + std::to_string(number) + "b");
                run.result = RunProgramIdle(runOptions);
            }
            if (!run.result.ok) {
                programFailed = true;
                std::cout << "   " << run.label << ": " << run.result.error << "\n";
                std::ifstream log(scratch / ("program" + std::to_string(number) + ".log"));
                for (std::string line; std::getline(log, line);)
                    std::cout << "     | " << line << "\n";
            }
        }

        std::cout << "   first category                          up s  VmRSS MiB  VmHWM MiB"
                     "  CPU % of a core  X server %  rest of machine %\n";
        const auto percent = [](double value) {
            return value < 0 ? std::string("-") : Fixed(value, 2);
        };
        for (const ProgramRow& run : runs) {
            if (!run.result.ok) continue;
            char line[220];
            std::snprintf(line, sizeof line, "   %-38s %5.1f  %9.1f  %9.1f  %15.2f  %10s  %17s\n",
                          run.label.c_str(), run.result.startSeconds,
                          run.result.afterIdle.rssKb / 1024.0, run.result.afterIdle.hwmKb / 1024.0,
                          run.result.cpuPercent, percent(run.result.serverCpuPercent).c_str(),
                          percent(run.result.othersCpuPercent).c_str());
            std::cout << line;
        }
        std::cout
            << "   (rest of machine: other processes busy meanwhile, % of one core; a busy machine "
               "inflates the figures)\n";
        const ProgramRunResult& floorRun = runs[0].result;
        const ProgramRunResult& stillRun = runs[1].result;
        const ProgramRunResult& animatedRun = runs[2].result;
        const ProgramRunResult& bigRun = runs[3].result;
        std::cout << "\n";
        if (floorRun.ok && bigRun.ok) {
            std::cout << "   memory, 1,000 animated pictures vs empty category: VmRSS "
                      << Fixed(bigRun.afterIdle.rssKb / 1024.0, 1) << " / "
                      << Fixed(floorRun.afterIdle.rssKb / 1024.0, 1) << " MiB = "
                      << Fixed(double(bigRun.afterIdle.rssKb) / floorRun.afterIdle.rssKb, 2)
                      << "x (+"
                      << Fixed((bigRun.afterIdle.rssKb - floorRun.afterIdle.rssKb) / 1024.0, 1)
                      << " MiB, "
                      << Fixed((bigRun.afterIdle.rssKb - floorRun.afterIdle.rssKb) / 1000.0, 1)
                      << " KiB a picture); VmHWM "
                      << Fixed(double(bigRun.afterIdle.hwmKb) / floorRun.afterIdle.hwmKb, 2)
                      << "x (no aim set)\n";
        }
        if (animatedRun.ok) {
            std::cout << "   idle CPU, 300 animated cells: " << Fixed(animatedRun.cpuPercent, 2)
                      << " % of one core";
            if (stillRun.ok) {
                std::cout << "; floor, the same with animation off: "
                          << Fixed(stillRun.cpuPercent, 2) << " % (animation adds "
                          << Fixed(animatedRun.cpuPercent - stillRun.cpuPercent, 2) << " points";
                if (stillRun.cpuPercent > 0) {
                    std::cout << ", " << Fixed(animatedRun.cpuPercent / stillRun.cpuPercent, 1)
                              << "x";
                }
                std::cout << ")";
            }
            if (floorRun.ok) {
                std::cout << "; empty category: " << Fixed(floorRun.cpuPercent, 2) << " %";
            }
            std::cout << "\n   aim: under " << Fixed(kIdleCpuAimPercent, 0)
                      << " % of one core: " << Verdict(animatedRun.cpuPercent < kIdleCpuAimPercent)
                      << "\n";
        }
        std::cout << "\n";
    }

    // One machine-readable line (and the same in --json FILE).
    std::ostringstream json;
    json << "{\"cores\":" << std::thread::hardware_concurrency()
         << ",\"qt\":" << JsonString(qVersion())
         << ",\"aims\":{\"build_ratio_max\":" << kBuildAimRatio
         << ",\"idle_cpu_percent_max_300_animated\":" << kIdleCpuAimPercent << "},\"build\":[";
    for (std::size_t i = 0; i < builds.size(); ++i) {
        const BuildRow& row = builds[i];
        json << (i ? "," : "") << "{\"pictures\":" << row.pictures
             << ",\"animation\":" << (row.animate ? "true" : "false") << ",\"runs\":" << row.runs
             << ",\"build_ms\":" << Fixed(row.buildMs, 3)
             << ",\"floor_ms\":" << Fixed(row.floorMs, 3) << ",\"ratio\":" << Fixed(row.ratio(), 3)
             << ",\"aim_met\":" << (row.ratio() <= kBuildAimRatio ? "true" : "false") << "}";
    }
    json << "]";
    if (options.runProgram) {
        json << ",\"display\":" << JsonString(displayNote) << ",\"program\":{";
        bool firstRun = true;
        for (const ProgramRow& run : runs) {
            json << (firstRun ? "" : ",") << JsonString(run.key) << ":";
            firstRun = false;
            if (!run.result.ok) {
                json << "{\"error\":" << JsonString(run.result.error) << "}";
                continue;
            }
            json << "{\"pictures\":" << run.pictures
                 << ",\"animation\":" << (run.animate ? "true" : "false")
                 << ",\"up_s\":" << Fixed(run.result.startSeconds, 2)
                 << ",\"vmrss_kb\":" << run.result.afterIdle.rssKb
                 << ",\"vmhwm_kb\":" << run.result.afterIdle.hwmKb
                 << ",\"vmrss_settled_kb\":" << run.result.settled.rssKb
                 << ",\"cpu_percent\":" << Fixed(run.result.cpuPercent, 3)
                 << ",\"x_server_cpu_percent\":" << Fixed(run.result.serverCpuPercent, 3)
                 << ",\"rest_of_machine_cpu_percent\":" << Fixed(run.result.othersCpuPercent, 3)
                 << "}";
        }
        json << "}";
        const ProgramRunResult& floorRun = runs[0].result;
        const ProgramRunResult& animatedRun = runs[2].result;
        const ProgramRunResult& bigRun = runs[3].result;
        if (floorRun.ok && bigRun.ok) {
            json << ",\"rss_ratio_1000_vs_empty\":"
                 << Fixed(double(bigRun.afterIdle.rssKb) / floorRun.afterIdle.rssKb, 3);
        }
        if (animatedRun.ok) {
            json << ",\"idle_cpu_aim_met\":"
                 << (animatedRun.cpuPercent < kIdleCpuAimPercent ? "true" : "false");
        }
    }
    json << "}";
    std::cout << "BENCH_JSON " << json.str() << "\n";
    if (!options.jsonFile.empty()) {
        std::ofstream out(options.jsonFile, std::ios::trunc);
        out << json.str() << "\n";
    }
    platform::SetMessagePresenter(nullptr);
    return programFailed ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const platform::ProgramEnded&) {
        std::cerr
            << "smile_panel_bench: the window ended the program (a fatal error in the fixture)\n";
    } catch (const std::exception& error) {
        std::cerr << "smile_panel_bench: cannot run: " << error.what() << "\n";
    }
    return 2;
}

// The program's start against the floor: a bare Qt Widgets window of the same size with one
// label and a tray icon (startup_floor_window, built with the program's flags), measured in the
// same run on the same virtual desktop (Xvfb, openbox, trayer), in interleaved rounds:
//
//  - first frame: from starting the process until its 446 × 274 window first holds something
//    drawn (the X server's DAMAGE events, the window's pixels read back);
//  - instructions to the first frame: the same start under callgrind, whose counts are asked
//    for (vgdb "dump") as soon as the first frame is seen; a count does not change with the
//    load of the machine as a time does;
//  - resident memory (VmRSS) one second after the first frame.
//
// The program runs in a portable folder of its own, a copy of the built program folder (the
// shipped categories and settings), with HOME, the XDG folders and TEMP in a temporary folder.
// A benchmark, not a test: it prints each figure beside the floor's and the aim, and fails only
// when it cannot run.
//
// Usage: startup_floor [--quick] [--rounds N] [--counted N] [--program PATH] [--floor PATH]
//                      [--json FILE] [--keep]
//   --keep  keeps the temporary folder, with the callgrind dumps (callgrind.<n>.1) for a look
#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchRun.h"
#include "ProgramProbe.h"
#include "X11Watch.h"

#ifndef ZELVOR_BENCH_PROGRAM
#define ZELVOR_BENCH_PROGRAM ""
#endif
#ifndef ZELVOR_BENCH_FLOOR
#define ZELVOR_BENCH_FLOOR ""
#endif

namespace fs = std::filesystem;
using namespace zelvor::bench;

namespace {

constexpr int kWidth = 446;
constexpr int kHeight = 274;
constexpr double kFrameAim = 1.2;
constexpr double kInstructionAim = 1.3;
constexpr double kMemoryAim = 1.2;

struct CannotRun : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void KillAndWait(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(10000);
}

QProcessEnvironment DesktopEnvironment(const VirtualDisplay& display) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.display());
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

struct Started {
    double firstFrameMs = 0;
    long rssKb = 0;
};

// One start of `executable` (in its own folder), until its first frame and a second after.
Started RunOnce(const VirtualDisplay& display, const QString& executable) {
    FirstFrameWatch watch(display.display().toStdString());
    if (!watch.ok()) throw CannotRun("the X server has no DAMAGE extension");
    QProcess program;
    program.setProcessEnvironment(DesktopEnvironment(display));
    program.setWorkingDirectory(QFileInfo(executable).absolutePath());
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(QProcess::nullDevice());
    const auto started = SteadyClock::now();
    program.start(executable, {});
    const auto frame = watch.waitForFirstFrame(kWidth, kHeight, 60);
    if (!frame) {
        KillAndWait(program);
        throw CannotRun(executable.toStdString() + " showed no window within 60 s");
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto memory = ReadMemory(static_cast<long>(program.processId()));
    KillAndWait(program);
    if (!memory) throw CannotRun(executable.toStdString() + " ended after its first frame");
    return {Ms(*frame - started), memory->rssKb};
}

// The instructions callgrind counted in a dump (its "totals:" or "summary:" line).
std::optional<double> DumpedInstructions(const fs::path& file) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        for (const char* key : {"totals:", "summary:"}) {
            if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::strlen(key)));
        }
    }
    return std::nullopt;
}

// One start under callgrind; its counts are dumped as soon as the first frame is seen.
double CountOnce(const VirtualDisplay& display, const QString& executable, const fs::path& scratch,
                 int number) {
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    const QString vgdb = QStandardPaths::findExecutable(QStringLiteral("vgdb"));
    if (valgrind.isEmpty() || vgdb.isEmpty()) throw CannotRun("valgrind is not installed");
    const fs::path out = scratch / ("callgrind." + std::to_string(number));
    const QString prefix =
        QString::fromStdString((scratch / ("vgdb." + std::to_string(number))).string());
    FirstFrameWatch watch(display.display().toStdString());
    QProcess program;
    program.setProcessEnvironment(DesktopEnvironment(display));
    program.setWorkingDirectory(QFileInfo(executable).absolutePath());
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setStandardErrorFile(QProcess::nullDevice());
    program.start(
        valgrind,
        {QStringLiteral("--tool=callgrind"),
         QStringLiteral("--callgrind-out-file=") + QString::fromStdString(out.string()),
         QStringLiteral("--vgdb=yes"), QStringLiteral("--vgdb-prefix=") + prefix, executable});
    if (!watch.waitForFirstFrame(kWidth, kHeight, 300)) {
        KillAndWait(program);
        throw CannotRun(executable.toStdString() + " under callgrind showed no window in 300 s");
    }
    // Stopped where the frame was seen while vgdb hands over its request, so that what the
    // program does next (in the time vgdb takes to start) is not counted: once it goes on, it
    // takes the request within a few thousand blocks (valgrind's --vgdb-poll).
    const auto pid = static_cast<pid_t>(program.processId());
    kill(pid, SIGSTOP);
    QProcess dump;
    dump.start(vgdb, {QStringLiteral("--vgdb-prefix=") + prefix,
                      QStringLiteral("--pid=%1").arg(pid), QStringLiteral("dump")});
    dump.waitForStarted(10000);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, SIGCONT);
    dump.waitForFinished(60000);
    const fs::path dumped = out.string() + ".1";
    std::optional<double> counted;
    for (int wait = 0; wait < 600 && !counted; ++wait) {
        if (fs::exists(dumped)) counted = DumpedInstructions(dumped);
        if (!counted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    KillAndWait(program);
    if (!counted) throw CannotRun("callgrind wrote no counts for " + executable.toStdString());
    return *counted;
}

// The program folder as the build assembles it, copied beside the bench's own files, so that
// nothing it writes reaches the build.
QString CopyProgramFolder(const QString& executable, const fs::path& scratch) {
    const fs::path from = fs::path(executable.toStdString()).parent_path();
    const fs::path to = scratch / "Zelvor";
    fs::create_directories(to);
    for (const char* name : {"spisok.txt", "Zelvor.ini", "im", "translations", "Help.chm"}) {
        if (fs::exists(from / name)) {
            fs::copy(from / name, to / name, fs::copy_options::recursive);
        }
    }
    fs::copy_file(executable.toStdString(), to / "zelvor");
    return QString::fromStdString((to / "zelvor").string());
}

struct Figures {
    std::vector<double> frameMs, rssMiB, instructions;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    int rounds = 11;
    int counted = 2;
    QString program = QStringLiteral(ZELVOR_BENCH_PROGRAM);
    QString floor = QStringLiteral(ZELVOR_BENCH_FLOOR);
    std::string json;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool more = i + 1 < argc;
        if (arg == "--quick") {
            rounds = 3;
            counted = 1;
        } else if (arg == "--rounds" && more) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--counted" && more) {
            counted = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--program" && more) {
            program = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--floor" && more) {
            floor = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--json" && more) {
            json = argv[++i];
        } else if (arg == "--keep") {
            keep = true;
        } else {
            std::cerr << "usage: startup_floor [--quick] [--rounds N] [--counted N] "
                         "[--program PATH] [--floor PATH] [--json FILE] [--keep]\n";
            return 2;
        }
    }

    std::optional<ScratchHome> home = ScratchHome::Make("startup");
    if (!home) {
        std::cerr << "cannot make a temporary folder\n";
        return 2;
    }
    if (keep) home->Keep();
    const fs::path& scratch = home->path();

    try {
        if (!QFileInfo(program).isExecutable() || !QFileInfo(floor).isExecutable()) {
            throw CannotRun("no program or floor to start (--program, --floor)");
        }
        const QString copied = CopyProgramFolder(program, scratch);
        VirtualDisplay display;
        if (!display.start()) throw CannotRun("no virtual X server (Xvfb)");
        const bool tray = display.startTray();

        // One start of each first, so that both find the font and file caches warm.
        RunOnce(display, floor);
        RunOnce(display, copied);
        Figures floorFigures, programFigures;
        for (int round = 0; round < rounds; ++round) {
            // Interleaved, and in turns first, so that a disturbance touches both alike.
            for (int turn = 0; turn < 2; ++turn) {
                const bool floorNow = (round + turn) % 2 == 0;
                const Started run = RunOnce(display, floorNow ? floor : copied);
                Figures& figures = floorNow ? floorFigures : programFigures;
                figures.frameMs.push_back(run.firstFrameMs);
                figures.rssMiB.push_back(static_cast<double>(run.rssKb) / 1024.0);
            }
        }
        for (int run = 0; run < counted; ++run) {
            floorFigures.instructions.push_back(CountOnce(display, floor, scratch, 2 * run));
            programFigures.instructions.push_back(CountOnce(display, copied, scratch, 2 * run + 1));
        }

        std::printf(
            "Start-up against the floor (a bare Qt window of 446 x 274 with a label and "
            "a tray icon)\n");
        std::printf("   Xvfb %s, %s, %s; %d interleaved round(s), %d callgrind start(s) each\n\n",
                    display.display().toStdString().c_str(),
                    display.hasWindowManager() ? "openbox" : "no window manager",
                    tray ? "trayer" : "no tray", rounds, counted);
        std::printf("   %-34s %12s %12s %8s   %s\n", "figure (median)", "program", "floor", "ratio",
                    "aim");
        std::ostringstream out;
        out << "{";
        const auto row = [&](const char* name, const char* key, const std::vector<double>& mine,
                             const std::vector<double>& base, double aim, const char* unit,
                             double scale) {
            if (mine.empty() || base.empty()) return;
            const double a = Median(mine) / scale;
            const double b = Median(base) / scale;
            const double ratio = a / b;
            std::printf("   %-34s %10.2f %s %10.2f %s %8.2f   <= %.1fx: %s\n", name, a, unit, b,
                        unit, ratio, aim, ratio <= aim ? "met" : "MISSED");
            out << (out.tellp() > 1 ? ", " : "") << "\"" << key << "\": {\"program\": " << a
                << ", \"floor\": " << b << ", \"ratio\": " << ratio << "}";
        };
        row("first frame", "first_frame_ms", programFigures.frameMs, floorFigures.frameMs,
            kFrameAim, "ms", 1);
        row("instructions to the first frame", "instructions_m", programFigures.instructions,
            floorFigures.instructions, kInstructionAim, "M ", 1e6);
        row("VmRSS 1 s after the first frame", "rss_mib", programFigures.rssMiB,
            floorFigures.rssMiB, kMemoryAim, "MiB", 1);
        out << "}";
        std::printf("\nBENCH_JSON %s\n", out.str().c_str());
        if (!json.empty()) std::ofstream(json) << out.str() << "\n";
    } catch (const CannotRun& error) {
        std::cerr << "startup_floor: " << error.what() << "\n";
        return 2;
    }
    return 0;
}

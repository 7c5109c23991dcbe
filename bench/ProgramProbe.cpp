/*
 * Starts a program on a virtual X display or offscreen, waits until it is up, lets it sit idle and
 * measures its memory and processor time. RunProgramIdle drives one run: it polls for a viewable
 * window or a steady resident size, then takes the difference of two readings of the kernel's
 * running totals and divides it by the wall time between them. VirtualDisplay owns the server,
 * window manager and tray processes, and its start() must succeed before startTray() or a run can
 * use it.
 */
#include "ProgramProbe.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace zelvor::bench {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Asks first and forces later: up to 5 s after terminate(), then kill() and up to 2 s more, so a
// process that ignores the request holds the caller up for about 7 s.
void Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

// Runs a small X tool to its end and returns what it printed.
QString RunTool(const QString& tool, const QStringList& arguments, const QString& display) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    // Also false when the tool could not be started, so the caller gets the same empty text as
    // after the 10 s limit.
    if (!process.waitForFinished(10000)) {
        Stop(process);
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// True once a top-level window titled "Zelvor" is mapped and viewable: the program shows its
// window only after the start-up sequence, the panel included, has run.
bool WindowIsUp(const QString& xwininfo, const QString& display) {
    // Takes the id in front of the exact title: 0x1400007 from 0x1400007 "Zelvor":. The closing
    // quote keeps out longer titles that begin with the same word.
    static const QRegularExpression line(QStringLiteral("(0x[0-9a-fA-F]+) \"Zelvor\":"));
    const QString tree =
        RunTool(xwininfo, {QStringLiteral("-root"), QStringLiteral("-tree")}, display);
    // Several windows can carry the title, and one viewable among them is enough. An empty tree
    // from a failed tool has no match and gives false.
    for (auto match = line.globalMatch(tree); match.hasNext();) {
        const QString id = match.next().captured(1);
        const QString info = RunTool(xwininfo, {QStringLiteral("-id"), id}, display);
        if (info.contains(QStringLiteral("IsViewable"))) return true;
    }
    return false;
}

// " (exit code N)" or " (signal N)" of a program that has ended by itself.
std::string HowItEnded(QProcess& program) {
    // The caller noticed the end through /proc; QProcess has to learn of it too before its exit
    // status and code mean anything.
    if (!program.waitForFinished(5000)) {
        Stop(program);
        return " (it did not end)";
    }
    if (program.exitStatus() == QProcess::CrashExit) {
        return " (crashed: " + program.errorString().toStdString() + ")";
    }
    return " (exit code " + std::to_string(program.exitCode()) + ")";
}

}  // namespace

std::optional<ProcessMemory> ReadMemory(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    if (!in) return std::nullopt;
    ProcessMemory memory;
    bool haveRss = false;
    // "VmRSS: 51234 kB" splits into the key with its colon and 51234. Where the second word is no
    // number, kb becomes 0, but such a line matches neither key.
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string key;
        long kb = 0;
        fields >> key >> kb;
        if (key == "VmRSS:") {
            memory.rssKb = kb;
            haveRss = true;
        } else if (key == "VmHWM:") {
            memory.hwmKb = kb;
        }
    }
    // A process that has ended (a zombie) has no memory lines left.
    if (!haveRss) return std::nullopt;
    return memory;
}

std::optional<double> ReadCpuSeconds(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!in || !std::getline(in, text)) return std::nullopt;
    // The command name in parentheses may hold spaces; the fields after it are plain.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    // Two characters on, past the parenthesis and the space, the state begins: "812 (a b) S 1"
    // leaves "S 1".
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> values;
    for (std::string value; fields >> value;) values.push_back(value);
    // values[0] is field 3 (state); utime and stime are fields 14 and 15.
    if (values.size() < 13) return std::nullopt;
    // Two fields were cut off and counting starts at 0, so field 14 sits at 11 and field 15 at 12.
    // At 100 ticks a second, 180 + 70 ticks give 2.5 s.
    const double ticks = std::stod(values[11]) + std::stod(values[12]);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::optional<double> ReadMachineBusySeconds() {
    std::ifstream in("/proc/stat");
    std::string label;
    if (!in || !(in >> label) || label != "cpu") return std::nullopt;
    // user nice system idle iowait irq softirq steal (guest time is already in user)
    double ticks[8] = {};
    for (double& value : ticks) {
        if (!(in >> value)) return std::nullopt;
    }
    const double busy = ticks[0] + ticks[1] + ticks[2] + ticks[5] + ticks[6] + ticks[7];
    return busy / static_cast<double>(sysconf(_SC_CLK_TCK));
}

VirtualDisplay::VirtualDisplay() = default;

// The server goes last because the tray and the window manager are its clients and lose their
// connection when it ends.
VirtualDisplay::~VirtualDisplay() {
    if (tray_) Stop(*tray_);
    if (windowManager_) Stop(*windowManager_);
    if (server_) Stop(*server_);
}

bool VirtualDisplay::start() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) return false;
    // A number whose server does not come up is given up and the search goes on with the next one,
    // up to 159.
    for (int number = 90; number < 160; ++number) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        if (QFileInfo::exists(socket) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
            continue;
        }
        auto server = std::make_unique<QProcess>();
        server->setProcessChannelMode(QProcess::MergedChannels);
        server->setStandardOutputFile(QProcess::nullDevice());
        server->start(xvfb, {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1024x768x24"),
                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server->waitForStarted(5000)) continue;
        const auto started = Clock::now();
        // A started process does not accept clients yet, so its socket is awaited for up to 10 s.
        // waitForFinished(100) serves as the pause between looks and returns true early when the
        // server dies, which ends the loop at once.
        while (!QFileInfo::exists(socket) && SecondsSince(started) < 10 &&
               !server->waitForFinished(100)) {
        }
        if (server->state() != QProcess::Running || !QFileInfo::exists(socket)) {
            Stop(*server);
            continue;  // another server took the number meanwhile
        }
        server_ = std::move(server);
        display_ = QStringLiteral(":%1").arg(number);
        break;
    }
    if (!server_) return false;

    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (!openbox.isEmpty()) {
        windowManager_ = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        windowManager_->setProcessEnvironment(environment);
        windowManager_->setProcessChannelMode(QProcess::MergedChannels);
        windowManager_->setStandardOutputFile(QProcess::nullDevice());
        windowManager_->start(openbox, {});
        // The window manager is optional: without one start() still succeeds, and
        // hasWindowManager() reports the null pointer. waitForStarted() does not tell when it has
        // taken charge of the display, hence the pause.
        if (!windowManager_->waitForStarted(5000)) {
            windowManager_.reset();
        } else {
            Sleep(1.0);
        }
    }
    return true;
}

bool VirtualDisplay::startTray() {
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (trayer.isEmpty() || !server_) return false;
    tray_ = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    tray_->setProcessEnvironment(environment);
    tray_->setProcessChannelMode(QProcess::MergedChannels);
    tray_->setStandardOutputFile(QProcess::nullDevice());
    tray_->start(trayer,
                 {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                  QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                  QStringLiteral("--height"), QStringLiteral("24")});
    if (!tray_->waitForStarted(5000)) {
        tray_.reset();
        return false;
    }
    // Its selection is taken within a moment; the programs started later find it there.
    Sleep(1.0);
    return tray_->state() == QProcess::Running;
}

bool VirtualDisplay::running() const { return server_ && server_->state() == QProcess::Running; }

long VirtualDisplay::serverPid() const {
    return server_ ? static_cast<long>(server_->processId()) : 0;
}

// Blocks the calling thread for the start-up plus settleSeconds plus idleSeconds. A failure
// returns early with ok still false and error filled in.
ProgramRunResult RunProgramIdle(const ProgramRunOptions& options) {
    ProgramRunResult result;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : options.environment) {
        // Splits at the first equals sign, so a value may hold more of them: A=b=c sets A to b=c.
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (options.display) {
        environment.insert(QStringLiteral("DISPLAY"), options.display->display());
        // An inherited platform choice would take precedence over the display given here.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QFileInfo(options.executable).absolutePath());
    program.setProcessChannelMode(QProcess::MergedChannels);
    if (!options.logFile.isEmpty()) program.setStandardOutputFile(options.logFile);

    const auto started = Clock::now();
    program.start(options.executable, {});
    if (!program.waitForStarted(10000)) {
        result.error = "cannot start " + options.executable.toStdString() + ": " +
                       program.errorString().toStdString();
        return result;
    }
    const long pid = static_cast<long>(program.processId());
    const auto gone = [&] { return !ReadMemory(pid).has_value(); };

    // Up: on a display, the window is viewable; offscreen (or without xwininfo), the resident
    // size has stopped growing.
    const QString xwininfo =
        options.display ? QStandardPaths::findExecutable(QStringLiteral("xwininfo")) : QString();
    bool up = false;
    long lastRss = 0;
    int steady = 0;
    while (!up && SecondsSince(started) < options.startLimitSeconds) {
        if (gone()) break;
        if (!xwininfo.isEmpty()) {
            up = WindowIsUp(xwininfo, options.display->display());
            if (!up) Sleep(0.02);  // fine enough to compare start-up times of a few tenths
        } else {
            Sleep(0.3);
            const auto memory = ReadMemory(pid);
            if (!memory) break;
            const long change = memory->rssKb - lastRss;
            // Counts samples in a row that grew by less than 1 percent: from 50000 to 50400 kB,
            // 40000 is below 50000 and counts; growth to 50600 gives 60000 and resets the count.
            // The first sample has nothing to compare with, so at least four are needed.
            steady = (lastRss > 0 && change * 100 < lastRss) ? steady + 1 : 0;
            lastRss = memory->rssKb;
            up = steady >= 3 && SecondsSince(started) > 1.5;
        }
    }
    // Without a display or xwininfo this cannot be below 1.5 s, so such a figure does not compare
    // with one from a watched window.
    result.startSeconds = SecondsSince(started);
    if (!up) {
        if (gone()) {
            result.error = "the program ended during start-up" + HowItEnded(program);
        } else {
            result.error = "the program did not come up in " +
                           std::to_string(static_cast<int>(options.startLimitSeconds)) + " s";
            Stop(program);
        }
        return result;
    }

    Sleep(options.settleSeconds);
    const auto settled = ReadMemory(pid);
    if (!settled) {
        result.error = "the program ended after start-up" + HowItEnded(program);
        return result;
    }
    result.settled = *settled;
    // The memory has been read already and RunTool() waits for the picture, so taking it falls
    // outside both the settled figure and the idle window.
    if (options.display && !options.screenshot.isEmpty()) {
        const QString import = QStandardPaths::findExecutable(QStringLiteral("import"));
        if (!import.isEmpty()) {
            RunTool(import, {QStringLiteral("-window"), QStringLiteral("root"), options.screenshot},
                    options.display->display());
        }
    }

    const long serverPid = options.display ? options.display->serverPid() : 0;
    const auto cpu0 = ReadCpuSeconds(pid);
    const auto server0 = serverPid ? ReadCpuSeconds(serverPid) : std::nullopt;
    const auto machine0 = ReadMachineBusySeconds();
    const auto idleStart = Clock::now();
    Sleep(options.idleSeconds);
    const auto cpu1 = ReadCpuSeconds(pid);
    const auto server1 = serverPid ? ReadCpuSeconds(serverPid) : std::nullopt;
    const auto machine1 = ReadMachineBusySeconds();
    // Measured rather than taken from idleSeconds, because a sleep may run over and the readings
    // take time too.
    const double wall = SecondsSince(idleStart);
    const auto after = ReadMemory(pid);
    // The stat file of a zombie can still be read, so the processor figures alone would not show
    // that the program ended; the missing memory does.
    if (!cpu0 || !cpu1 || !after) {
        result.error = "the program ended while idle" + HowItEnded(program);
        return result;
    }
    // One busy core is 100: 0.25 s of processor time in 10 s is 2.5, and several busy threads can
    // exceed 100.
    result.cpuPercent = (*cpu1 - *cpu0) / wall * 100.0;
    if (server0 && server1) result.serverCpuPercent = (*server1 - *server0) / wall * 100.0;
    if (machine0 && machine1) {
        // An absent server's -1 is raised to 0 so that it does not add a percent. With 15 for the
        // machine, 2.5 for the program and 1 for the server, 11.5 is left. The readings are not
        // taken at the same instant, so the outer limit stops a result below zero.
        result.othersCpuPercent =
            std::max(0.0, (*machine1 - *machine0) / wall * 100.0 - result.cpuPercent -
                              std::max(0.0, result.serverCpuPercent));
    }
    result.afterIdle = *after;
    result.ok = true;
    Stop(program);
    return result;
}

// Call this before the QApplication is built, since Qt picks its platform then. WAYLAND_DISPLAY is
// removed even when the start fails; the other two are set only on success. The display must
// outlive the windows opened on it.
bool UseVirtualDisplay(VirtualDisplay& display) {
    unsetenv("WAYLAND_DISPLAY");
    if (!display.start()) return false;
    setenv("DISPLAY", display.display().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
}

}  // namespace zelvor::bench

#pragma once
// Runs the built program as a user would (its own portable folder, a display of its own) and
// reads what the kernel says it costs: resident memory from /proc/<pid>/status and processor
// time from /proc/<pid>/stat.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QProcess;

namespace zelvor::bench {

struct ProcessMemory {
    long rssKb = 0;  // VmRSS
    long hwmKb = 0;  // VmHWM: the peak so far
};

// Of the process `pid`, or nothing once it is gone.
std::optional<ProcessMemory> ReadMemory(long pid);
// utime + stime of all the process's threads, in seconds.
std::optional<double> ReadCpuSeconds(long pid);
// Busy time of all processors together (everything but idle and I/O wait), in seconds.
std::optional<double> ReadMachineBusySeconds();

// A virtual X server on a free display number with a window manager, stopped when destroyed.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Starts Xvfb (and openbox when installed); false when Xvfb is missing or will not start.
    bool start();
    bool running() const;
    QString display() const { return display_; }  // ":91"
    long serverPid() const;
    bool hasWindowManager() const { return windowManager_ != nullptr; }
    // Starts an XEmbed tray host (trayer, as the end-to-end tests use); false when it is
    // missing or will not start.
    bool startTray();

private:
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> windowManager_;
    std::unique_ptr<QProcess> tray_;
    QString display_;
};

struct ProgramRunResult {
    bool ok = false;
    std::string error;
    double startSeconds = 0;       // from start until the window is up (or the program has settled)
    ProcessMemory settled;         // after start-up and a few seconds of settling
    ProcessMemory afterIdle;       // at the end of the idle window
    double cpuPercent = 0;         // of one core, over the idle window
    double serverCpuPercent = -1;  // the X server over the same window; -1 without one
    double othersCpuPercent = -1;  // everything else on the machine meanwhile, % of one core
};

struct ProgramRunOptions {
    QString executable;       // the copy inside the portable folder
    QStringList environment;  // "NAME=value" entries added to (or replacing) the bench's own
    VirtualDisplay* display = nullptr;  // nullptr: the offscreen platform
    double settleSeconds = 3;
    double idleSeconds = 10;
    double startLimitSeconds = 120;  // a program not up by then counts as hung
    QString logFile;                 // the program's stdout and stderr
    QString screenshot;              // when set (and on a display): the screen after settling
};

ProgramRunResult RunProgramIdle(const ProgramRunOptions& options);

// Starts `display` and points this process's Qt at it (DISPLAY, the xcb platform) with no
// Wayland display beside it; false when Xvfb is missing or will not start.
bool UseVirtualDisplay(VirtualDisplay& display);

}  // namespace zelvor::bench

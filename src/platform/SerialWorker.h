#pragma once
// Work done in the order it is handed over, on a thread of its own, so that a slow disk never
// holds up the window. Plain C++ threads: no event loop, nothing of Qt.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zelvor::platform {

class SerialWorker {
public:
    SerialWorker();
    // Runs what was handed over and not yet run, then ends the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Runs `job` after every job handed over before it. A job must not throw. Thread-safe.
    void post(std::function<void()> job);
    // Returns once every job handed over so far has run. Thread-safe.
    void waitIdle();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool ending_ = false;
    std::thread thread_;  // last: started once everything above exists
};

}  // namespace zelvor::platform

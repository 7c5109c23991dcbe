#pragma once
// What the benchmarks learn from a virtual X server as a client of their own: when a window
// first shows something drawn (the DAMAGE extension), and how long a window's event loop
// keeps it waiting (_NET_WM_PING round trips, which a Qt window answers from its main thread).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace zelvor::bench {

using SteadyClock = std::chrono::steady_clock;

// Sees every top-level window made on the display after it was constructed.
class FirstFrameWatch {
public:
    // `display` as in DISPLAY (":91").
    explicit FirstFrameWatch(const std::string& display);
    ~FirstFrameWatch();
    FirstFrameWatch(const FirstFrameWatch&) = delete;
    FirstFrameWatch& operator=(const FirstFrameWatch&) = delete;

    // Connected, with the DAMAGE extension.
    bool ok() const { return ok_; }
    // The moment a window of `width` × `height` made since then first holds more than one
    // colour (so it has been drawn, not only cleared), or nothing after `timeoutSeconds`.
    std::optional<SteadyClock::time_point> waitForFirstFrame(int width, int height,
                                                             double timeoutSeconds);

private:
    bool Drawn(std::uint32_t window, int width, int height);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint8_t damageEvent_ = 0;
    bool ok_ = false;
};

// Sends _NET_WM_PING to a window every millisecond from a thread of its own and times the
// answers: a window whose event loop is busy answers late, so the longest round trip over a
// stretch of time is the longest the loop kept the window waiting then.
class PingProbe {
public:
    PingProbe(const std::string& display, std::uint32_t window);
    ~PingProbe();
    PingProbe(const PingProbe&) = delete;
    PingProbe& operator=(const PingProbe&) = delete;

    bool ok() const { return ok_; }
    // Marks the start of a stretch; LongestSinceMark() is the longest round trip of the pings
    // sent since then (one still unanswered counts until now), in milliseconds.
    void Mark();
    double LongestSinceMark();
    // Whether every ping sent since the mark, but the one sent last, has been answered: the
    // loop has caught up. (The window's own thread must run meanwhile to answer them.)
    bool CaughtUp();

private:
    void Run();

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t window_ = 0;
    std::uint32_t protocols_ = 0;
    std::uint32_t ping_ = 0;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    // Sent times by sequence number, and answered times (zero while unanswered).
    std::vector<SteadyClock::time_point> sent_;
    std::vector<SteadyClock::time_point> answered_;
    std::size_t mark_ = 0;
};

}  // namespace zelvor::bench

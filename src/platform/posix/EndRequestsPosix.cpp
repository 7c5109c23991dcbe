/*
 * Carries termination signals into Qt's event loop: the handler writes a byte to a pipe, a
 * notifier wakes the loop, and its slot empties the pipe and emits endRequested(). The handlers
 * are installed last and removed first, so the pipe exists whenever they can run.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <QSocketNotifier>

#include "platform/EndRequests.h"

namespace zelvor::platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The handler may only do what is safe inside a signal: one write to a pipe, which the main
// thread's event loop watches.
int g_writeEnd = -1;

void OnEndSignal(int) {
    // The interrupted code may be about to read errno, which write() can change.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(g_writeEnd, &byte, 1);
    errno = saved;
}

}  // namespace

struct EndRequests::State {
    int pipe[2] = {-1, -1};
    QSocketNotifier* notifier = nullptr;
    struct sigaction previous[std::size(kSignals)]{};
};

EndRequests::EndRequests(QObject* parent) : QObject(parent), state_(new State) {
    // Non-blocking at both ends: a full pipe cannot stall the handler, and the draining loop stops
    // once it is empty. On failure the signals keep their earlier actions.
    if (::pipe2(state_->pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_writeEnd = state_->pipe[1];
    state_->notifier = new QSocketNotifier(state_->pipe[0], QSocketNotifier::Read, this);
    connect(state_->notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Three signals caught before the loop wakes leave three bytes but cause one emission.
        while (::read(state_->pipe[0], bytes, sizeof bytes) > 0) {
        }
        emit endRequested();
    });
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &action, &state_->previous[i]);
    }
}

EndRequests::~EndRequests() {
    if (state_->pipe[0] >= 0) {
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            ::sigaction(kSignals[i], &state_->previous[i], nullptr);
        }
        g_writeEnd = -1;
        // Deleted before its descriptor is closed, so it never watches a closed one.
        delete state_->notifier;
        ::close(state_->pipe[0]);
        ::close(state_->pipe[1]);
    }
    delete state_;
}

}  // namespace zelvor::platform

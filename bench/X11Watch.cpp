/*
 * Times a window from outside, over X connections of its own. FirstFrameWatch follows new
 * top-level windows through damage notices until one of the wanted size shows more than one
 * colour; it must be constructed before that window is created. PingProbe sends a stream of window
 * pings from its own thread and notes when the answers come back, so a busy event loop shows as a
 * long wait. Its sent and answered times share one index and one mutex; Mark() sets where the
 * later questions about them begin.
 */
#include "X11Watch.h"

#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace zelvor::bench {
namespace {

double Ms(SteadyClock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Creates the atom when the server does not know it yet; 0 means the request failed.
std::uint32_t Atom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : 0;
}

// Waits up to `ms` for the connection to have something to read.
void WaitReadable(xcb_connection_t* connection, int ms) {
    // Sees only the socket, not events xcb has already queued, so callers empty that queue before
    // they wait here.
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    poll(&fd, 1, ms);
}

}  // namespace

FirstFrameWatch::FirstFrameWatch(const std::string& display) {
    connection_ = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage || !damage->present) return;
    damageEvent_ = damage->first_event;
    // The extension expects the version exchange before its other requests; the answer itself is
    // not needed and is freed.
    std::free(xcb_damage_query_version_reply(connection_,
                                             xcb_damage_query_version(connection_, 1, 1), nullptr));
    // On the root window this reports the creation of its direct children, which are the top-level
    // windows, from now on.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    ok_ = true;
}

FirstFrameWatch::~FirstFrameWatch() {
    if (connection_) xcb_disconnect(connection_);
}

bool FirstFrameWatch::Drawn(std::uint32_t window, int width, int height) {
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(connection_,
                            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          static_cast<std::uint16_t>(width),
                                          static_cast<std::uint16_t>(height), ~0u),
                            nullptr),
        &std::free);
    // An unmapped window has no image yet.
    if (!image || image->depth < 24) return false;
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    const int count = xcb_get_image_data_length(image.get()) / 4;
    // A window of one even colour counts as not drawn yet. The mask drops the top byte, which
    // holds no colour at depth 24: 0xFF202020 and 0x00202020 are equal. Starting at 1 also keeps
    // an empty image from being read.
    for (int i = 1; i < count; ++i) {
        if ((pixels[i] & 0xFFFFFFu) != (pixels[0] & 0xFFFFFFu)) return true;
    }
    return false;
}

std::optional<SteadyClock::time_point> FirstFrameWatch::waitForFirstFrame(int width, int height,
                                                                          double timeoutSeconds) {
    if (!ok_) return std::nullopt;
    const auto deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                   std::chrono::duration<double>(timeoutSeconds));
    // Every window made since: its size, as last configured, and its damage object.
    struct Watched {
        int width = 0;
        int height = 0;
        std::uint32_t damage = 0;
    };
    std::map<std::uint32_t, Watched> windows;
    while (SteadyClock::now() < deadline) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
            xcb_poll_for_event(connection_), &std::free);
        if (!event) {
            if (xcb_connection_has_error(connection_)) return std::nullopt;
            WaitReadable(connection_, 5);
            continue;
        }
        // The top bit only marks events sent by another client. An X error, for instance about a
        // window that is already gone, arrives as type 0 and matches no branch.
        const int type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            Watched& watched = windows[created->window];
            watched.width = created->width;
            watched.height = created->height;
            // At this report level a notice comes when the damage goes from empty to not empty,
            // and no other until it has been emptied again.
            watched.damage = xcb_generate_id(connection_);
            xcb_damage_create(connection_, watched.damage, created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            // Its size stays known after a window manager has taken it into a frame.
            const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(connection_, created->window, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(connection_);
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* configured = reinterpret_cast<xcb_configure_notify_event_t*>(event.get());
            if (auto found = windows.find(configured->window); found != windows.end()) {
                found->second.width = configured->width;
                found->second.height = configured->height;
            }
        } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
            const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
            const auto found = windows.find(damaged->drawable);
            if (found == windows.end()) continue;
            // Taken before the image is fetched, so that the round trip is not counted in the
            // result.
            const auto when = SteadyClock::now();
            // Emptied before the picture is looked at: if Drawn() still finds one colour, drawing
            // done after this raises a new notice. In the opposite order, drawing between the two
            // steps could be lost.
            xcb_damage_subtract(connection_, found->second.damage, XCB_NONE, XCB_NONE);
            if (found->second.width == width && found->second.height == height &&
                Drawn(found->first, width, height)) {
                return when;
            }
        }
    }
    return std::nullopt;
}

PingProbe::PingProbe(const std::string& display, std::uint32_t window) : window_(window) {
    connection_ = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    protocols_ = Atom(connection_, "WM_PROTOCOLS");
    ping_ = Atom(connection_, "_NET_WM_PING");
    if (!protocols_ || !ping_) return;
    // The answer goes to the root window, to those who watch its structure (Qt sends it so).
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    ok_ = true;
    // Started last, because Run() uses the atoms and the root window set above.
    thread_ = std::thread([this] { Run(); });
}

PingProbe::~PingProbe() {
    // The thread uses the connection, so it must have ended before the disconnect.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (connection_) xcb_disconnect(connection_);
}

// Sends about one ping a millisecond without waiting for answers. An event loop blocked for 40 ms
// thus leaves some 40 pings open, and the oldest shows nearly the whole delay.
void PingProbe::Run() {
    auto next = SteadyClock::now();
    while (!stop_) {
        const auto now = SteadyClock::now();
        if (now >= next) {
            std::uint32_t sequence = 0;
            {
                // The entries are made before the ping is sent, so its answer finds a place at its
                // sequence number. An empty time in answered_ means no answer yet.
                const std::lock_guard lock(mutex_);
                sequence = static_cast<std::uint32_t>(sent_.size());
                sent_.push_back(now);
                answered_.push_back({});
            }
            xcb_client_message_event_t ping{};
            ping.response_type = XCB_CLIENT_MESSAGE;
            ping.format = 32;
            ping.window = window_;
            ping.type = protocols_;
            ping.data.data32[0] = ping_;
            ping.data.data32[1] = XCB_CURRENT_TIME;
            ping.data.data32[2] = window_;
            // The answer is the same message sent back: the sequence number comes with it.
            ping.data.data32[3] = sequence;
            ping.data.data32[4] = 0x5A454C56;  // tells the probe's pings from others
            // With no event mask the message goes to the client that created the window, whatever
            // events it selected.
            xcb_send_event(connection_, 0, window_, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&ping));
            xcb_flush(connection_);
            // Counted from now and not from the planned time, so a late turn is not followed by a
            // burst of pings.
            next = now + std::chrono::milliseconds(1);
        }
        while (std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{
            xcb_poll_for_event(connection_), &std::free}) {
            if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) continue;
            const auto* answer = reinterpret_cast<xcb_client_message_event_t*>(event.get());
            if (answer->window != root_ || answer->data.data32[0] != ping_ ||
                answer->data.data32[4] != 0x5A454C56) {
                continue;
            }
            const std::lock_guard lock(mutex_);
            const std::uint32_t sequence = answer->data.data32[3];
            // A number past the end belongs to no ping of this probe and is dropped.
            if (sequence < answered_.size()) answered_[sequence] = SteadyClock::now();
        }
        if (xcb_connection_has_error(connection_)) return;
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(next - SteadyClock::now());
        // A ping already due gives a negative wait, which poll() would take as no time limit at
        // all.
        WaitReadable(connection_, static_cast<int>(std::max<long long>(0, wait.count())));
    }
}

void PingProbe::Mark() {
    const std::lock_guard lock(mutex_);
    mark_ = sent_.size();
}

double PingProbe::LongestSinceMark() {
    const std::lock_guard lock(mutex_);
    const auto now = SteadyClock::now();
    double longest = 0;
    for (std::size_t i = mark_; i < sent_.size(); ++i) {
        // An open ping counts with its age so far, so a block that still lasts shows up. If one
        // was answered after 3 ms and another has been open for 40, the result is 40; without
        // pings since the mark it is 0.
        const auto end = answered_[i] == SteadyClock::time_point{} ? now : answered_[i];
        longest = std::max(longest, Ms(end - sent_[i]));
    }
    return longest;
}

bool PingProbe::CaughtUp() {
    const std::lock_guard lock(mutex_);
    // The newest ping is left out, as its answer may still be on its way: of pings 10, 11 and 12
    // since the mark, 10 and 11 must be answered. With one ping or none the result is true, so let
    // some time pass after Mark().
    for (std::size_t i = mark_; i + 1 < sent_.size(); ++i) {
        if (answered_[i] == SteadyClock::time_point{}) return false;
    }
    return true;
}

}  // namespace zelvor::bench

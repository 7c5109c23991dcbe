// A clipboard manager reduced to what the end-to-end tests need: it owns "CLIPBOARD_MANAGER",
// and when a clipboard owner asks it to save the clipboard (SAVE_TARGETS) it takes the text
// (UTF8_STRING), owns the clipboard itself and serves the text from then on. It prints
// "ready" once it runs and "saved <text>" for each text it took over.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Atom reads this too, so main must connect before it looks up a name.
xcb_connection_t* g_connection = nullptr;

// Waits for the server's reply on each call. The 0 passed for only_if_exists makes the server
// create an unknown name, so XCB_ATOM_NONE comes back only when the request fails.
xcb_atom_t Atom(const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(g_connection,
                              xcb_intern_atom(g_connection, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace

int main() {
    g_connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, so the error state is what
    // tells, and it must be checked before the setup is read.
    if (xcb_connection_has_error(g_connection)) return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(g_connection)).data;
    const xcb_window_t window = xcb_generate_id(g_connection);
    // The window is not mapped. It exists to own selections and to receive the property with the
    // converted text; an input-only window must have depth 0 and border 0.
    xcb_create_window(g_connection, 0, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    const xcb_atom_t manager = Atom("CLIPBOARD_MANAGER"), save = Atom("SAVE_TARGETS"),
                     clipboard = Atom("CLIPBOARD"), utf8 = Atom("UTF8_STRING"),
                     targets = Atom("TARGETS"), property = Atom("ZELVOR_TEST_SAVED");
    xcb_set_selection_owner(g_connection, window, manager, XCB_CURRENT_TIME);
    xcb_flush(g_connection);
    std::printf("ready\n");
    // Output into a pipe is buffered in blocks, so without the flush a waiting test would not see
    // the line.
    std::fflush(stdout);

    std::string saved;
    // An empty text can be held as well, so this flag, not the length of saved, decides whether
    // CLIPBOARD requests are served.
    bool holding = false;
    // A null event means the connection broke, which is how the program ends.
    while (xcb_generic_event_t* event = xcb_wait_for_event(g_connection)) {
        // The top bit marks events sent by another client; masking it leaves the event type.
        if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
            const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
            xcb_selection_notify_event_t answer{};
            answer.response_type = XCB_SELECTION_NOTIFY;
            answer.time = request->time;
            answer.requestor = request->requestor;
            answer.selection = request->selection;
            answer.target = request->target;
            // No property in the answer means refusal. Only the branches that write a property
            // replace it, so unknown targets, and CLIPBOARD requests before anything is held, are
            // refused.
            answer.property = XCB_NONE;
            if (request->selection == manager && request->target == save) {
                // The owner serves its text while it waits for this answer.
                xcb_convert_selection(g_connection, window, clipboard, utf8, property,
                                      XCB_CURRENT_TIME);
                xcb_flush(g_connection);
                // The conversion result comes as an event too, so this inner loop reads the queue
                // up to it and discards what arrives before it.
                while (xcb_generic_event_t* next = xcb_wait_for_event(g_connection)) {
                    const bool notified = (next->response_type & 0x7F) == XCB_SELECTION_NOTIFY;
                    std::free(next);
                    if (notified) break;
                }
                // The 1 deletes the property once it is read to its end. The length counts 32-bit
                // units, so 1 << 20 allows up to 4 MiB of text.
                xcb_get_property_reply_t* value =
                    xcb_get_property_reply(g_connection,
                                           xcb_get_property(g_connection, 1, window, property,
                                                            XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                                           nullptr);
                if (value) {
                    saved.assign(static_cast<const char*>(xcb_get_property_value(value)),
                                 static_cast<std::size_t>(xcb_get_property_value_length(value)));
                    std::free(value);
                    holding = true;
                    // Ownership moves only after the text is copied; taken earlier, the conversion
                    // request would have come back to this window.
                    xcb_set_selection_owner(g_connection, window, clipboard, XCB_CURRENT_TIME);
                    std::printf("saved %s\n", saved.c_str());
                    std::fflush(stdout);
                }
                // SAVE_TARGETS asks for an action and not for data, so the requestor gets a
                // property with zero elements.
                xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, request->requestor,
                                    request->property, XCB_ATOM_ATOM, 32, 0, nullptr);
                answer.property = request->property;
            } else if (request->selection == clipboard && holding) {
                if (request->target == targets) {
                    const xcb_atom_t offered[] = {targets, utf8};
                    xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, request->requestor,
                                        request->property, XCB_ATOM_ATOM, 32, 2, offered);
                    answer.property = request->property;
                } else if (request->target == utf8) {
                    // Format 8 counts bytes, so the size is that of the UTF-8 text without a
                    // terminating zero.
                    xcb_change_property(g_connection, XCB_PROP_MODE_REPLACE, request->requestor,
                                        request->property, utf8, 8,
                                        static_cast<std::uint32_t>(saved.size()), saved.data());
                    answer.property = request->property;
                }
            }
            // Refusals are sent as well, since a requestor waits for an answer either way. With an
            // empty event mask the event goes to the client that created the requestor window.
            xcb_send_event(g_connection, 0, request->requestor, 0,
                           reinterpret_cast<const char*>(&answer));
            xcb_flush(g_connection);
        }
        std::free(event);
    }
    return 0;
}

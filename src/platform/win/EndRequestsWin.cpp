#include "platform/EndRequests.h"

namespace zelvor::platform {

// Windows asks a windowed program to end through the session's end, which the main window
// answers itself; there are no signals to take over.
struct EndRequests::State {};

EndRequests::EndRequests(QObject* parent) : QObject(parent), state_(new State) {}

EndRequests::~EndRequests() { delete state_; }

}  // namespace zelvor::platform

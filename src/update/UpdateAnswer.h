#pragma once
// What the user is told of an update check's outcome: the question about a newer version (and,
// on Yes, the download address handed to the desktop's opener, or why it is not), and for a
// check the user started, that the installed version is the newest. Main thread only.
class QWidget;
struct UpdateOutcome;

namespace zelvor::platform {
class MessagePresenter;
class DesktopOpener;
}  // namespace zelvor::platform

// `owner` owns every message.
void TellUpdateOutcome(const UpdateOutcome& outcome, QWidget* owner,
                       zelvor::platform::MessagePresenter& messages,
                       zelvor::platform::DesktopOpener& opener);

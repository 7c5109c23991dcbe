#pragma once
// Whether the program goes on after a step that may find it cannot: a missing or malformed
// category list, or a missing category folder, ends it at once after its message. The step
// only says so; whoever runs the event loop ends the program.
namespace zelvor::app {

enum class StartResult { Running, MustEnd };

}  // namespace zelvor::app

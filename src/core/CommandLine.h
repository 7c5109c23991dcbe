#pragma once
// What the command line asks of the program. Any argument that is not one of the options
// below keeps its old meaning: start hidden in the tray (autostart passes "/startup").
#include <string>
#include <vector>

namespace zelvor::core {

enum class LaunchMode {
    Shown,        // no argument
    Hidden,       // any other non-empty first argument
    Toggle,       // "--toggle": show or hide the running copy, or start shown when none runs
    Popup,        // "--popup": the running copy's panel at the pointer, or start with it
    Quit,         // "--quit": end the running copy as "Закрыть" does; nothing when none runs
    PrintHelp,    // "--help": print the usage and end
    PrintVersion  // "--version": print the version and end
};

// `arguments` are the command-line arguments without the program's name. Only the first one
// decides, as it always has.
LaunchMode ParseLaunchMode(const std::vector<std::string>& arguments);

// The text "--help" prints (UTF-8), naming the program as `programName`.
std::string UsageText(const std::string& programName);

}  // namespace zelvor::core

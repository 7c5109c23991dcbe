#pragma once
// What the command line asks of the program. Any argument that is not one of the options
// below keeps its old meaning: start hidden in the tray (autostart passes "/startup").
#include <optional>
#include <string>
#include <vector>

namespace zelvor::core {

enum class LaunchMode {
    Shown,      // no argument
    Hidden,     // any other non-empty first argument
    Toggle,     // "--toggle": show or hide the running copy, or start shown when none runs
    Quit,       // "--quit": end the running copy as "Закрыть" does; nothing when none runs
    Show,       // "--show": show the running copy's window, or start shown when none runs
    Popup,      // "--popup": the running copy's panel at the pointer, or start with it
    PrintHelp,  // "--help": print the usage and end
    PrintVersion,  // "--version": print the version and end
    Import         // "--import PATH [--address URL]": import a smiley pack (ImportArguments)
};

// `arguments` are the command-line arguments without the program's name. Only the first one
// decides, as it always has.
LaunchMode ParseLaunchMode(const std::vector<std::string>& arguments);

// What "--import PATH" asks, with "--address URL" after it or before it (either as two
// arguments or as "--address=URL" / "--import=PATH"). Without an address the running copy's
// import window asks for one; with it the pack is imported without a question.
struct ImportArguments {
    std::string path;
    std::optional<std::string> address;
    bool operator==(const ImportArguments&) const = default;
};

// The import the arguments ask for, when the first one is "--import" (or "--import=…") or
// "--address" followed by an "--import". Throws core::Error with the text printed
// ("Не указан путь к набору после --import", "Не указан адрес после --address", "Лишний
// параметр: <arg>") when the arguments are not that form.
std::optional<ImportArguments> ParseImportArguments(const std::vector<std::string>& arguments);

// The text "--help" prints (UTF-8), naming the program as `programName`.
std::string UsageText(const std::string& programName);

}  // namespace zelvor::core

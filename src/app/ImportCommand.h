#pragma once
// "zelvor --import PATH --address URL" with no copy of the program running: the pack is
// imported into the program's folder at once, what was done is printed, and the program ends.
#include <cstdio>
#include <filesystem>
#include <string>

namespace zelvor::app {

// Imports the pack at `pack` as a new category with the pictures' address `address` into
// `programDir` and returns the exit code: 0 when the category was added, 1 when the import
// failed (the reason is printed to `errors`). The report goes to `out`, UTF-8.
int RunImportCommand(const std::filesystem::path& programDir, const std::filesystem::path& pack,
                     const std::string& address, std::FILE* out, std::FILE* errors);

}  // namespace zelvor::app

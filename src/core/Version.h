#pragma once
// The program's version, one source for the About page and the update check: the build's
// project version.
namespace zelvor::core {

inline constexpr const char* kProgramVersion = ZELVOR_VERSION;

}  // namespace zelvor::core

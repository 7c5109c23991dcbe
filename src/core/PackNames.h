#pragma once
// The names of the files in a smiley pack: paths relative to the pack, with "/" between their
// parts whatever the system (a zip's names and a folder's listing alike), compared without
// regard to ASCII case as the formats' own programs do.
#include <string>
#include <string_view>

namespace zelvor::core {

// ASCII letters made lower-case; every other byte (UTF-8 included) stays as it is.
std::string LowerAscii(std::string_view text);

// Whether `text` ends with `tail`, which is written in lower case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view tail);

// The part after the last "/" (the whole path when there is none).
std::string_view BaseName(std::string_view path);

}  // namespace zelvor::core

#pragma once
// Texts that come from the system — the messages of the C and C++ libraries' error codes —
// as the UTF-8 the program works in. On Windows they are in the ANSI code page (Windows-1251
// on a Russian system); elsewhere they already are UTF-8. The core knows a failure only by its
// error code; the layers above it put these words to it.
#include <string>
#include <string_view>
#include <system_error>

namespace zelvor::platform {

// A text in the system's own encoding, converted to UTF-8.
std::string SystemTextToUtf8(std::string_view text);

// The error's message in UTF-8: the reason the user is shown.
std::string ErrorText(const std::error_code& error);

}  // namespace zelvor::platform

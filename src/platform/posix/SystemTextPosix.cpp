#include "platform/SystemText.h"

namespace zelvor::platform {

// The program runs in a UTF-8 locale: the library's texts need no conversion.
std::string SystemTextToUtf8(std::string_view text) { return std::string(text); }

std::string ErrorText(const std::error_code& error) { return SystemTextToUtf8(error.message()); }

}  // namespace zelvor::platform

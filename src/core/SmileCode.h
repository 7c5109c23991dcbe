#pragma once
// The text a click on a smiley puts on the clipboard.
#include <string>
#include <string_view>

namespace zelvor::core {

// A smiley's web address: its category's address and its file name, joined as they are (the
// category's address ends with "/"; nothing is added or encoded).
std::string SmileAddress(std::string_view categoryAddress, std::string_view file);

// Only the first "*" of the mask is replaced by the address; a mask without "*" stays as it is.
std::string ApplyMask(std::string_view mask, std::string_view address);

}  // namespace zelvor::core

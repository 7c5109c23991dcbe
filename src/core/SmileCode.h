#pragma once
// The text a click on a smiley puts on the clipboard.
#include <string>
#include <string_view>

namespace zelvor::core {

// Only the first "*" of the mask is replaced by the address; a mask without "*" stays as it is.
std::string ApplyMask(std::string_view mask, std::string_view address);

}  // namespace zelvor::core

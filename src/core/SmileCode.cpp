/*
 * Searches the mask before inserting the address, so a "*" within the address stays untouched.
 */
#include "core/SmileCode.h"

namespace zelvor::core {

std::string ApplyMask(std::string_view mask, std::string_view address) {
    std::string code(mask);
    if (const auto star = code.find('*'); star != std::string::npos) {
        code.replace(star, 1, address);
    }
    return code;
}

}  // namespace zelvor::core

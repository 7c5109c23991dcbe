/*
 * Builds text by plain joining: an address from two parts, and a mask whose first star is replaced
 * once, so a star inside the address stays.
 */
#include "core/SmileCode.h"

namespace zelvor::core {

std::string SmileAddress(std::string_view categoryAddress, std::string_view file) {
    return std::string(categoryAddress) + std::string(file);
}

std::string ApplyMask(std::string_view mask, std::string_view address) {
    std::string code(mask);
    if (const auto star = code.find('*'); star != std::string::npos) {
        code.replace(star, 1, address);
    }
    return code;
}

}  // namespace zelvor::core

#pragma once
// Errors raised by the core carry the exact text the user is shown.
#include <stdexcept>
#include <string>

namespace zelvor::core {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zelvor::core

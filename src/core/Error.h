#pragma once
// Errors raised by the core carry the exact text the user is shown.
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace zelvor::core {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that could not be written: what() is the text shown, reason() says why.
class WriteError : public Error {
public:
    WriteError(const std::string& text, std::error_code reason)
        : Error(text), reason_(std::move(reason)) {}
    const std::error_code& reason() const { return reason_; }

private:
    std::error_code reason_;
};

}  // namespace zelvor::core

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

// An error whose text ends with the system's reason: "Cannot open file "<path>". <reason>".
// The core knows the reason only as an error code; its words, in the system's own encoding,
// are for the layer that shows the error to add (Text()). what() ends with the library's words
// for it, as they are.
class ErrorWithReason : public Error {
public:
    ErrorWithReason(const std::string& lead, std::error_code reason)
        : Error(lead + reason.message()), lead_(lead), reason_(std::move(reason)) {}
    const std::string& lead() const { return lead_; }
    const std::error_code& reason() const { return reason_; }
    // The whole text, with `reasonText` as the words for the reason.
    std::string Text(const std::string& reasonText) const { return lead_ + reasonText; }

private:
    std::string lead_;
    std::error_code reason_;
};

}  // namespace zelvor::core

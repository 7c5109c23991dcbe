#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <system_error>

#include "platform/SystemText.h"

namespace zelvor::platform {
namespace {

// Lead and continuation bytes in order; enough to tell UTF-8 from a single-byte code page.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC2 ? 2
                                                  : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// The reasons the user is shown come out as UTF-8 whatever the system's language: on Windows
// the library gives them in the ANSI code page (a Russian system's are not ASCII), elsewhere
// in UTF-8. ASCII texts pass unchanged.
TEST(SystemText, ErrorReasonsAreUtf8AndAsciiPassesUnchanged) {
    // The system's own error numbers (on Windows those of GetLastError) and the C library's.
    const std::error_code codes[] = {
        {2, std::system_category()},
        {5, std::system_category()},
        {32, std::system_category()},
        {112, std::system_category()},
        std::make_error_code(std::errc::no_such_file_or_directory),
        std::make_error_code(std::errc::permission_denied),
        std::make_error_code(std::errc::no_space_on_device),
    };
    for (const std::error_code& code : codes) {
        const std::string raw = code.message();
        const std::string shown = ErrorText(code);
        EXPECT_FALSE(shown.empty()) << code;
        EXPECT_TRUE(IsUtf8(shown)) << code << ": " << shown;
        if (IsAscii(raw)) {
            EXPECT_EQ(shown, raw) << code;
        }
    }
    EXPECT_EQ(SystemTextToUtf8(""), "");
    EXPECT_EQ(SystemTextToUtf8("Access denied."), "Access denied.");
}

}  // namespace
}  // namespace zelvor::platform

#include <gtest/gtest.h>

#include <string>

#include "platform/SystemText.h"

#include <windows.h>

namespace zelvor::platform {
namespace {

// The same bytes read through the code page the system runs in: a Russian system's
// Windows-1251, or Windows-1252 elsewhere in Western Europe and America.
TEST(SystemTextWin, ConvertsFromTheAnsiCodePage) {
    const std::string bytes = "\xCE\xF8\xE8\xE1\xEA\xE0 \x80";
    switch (GetACP()) {
        case 1251:
            EXPECT_EQ(SystemTextToUtf8(bytes), "Ошибка Ђ");
            break;
        case 1252:
            EXPECT_EQ(SystemTextToUtf8(bytes), "Îøèáêà €");
            break;
        default:
            GTEST_SKIP() << "no expectation for code page " << GetACP();
    }
}

// The C++ library's message for a Windows error is in that code page and reaches the user
// converted: the same characters as the system's own wide-character text.
TEST(SystemTextWin, ErrorTextMatchesTheSystemsWideText) {
    for (const DWORD code :
         {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_DISK_FULL}) {
        wchar_t* buffer = nullptr;
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
        ASSERT_GT(length, 0u) << code;
        std::wstring wide(buffer, length);
        LocalFree(buffer);
        while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' ||
                                 wide.back() == L' ' || wide.back() == L'.')) {
            wide.pop_back();
        }
        std::string expected(static_cast<std::size_t>(WideCharToMultiByte(
                                 CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                 nullptr, nullptr)),
                             '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), expected.data(),
                            static_cast<int>(expected.size()), nullptr, nullptr);

        std::string shown =
            ErrorText(std::error_code(static_cast<int>(code), std::system_category()));
        while (!shown.empty() && (shown.back() == '.' || shown.back() == ' ')) shown.pop_back();
        EXPECT_EQ(shown, expected) << code;
    }
}

}  // namespace
}  // namespace zelvor::platform

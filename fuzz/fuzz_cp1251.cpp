// The Windows-1251 codec: every byte string survives a trip through UTF-8, every decoded
// text is well-formed UTF-8 with one character per byte, and encoding arbitrary (even
// malformed) UTF-8 gives bytes that then survive the trip themselves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/Cp1251.h"

using zelvor::core::Cp1251ToUtf8;
using zelvor::core::Utf8ToCp1251;
using zelvor::fuzz::IsValidUtf8;

namespace {

std::size_t CountCharacters(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // The input as file bytes.
    const std::string decoded = Cp1251ToUtf8(input);
    FUZZ_CHECK(IsValidUtf8(decoded));
    FUZZ_CHECK(CountCharacters(decoded) == input.size());
    FUZZ_CHECK(Utf8ToCp1251(decoded) == input);

    // The input as text from inside the program: one byte per character, or per malformed byte.
    const std::string encoded = Utf8ToCp1251(input);
    FUZZ_CHECK(encoded.size() <= input.size());
    if (IsValidUtf8(input)) FUZZ_CHECK(encoded.size() == CountCharacters(input));
    const std::string again = Cp1251ToUtf8(encoded);
    FUZZ_CHECK(Utf8ToCp1251(again) == encoded);
    // Text the code page can hold comes back unchanged; the rest only loses characters to "?".
    if (encoded.find('?') == std::string::npos && IsValidUtf8(input)) FUZZ_CHECK(again == input);
    return 0;
}

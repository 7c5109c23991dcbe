#pragma once
// Every file the program reads or writes is 8-bit text in the Windows-1251 code page;
// inside the program text is UTF-8.
#include <string>
#include <string_view>

namespace zelvor::core {

// Each byte becomes its Unicode character; the one unassigned byte (0x98) becomes U+0098,
// as in the system's own conversion, so every byte survives a round trip.
std::string Cp1251ToUtf8(std::string_view bytes);

// Characters without a Windows-1251 byte become "?", as the system's own conversion does.
// Malformed UTF-8 bytes become "?" too.
std::string Utf8ToCp1251(std::string_view utf8);

}  // namespace zelvor::core

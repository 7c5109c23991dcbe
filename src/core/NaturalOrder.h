#pragma once
// A stable, natural order for file names: "smile2.gif" before "smile10.gif".
#include <string>
#include <string_view>
#include <vector>

namespace zelvor::core {

// Runs of ASCII digits compare by value, other characters by ASCII case-insensitive byte value;
// names equal under that rule fall back to plain byte order, so the order is total.
bool NaturalLess(std::string_view a, std::string_view b);
void SortNaturally(std::vector<std::string>& names);

}  // namespace zelvor::core

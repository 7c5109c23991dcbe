/*
 * Takes an update descriptor apart, writes one, and judges its two fields. Raw bytes go through
 * FirstDescriptorLine and then ParseDescriptorLine; the version text goes on to ParseVersion and
 * IsNewerVersion, the address to IsWebAddress. FirstDescriptorLine takes the first line of any
 * text, so the shape of the whole answer has to be asked of IsOneLineDescriptor separately.
 * Nothing here keeps state.
 */
#include "core/UpdateCheck.h"

#include <algorithm>
#include <cstddef>

#include "core/CategoryList.h"
#include "core/IntegerText.h"
#include "core/SiteAddress.h"
#include "core/SplitDelimited.h"
#include "core/Utf8.h"

namespace zelvor::core {

namespace {

// Only the first four components take part in a comparison.
constexpr std::size_t kComparedComponents = 4;

bool HasControlCharacter(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const utf8::Decoded d = utf8::DecodeAt(text, pos);
        if (!d.valid) return true;  // not text at all
        const char32_t c = d.codePoint;
        // The second range is DEL and U+0080..U+009F. Code points are tested, not bytes, or the
        // 0x90 inside "А" (D0 90) would count.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
        pos += d.length;
    }
    return false;
}

}  // namespace

std::optional<VersionComponents> ParseVersion(std::string_view text) {
    const std::vector<std::string> items = SplitDelimited(text, '.');
    if (items.empty()) return std::nullopt;
    VersionComponents components;
    components.reserve(items.size());
    for (const std::string& item : items) {
        const std::optional<std::int32_t> value = ParseInteger32(item);
        // One item that does not convert voids the whole version.
        if (!value) return std::nullopt;
        // The low 16 bits as a signed value.
        components.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(*value)));
    }
    return components;
}

bool IsNewerVersion(const VersionComponents& published, const VersionComponents& own) {
    for (std::size_t i = 0; i < kComparedComponents; ++i) {
        const int p = i < published.size() ? published[i] : 0;
        const int o = i < own.size() ? own[i] : 0;
        if (p != o) return p > o;
    }
    return false;
}

std::string FirstDescriptorLine(std::string_view bytes) {
    const std::vector<std::string> lines = SplitLinesForLoading(bytes);
    return lines.empty() ? std::string() : lines.front();
}

bool IsOneLineDescriptor(std::string_view bytes) { return SplitLinesAsList(bytes).size() == 1; }

std::optional<UpdateDescriptor> ParseDescriptorLine(std::string_view line) {
    std::vector<std::string> items = SplitDelimited(line, '|');
    if (items.empty()) return std::nullopt;
    // Items past the second are ignored.
    UpdateDescriptor descriptor{std::move(items[0]), std::nullopt};
    if (items.size() > 1) descriptor.address = std::move(items[1]);
    return descriptor;
}

std::string FormatDescriptor(std::string_view version, std::string_view address) {
    return JoinLinesCrLf({QuoteField(version) + "|" + QuoteField(address)});
}

bool IsWebAddress(std::string_view address) {
    if (HasControlCharacter(address)) return false;
    // Without a separator the search gives npos, which is not 0 either, so a bare host passes.
    const std::optional<std::string_view> rest = AfterWebScheme(address);
    // The host comes first: "http:///etc/passwd" names none.
    return rest && !rest->empty() && rest->find_first_of("/?#\\") != 0;
}

}  // namespace zelvor::core

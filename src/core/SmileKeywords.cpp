/*
 * Turns the text of a keyword file into pairs of picture name and words, and such pairs back into
 * text. Parsing brings the bytes to UTF-8 first, then splits them into trimmed lines.
 */
#include "core/SmileKeywords.h"

#include "core/Cp1251.h"
#include "core/Utf8.h"

namespace zelvor::core {
namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<SmileKeywords> ParseSmileKeywords(std::string_view bytes) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // The mark has to go before the lines are split: Trim does not remove it, and it would become
    // part of the first name.
    if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    // Text that is not UTF-8 is taken for the code page every other file of the program is in.
    const std::string text = utf8::IsValid(bytes) ? std::string(bytes) : Cp1251ToUtf8(bytes);

    std::vector<SmileKeywords> entries;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // With no line break left, `end` is npos and the rest is the last line. Trim also takes
        // off the "\r" of a CRLF ending.
        const std::string_view line = Trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        // The first "=" splits the line, so "a.gif = x=y" gives the words "x=y".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view file = Trim(line.substr(0, equals));
        const std::string_view words = Trim(line.substr(equals + 1));
        if (file.empty() || words.empty()) continue;
        entries.push_back({std::string(file), std::string(words)});
    }
    return entries;
}

std::string FormatSmileKeywords(const std::vector<SmileKeywords>& entries) {
    std::string out;
    for (const SmileKeywords& entry : entries) {
        std::string words;
        for (const char c : entry.words) {
            // The cast keeps the bytes of non-ASCII UTF-8 letters, negative where char is signed,
            // from being blanked as control characters.
            words += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
        }
        const std::string_view trimmed = Trim(words);
        if (entry.file.empty() || trimmed.empty()) continue;
        out += entry.file + " = " + std::string(trimmed) + "\n";
    }
    return out;
}

}  // namespace zelvor::core

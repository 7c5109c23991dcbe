#include "core/SplitDelimited.h"

#include "core/Utf8.h"

namespace zelvor::core {

namespace {

constexpr char kQuote = '"';

bool IsBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

}  // namespace

std::vector<std::string> SplitDelimited(std::string_view text, char delimiter) {
    std::vector<std::string> items;
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
    };

    skipBlanks();
    while (pos < text.size()) {
        std::string item;
        if (text[pos] == kQuote) {
            ++pos;
            bool closed = false;
            while (pos < text.size()) {
                if (text[pos] == kQuote) {
                    if (pos + 1 < text.size() && text[pos + 1] == kQuote) {
                        item += kQuote;  // "" inside quotes stands for one "
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    closed = true;
                    break;
                }
                item += text[pos++];
            }
            if (!closed) {
                // An unterminated quote takes the rest of the text but loses its last
                // character, and nothing more is split.
                utf8::DropLastChar(item);
                items.push_back(std::move(item));
                break;
            }
        } else {
            const std::size_t start = pos;
            while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != delimiter) ++pos;
            item.assign(text.substr(start, pos - start));
        }
        items.push_back(std::move(item));

        skipBlanks();
        if (pos < text.size() && text[pos] == delimiter) {
            // A delimiter that ends the text stands before one more, empty item; one that is
            // followed by anything (even blanks only) does not.
            if (pos + 1 == text.size()) items.emplace_back();
            ++pos;
            skipBlanks();
        }
    }
    return items;
}

std::string GetCategoryField(std::string_view line, int n) {
    const std::vector<std::string> items = SplitDelimited(line, '|');
    if (n < 1 || static_cast<std::size_t>(n) > items.size()) return {};
    return items[static_cast<std::size_t>(n) - 1];
}

}  // namespace zelvor::core

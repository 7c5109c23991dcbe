/*
 * Reads five kinds of smiley pack description into the same SmileyPack form, where each entry
 * holds a picture file, its codes, a title and a hidden mark. The phpBB and Pidgin readers take
 * raw bytes, which DecodeText turns into UTF-8 before ForEachLine hands them over line by line.
 * The KDE, XMPP and Adium readers take a parsed XML tree and refuse one with the wrong root
 * element. Entries that name no file are dropped quietly instead of failing the whole pack.
 * Several entries may name the same picture, as merging them is not done here.
 */
#include "core/PackFormats.h"

#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/Utf8.h"

namespace zelvor::core {
namespace {

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // Latin-1 byte values equal their Unicode code points, so the byte is appended as a character
    // directly. Without the cast, a signed char would turn bytes above 0x7F negative.
    for (const char c : bytes) utf8::Append(out, static_cast<unsigned char>(c));
    return out;
}

// Neither a Pidgin theme nor a phpBB package says what its text is in. Most are ASCII or UTF-8;
// the rest were saved by their authors' editors, western ones in Latin-1 and Russian ones in
// Windows-1251. Both put letters above 0x7F, but differently: a Latin-1 word mixes them with
// Latin letters ("Grüße"), a Cyrillic word is made of them alone ("Смайлы"). So text that is not
// UTF-8 counts as Windows-1251 when its words of two or more such bytes alone outnumber its
// words that mix them with Latin letters, else as Latin-1.
std::string DecodeText(std::string_view bytes, std::string& encoding) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // The mark is dropped first, otherwise it would become part of the first line's text.
    if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    // UTF-8 is tried first because it can be checked strictly; pure ASCII passes here too.
    if (utf8::IsValid(bytes)) {
        encoding = "UTF-8";
        return std::string(bytes);
    }
    std::size_t highWords = 0;
    std::size_t mixedWords = 0;
    std::size_t high = 0;
    std::size_t latin = 0;
    const auto endWord = [&] {
        // "Смайлы" in Windows-1251 is six high bytes and no Latin letter, so it counts here.
        // "Grüße" in Latin-1 has two high bytes and three Latin letters, so it counts as mixed. A
        // lone high byte counts as neither, being too little evidence.
        if (high >= 2 && latin == 0) ++highWords;
        if (high > 0 && latin > 0) ++mixedWords;
        high = latin = 0;
    };
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0xC0 || b == 0xA8 || b == 0xB8) {  // letters in both, "Ё" and "ё" in 1251
            ++high;
        } else if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) {
            ++latin;
        } else {
            endWord();
        }
    }
    // The text may end in a letter, with no separator to close the last word.
    endWord();
    // A tie, including no counted words at all, goes to Latin-1.
    if (highWords > mixedWords) {
        encoding = "Windows-1251";
        return Cp1251ToUtf8(bytes);
    }
    encoding = "Latin-1";
    return Latin1ToUtf8(bytes);
}

std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Passes each line without its LF or CRLF. A last line without a break is still visited, while a
// final break adds no empty line after it. The views point into the text, so a visitor must copy
// what it keeps.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        visit(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// The single-quoted fields of a .pak line; a backslash makes the next character plain.
std::vector<std::string> QuotedFields(std::string_view line) {
    // For example, 'a.gif', '15', 'It\'s', gives the three fields a.gif, 15 and It's; the comma at
    // the end adds none.
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ',')) ++i;
        // Anything other than an opening quote ends the list, keeping the fields read so far, so
        // comments and blank lines give none.
        if (i >= line.size() || line[i] != '\'') break;
        ++i;
        std::string field;
        bool closed = false;
        while (i < line.size()) {
            const char c = line[i++];
            if (c == '\\' && i < line.size()) {
                field += line[i++];
            } else if (c == '\'') {
                closed = true;
                break;
            } else {
                field += c;
            }
        }
        // An unclosed quote discards the whole line: with no fields returned, the caller's count
        // check skips it.
        if (!closed) return {};
        fields.push_back(std::move(field));
    }
    return fields;
}

// The text of every child of that name, in order.
std::vector<std::string> ChildTexts(const XmlElement& element, std::string_view name) {
    std::vector<std::string> texts;
    for (const XmlElement& child : element.children) {
        if (child.name != name) continue;
        const std::string_view text = TrimBlanks(child.text);
        // Blank elements are left out, so they never become empty codes.
        if (!text.empty()) texts.emplace_back(text);
    }
    return texts;
}

std::string ChildText(const XmlElement* element, std::string_view name) {
    // Accepts null so that callers can pass on the result of a child lookup without testing it.
    if (!element) return {};
    const XmlElement* child = element->Child(name);
    return child ? std::string(TrimBlanks(child->text)) : std::string();
}

void ExpectRoot(const XmlElement& root, std::string_view name, std::string_view file) {
    if (root.name != name) {
        throw Error("Файл " + std::string(file) + " не описывает набор смайлов: его корень <" +
                    root.name + ">, а не <" + std::string(name) + ">.");
    }
}

// A property list's dictionary as its key and value elements, in the file's order.
std::vector<std::pair<std::string, const XmlElement*>> PlistDict(const XmlElement* dict) {
    std::vector<std::pair<std::string, const XmlElement*>> pairs;
    if (!dict || dict->name != "dict") return pairs;
    // Keys and values are siblings, so each key is paired with the element right after it. The
    // bound leaves out a last key that has no value. The stored pointers refer to the tree and
    // hold only as long as it does.
    for (std::size_t i = 0; i + 1 < dict->children.size(); ++i) {
        if (dict->children[i].name != "key") continue;
        pairs.emplace_back(dict->children[i].text, &dict->children[i + 1]);
        // Steps over the value just paired; the loop's own increment then reaches the next key.
        ++i;
    }
    return pairs;
}

// Gives the first value under the key. Null comes back for a missing key, a null pointer or an
// element that is no dictionary, so lookups can be chained without checks. The pointer refers to
// the tree, not to the temporary list of pairs.
const XmlElement* PlistValue(const XmlElement* dict, std::string_view key) {
    for (const auto& [name, value] : PlistDict(dict)) {
        if (name == key) return value;
    }
    return nullptr;
}

}  // namespace

SmileyPack ReadPhpbbPak(std::string_view bytes) {
    SmileyPack pack;
    const std::string text = DecodeText(bytes, pack.textEncoding);
    std::vector<PackEntry> shown, hidden;
    ForEachLine(text, [&](std::string_view line) {
        const std::vector<std::string> fields = QuotedFields(line);
        // file, width, height, [display_on_posting,] emotion, code
        if (fields.size() != 5 && fields.size() != 6) return;
        const bool sixFields = fields.size() == 6;
        // Six fields put the display flag at index 3 and move the title to 4 and the code to 5:
        // 'wink.gif', '15', '15', '0', 'Wink', ';)' gives the title Wink, the code ;) and a hidden
        // entry. With five fields there is no flag, the title is at 3 and the code at 4.
        PackEntry entry{fields[0], {fields[sixFields ? 5 : 4]}, fields[sixFields ? 4 : 3]};
        if (entry.file.empty()) return;
        // A picture without a code is kept, with an empty list in place of one empty code.
        if (entry.codes.front().empty()) entry.codes.clear();
        entry.hidden = sixFields && std::string_view(TrimBlanks(fields[3])) == "0";
        (entry.hidden ? hidden : shown).push_back(std::move(entry));
    });
    // Visible entries go first and hidden ones last, each group in the order of the file.
    for (PackEntry& entry : shown) pack.entries.push_back(std::move(entry));
    for (PackEntry& entry : hidden) pack.entries.push_back(std::move(entry));
    return pack;
}

SmileyPack ReadPidginTheme(std::string_view bytes) {
    SmileyPack pack;
    const std::string text = DecodeText(bytes, pack.textEncoding);
    bool inSection = false;
    ForEachLine(text, [&](std::string_view raw) {
        const std::string_view line = TrimBlanks(raw);
        if (line.empty() || line.front() == '#') return;
        // A closing bracket is required, so a smiley line that merely starts with "[" is not taken
        // for a header. Once a section has begun, the settings before it are over for good.
        if (line.front() == '[' && line.find(']') != std::string_view::npos) {
            inSection = true;
            return;
        }
        if (!inSection) {
            // Splits at the first "=", so the value may contain more of them.
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos) return;
            const std::string_view key = line.substr(0, equals);
            const std::string value(TrimBlanks(line.substr(equals + 1)));
            if (key == "Name") pack.name = value;
            if (key == "Description") pack.description = value;
            if (key == "Author") pack.author = value;
            return;
        }
        // Every section (one per chat protocol) adds its smileys; a picture named in several
        // gathers their codes (ReadPack merges entries of one file).
        PackEntry entry;
        std::string_view rest = line;
        // The mark needs a blank after it; "!a.png" is a file name starting with "!". The line "!
        // wink.png ;) ;-)" gives a hidden entry for wink.png with two codes.
        if (rest.size() >= 2 && rest[0] == '!' && rest[1] == ' ') {
            entry.hidden = true;
            rest.remove_prefix(2);
        }
        bool haveFile = false;
        std::size_t i = 0;
        while (i < rest.size()) {
            while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
            if (i >= rest.size()) break;
            std::string word;
            while (i < rest.size() && rest[i] != ' ' && rest[i] != '\t') {
                if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
                word += rest[i++];
            }
            if (!haveFile) {
                entry.file = std::move(word);
                haveFile = true;
            } else {
                entry.codes.push_back(std::move(word));
            }
        }
        if (haveFile) pack.entries.push_back(std::move(entry));
    });
    return pack;
}

SmileyPack ReadKdeEmoticons(const XmlElement& root) {
    ExpectRoot(root, "messaging-emoticon-map", "emoticons.xml");
    SmileyPack pack;
    for (const XmlElement& emoticon : root.children) {
        if (emoticon.name != "emoticon") continue;
        const std::string* file = emoticon.Attribute("file");
        if (!file || file->empty()) continue;
        pack.entries.push_back({*file, ChildTexts(emoticon, "string"), {}});
    }
    return pack;
}

SmileyPack ReadXmppIconset(const XmlElement& root) {
    ExpectRoot(root, "icondef", "icondef.xml");
    SmileyPack pack;
    const XmlElement* meta = root.Child("meta");
    pack.name = ChildText(meta, "name");
    pack.description = ChildText(meta, "description");
    pack.author = ChildText(meta, "author");
    for (const XmlElement& icon : root.children) {
        if (icon.name != "icon") continue;
        for (const XmlElement& object : icon.children) {
            const std::string* mime = object.Attribute("mime");
            // An icon may also hold objects that are no pictures, such as sounds; those are passed
            // over by their type.
            if (object.name != "object" || !mime || mime->rfind("image/", 0) != 0) continue;
            const std::string file(TrimBlanks(object.text));
            if (file.empty()) continue;
            pack.entries.push_back({file, ChildTexts(icon, "text"), {}});
            // The first usable picture wins, so an icon offered in several image formats gives one
            // entry.
            break;
        }
    }
    return pack;
}

SmileyPack ReadAdiumPlist(const XmlElement& root) {
    ExpectRoot(root, "plist", "Emoticons.plist");
    SmileyPack pack;
    const XmlElement* top = root.Child("dict");
    // In this dictionary the keys are the picture files and the values describe them. If the top
    // dictionary or "Emoticons" is absent, the lookups give null and the pack comes out empty,
    // without an error.
    for (const auto& [file, value] : PlistDict(PlistValue(top, "Emoticons"))) {
        if (file.empty()) continue;
        PackEntry entry{file, {}, {}};
        // The value's element type is checked as well: anything but an array leaves the picture
        // without codes, yet still in the pack.
        if (const XmlElement* equivalents = PlistValue(value, "Equivalents");
            equivalents && equivalents->name == "array") {
            entry.codes = ChildTexts(*equivalents, "string");
        }
        if (const XmlElement* name = PlistValue(value, "Name"); name && name->name == "string") {
            entry.title = std::string(TrimBlanks(name->text));
        }
        pack.entries.push_back(std::move(entry));
    }
    return pack;
}

}  // namespace zelvor::core

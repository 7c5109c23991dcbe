/*
 * Turns names into ones built from ASCII letters, digits, "_" and "-", and finds a free variant of
 * a name that is taken. WebSafeFileName sets the extension aside and returns an acceptable name
 * untouched; otherwise the stem goes through SafeStem, as a folder name does every time. SafeStem
 * maps each code point through the Cyrillic and Latin tables. Different originals can end up the
 * same ("Ж" and "J" both give "j"), and only NumberedName, with the caller's `taken`, settles
 * that.
 */
#include "core/WebSafeName.h"

#include <algorithm>

#include "core/PackNames.h"
#include "core/Utf8.h"

namespace zelvor::core {
namespace {

// Counted in bytes, for the stem alone: the extension and a number added by NumberedName come on
// top.
constexpr std::size_t kMaxStem = 64;

// Russian letters as the shipped folders spell them: "ж" j, "ц" c, "ч" ch, "ы" i, "й" y, soft
// and hard signs dropped ("Печаль/Усталость" → "pechal_ustalost").
std::string_view Transliterated(char32_t c) {
    // In alphabet order from А to Я, so the offset is the index: Ж is U+0416, offset 6, "j". Ё
    // lies outside that block and is handled below. The two empty entries are the hard and soft
    // signs.
    static constexpr std::string_view kLower[] = {
        "a", "b", "v", "g", "d", "e", "j", "z",  "i",  "y",   "k", "l", "m", "n", "o",  "p",
        "r", "s", "t", "u", "f", "h", "c", "ch", "sh", "sch", "",  "i", "",  "e", "yu", "ya"};
    if (c >= 0x0410 && c <= 0x042F) return kLower[c - 0x0410];
    if (c >= 0x0430 && c <= 0x044F) return kLower[c - 0x0430];
    if (c == 0x0401 || c == 0x0451) return "e";  // Ё ё
    if (c == 0x0406 || c == 0x0456) return "i";  // Ukrainian І і
    if (c == 0x0407 || c == 0x0457) return "yi";
    if (c == 0x0404 || c == 0x0454) return "ye";
    if (c == 0x0490 || c == 0x0491) return "g";
    if (c == 0x040E || c == 0x045E) return "u";
    return {};
}

// Latin letters with marks, as their bare letters ("é" → "e"), for the Latin-1 range.
char BareLatin(char32_t c) {
    // One character for each code point, so the length must stay 64. The "_" entries stand at the
    // multiplication and division signs, which SafeStem treats as separators.
    static constexpr std::string_view kFrom00C0 =
        "aaaaaaaceeeeiiiidnooooo_ouuuuyts"   // U+00C0..U+00DF
        "aaaaaaaceeeeiiiidnooooo_ouuuuyty";  // U+00E0..U+00FF
    if (c >= 0x00C0 && c <= 0x00FF) return kFrom00C0[c - 0x00C0];
    return 0;
}

bool IsSafeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// Letters and digits kept, Cyrillic transliterated, every other run of characters one "_",
// none at the ends; lower case throughout.
std::string SafeStem(std::string_view text) {
    std::string out;
    // Set by a separator and turned into "_" only when the next piece arrives, so a run gives one
    // "_" and none starts or ends the name. An empty piece returns before touching it, so a
    // dropped sign leaves a pending gap pending.
    bool gap = false;
    const auto put = [&](std::string_view piece) {
        if (piece.empty()) return;
        if (gap && !out.empty()) out += '_';
        gap = false;
        for (char c : piece) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (std::size_t pos = 0; pos < text.size();) {
        const utf8::Decoded decoded = utf8::DecodeAt(text, pos);
        pos += decoded.length;
        // A malformed byte acts as a separator; its decoded length is 1, so the loop still moves
        // on.
        const char32_t c = decoded.valid ? decoded.codePoint : U'?';
        // The range test must precede the cast, which would cut U+0161 down to "a". "_" is kept
        // out so that it joins the neighbouring separators, while "-" is kept like a letter.
        if (c < 0x80 && c != '_' && IsSafeChar(static_cast<char>(c))) {
            const char ascii = static_cast<char>(c);
            put(std::string_view(&ascii, 1));
        } else if (c >= 0x0400 && c <= 0x04FF) {
            put(Transliterated(c));  // the signs, and letters of no table, leave nothing
        } else if (const char bare = BareLatin(c); bare && bare != '_') {
            put(std::string_view(&bare, 1));
        } else {
            gap = true;
        }
    }
    // A dash between blanks ("Activities - size 16") is one separator, not three.
    for (std::size_t at; (at = out.find("_-")) != std::string::npos;) out.erase(at, 1);
    // The example arrives as "activities_-_size_16"; the loop above makes it "activities-_size_16"
    // and this one "activities-size_16".
    for (std::size_t at; (at = out.find("-_")) != std::string::npos;) out.erase(at + 1, 1);
    while (!out.empty() && (out.back() == '-' || out.back() == '_')) out.pop_back();
    while (!out.empty() && (out.front() == '-' || out.front() == '_')) out.erase(out.begin());
    // Only ASCII is left by now, so the cut cannot split a character, but it can expose a
    // separator at the end, hence the second trim.
    if (out.size() > kMaxStem) {
        out.resize(kMaxStem);
        while (!out.empty() && (out.back() == '-' || out.back() == '_')) out.pop_back();
    }
    return out;
}

// Names Windows gives to devices, which no file may have whatever its extension.
bool IsDeviceName(std::string_view stem) {
    const std::string lower = LowerAscii(stem);
    if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul") return true;
    // Exactly one digit must follow: "com1" matches, "com10" has five characters and does not.
    return lower.size() == 4 && (lower.rfind("com", 0) == 0 || lower.rfind("lpt", 0) == 0) &&
           lower[3] >= '0' && lower[3] <= '9';
}

}  // namespace

std::string WebSafeFileName(std::string_view original) {
    // The last dot divides the name: "a.b.gif" has the stem "a.b".
    const std::size_t dot = original.rfind('.');
    const std::string_view stem =
        dot == std::string_view::npos ? original : original.substr(0, dot);
    const std::string extension =
        dot == std::string_view::npos ? std::string() : LowerAscii(original.substr(dot));
    // A lone dot at the end is no extension. An unsafe extension is dropped from the result, not
    // repaired.
    const bool extensionSafe =
        extension.size() > 1 && std::all_of(extension.begin() + 1, extension.end(), IsSafeChar);

    // A kept name retains its letter case, "Smile.GIF" included, whereas "my smile.GIF" is rebuilt
    // as "my_smile.gif". A name without an extension is always rebuilt.
    const bool keep =
        !stem.empty() && stem.front() != '.' && stem.front() != '-' && extensionSafe &&
        stem.size() <= kMaxStem && !IsDeviceName(stem) &&
        std::all_of(stem.begin(), stem.end(), [](char c) { return IsSafeChar(c) || c == '.'; });
    if (keep) return std::string(original);

    std::string safe = SafeStem(stem);
    if (safe.empty()) safe = "smile";
    // Asked again because SafeStem can itself produce a device name: "con!.gif" becomes "con" and
    // then "con_.gif".
    if (IsDeviceName(safe)) safe += '_';
    return safe + (extensionSafe ? extension : std::string());
}

// A dot has no special meaning here and separates like a blank: "v1.2" gives "v1_2".
std::string WebSafeFolderName(std::string_view original) {
    std::string safe = SafeStem(original);
    if (safe.empty()) safe = "smileys";
    if (IsDeviceName(safe)) safe += '_';
    return safe;
}

std::string NumberedName(std::string_view wanted, NameKind kind,
                         const std::function<bool(const std::string&)>& taken) {
    if (!taken(std::string(wanted))) return std::string(wanted);
    // For a file the number goes before the extension, "a.gif" to "a_2.gif"; for other kinds a dot
    // is part of the name, "v.1" to "v.1_2".
    const std::size_t dot = kind == NameKind::File ? wanted.rfind('.') : std::string_view::npos;
    const std::string_view stem = dot == std::string_view::npos ? wanted : wanted.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view() : wanted.substr(dot);
    // Ends only when `taken` answers false, so it must do so for some number.
    for (unsigned number = 2;; ++number) {
        std::string candidate =
            std::string(stem) + "_" + std::to_string(number) + std::string(extension);
        if (!taken(candidate)) return candidate;
    }
}

std::string NumberedCategoryName(std::string_view wanted, const std::vector<std::string>& names) {
    // Letter case is ignored, so "Fun" beside an existing "fun" becomes "Fun 2".
    const auto taken = [&](const std::string& candidate) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return SameNameIgnoringCase(name, candidate);
        });
    };
    if (!taken(std::string(wanted))) return std::string(wanted);
    for (unsigned number = 2;; ++number) {
        std::string candidate = std::string(wanted) + " " + std::to_string(number);
        if (!taken(candidate)) return candidate;
    }
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    // Comparing sizes first spares two lowered copies for most unequal names.
    return a.size() == b.size() && LowerAscii(a) == LowerAscii(b);
}

}  // namespace zelvor::core

#include "core/CategoryList.h"

#include <system_error>

#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/FileWriter.h"
#include "core/SiteAddress.h"
#include "core/SplitDelimited.h"
#include "core/TextFile.h"

namespace zelvor::core {

namespace {

constexpr char kCtrlZ = '\x1A';

ErrorWithReason OpenFailure(const std::filesystem::path& file, const std::error_code& error) {
    return {"Cannot open file \"" + PathToUtf8(file) + "\". ", error};
}

ErrorWithReason CreateFailure(const std::filesystem::path& file, const std::error_code& error) {
    return {"Cannot create file \"" + PathToUtf8(file) + "\". ", error};
}

using LineDecoder = std::string (*)(std::string_view);

// Has the same signature as Cp1251ToUtf8, so the splitters can call either through a LineDecoder.
std::string KeepUtf8(std::string_view line) { return std::string(line); }

// Lists are Windows-1251; one that starts with a UTF-8 byte-order mark (as modern editors save
// it) is UTF-8 instead. The mark itself is no part of the first line.
LineDecoder TakeEncoding(std::string_view& bytes) {
    // The view is the caller's own, so removing the mark here makes its splitting start after it.
    // substr clamps to the length, so a text shorter than the mark simply compares unequal.
    constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
    if (bytes.substr(0, kUtf8Bom.size()) != kUtf8Bom) return Cp1251ToUtf8;
    bytes.remove_prefix(kUtf8Bom.size());
    return KeepUtf8;
}

}  // namespace

std::vector<std::string> SplitLinesForLoading(std::string_view bytes) {
    const LineDecoder decode = TakeEncoding(bytes);
    std::vector<std::string> lines;
    std::string line;
    bool atLineStart = true;  // no byte of the current line read yet
    // Where the line end that starts at `pos` (CR, LF or CR LF) stops; `pos` itself when no line
    // end starts there.
    const auto pastLineEnd = [&bytes](std::size_t pos) {
        if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
        if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
        return pos;
    };
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        const char c = bytes[pos];
        if (c == kCtrlZ) {
            if (atLineStart) return lines;  // end of file
            // Ends the line; whatever follows up to its line end is not read.
            lines.push_back(decode(line));
            line.clear();
            const std::size_t end = bytes.find_first_of("\r\n", pos);
            if (end == std::string_view::npos) return lines;
            pos = pastLineEnd(end) - 1;
            atLineStart = true;
            continue;
        }
        // A lone CR ends a line as LF and CR LF do: a list saved with old Mac line ends
        // would otherwise read as one line.
        if (c == '\r' || c == '\n') {
            lines.push_back(decode(line));
            line.clear();
            pos = pastLineEnd(pos) - 1;
            atLineStart = true;
            continue;
        }
        atLineStart = false;
        line += c;
    }
    if (!atLineStart) lines.push_back(decode(line));
    return lines;
}

std::vector<std::string> SplitLinesAsList(std::string_view bytes) {
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        bytes = bytes.substr(0, nul);
    }
    const LineDecoder decode = TakeEncoding(bytes);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // Without a further line end the search returns npos, the largest size_t, and min turns
        // that into the end of the text.
        const std::size_t stop = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
        lines.push_back(decode(bytes.substr(pos, stop - pos)));
        pos = stop;
        // Testing CR and then LF takes CR LF as one line end, while LF LF still gives an empty
        // line between. Each pass consumes at least one byte, so the loop ends.
        if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
        if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
    }
    return lines;
}

// The last line gets its CR LF too, and SplitLinesAsList adds no empty line for it, so repeated
// edits do not make the list grow. No lines give an empty text.
std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += Utf8ToCp1251(line);
        bytes += "\r\n";
    }
    return bytes;
}

std::string QuoteField(std::string_view field) {
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"') quoted += '"';  // the split rule reads "" inside quotes as one "
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// The separators stand outside the quotes, so a "|" between fields can be told from one inside a
// field.
std::string FormatCategoryLine(const CategoryRecord& record) {
    return QuoteField(record.Name) + "|" + QuoteField(record.Folder) + "|" +
           QuoteField(record.ServerUrl);
}

CategoryRecord ParseCategoryLine(std::string_view line) {
    return {GetCategoryField(line, 1), GetCategoryField(line, 2), GetCategoryField(line, 3)};
}

std::optional<std::vector<std::string>> ReadCategoryLines(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = ReadFileBytes(file);
    if (!bytes) return std::nullopt;
    // A file that yields no lines still returns a list, an empty one. LoadCategories relies on the
    // difference: it ends the program when there is no list, but only reports an empty one.
    return SplitLinesForLoading(*bytes);
}

std::optional<std::size_t> FindMalformedLine(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An empty line holds no "|" either, so it is reported like any other malformed line.
        if (lines[i].find('|') == std::string::npos) return i + 1;
    }
    return std::nullopt;
}

std::vector<std::string> ReadCategoryList(const std::filesystem::path& file) {
    std::error_code error;
    const std::optional<std::string> bytes = ReadFileBytes(file, error);
    if (!bytes) throw OpenFailure(file, error);
    return SplitLinesAsList(*bytes);
}

void WriteCategoryList(FileWriter& writer, const std::filesystem::path& file,
                       const std::vector<std::string>& lines) {
    std::error_code error;
    if (!WriteFileAtomically(writer, file, JoinLinesCrLf(lines), error)) {
        throw CreateFailure(file, error);
    }
}

bool SaveCategories(FileWriter& writer, const std::filesystem::path& file,
                    const std::vector<CategoryRecord>& records) {
    std::vector<std::string> lines;
    lines.reserve(records.size());
    for (const CategoryRecord& record : records) lines.push_back(FormatCategoryLine(record));
    return WriteFileAtomically(writer, file, JoinLinesCrLf(lines));
}

void AppendCategoryLine(FileWriter& writer, const std::filesystem::path& file,
                        std::string_view line) {
    std::vector<std::string> lines = ReadCategoryList(file);
    lines.emplace_back(line);
    WriteCategoryList(writer, file, lines);
}

void DeleteCategoryLine(FileWriter& writer, const std::filesystem::path& file, std::size_t index) {
    std::vector<std::string> lines = ReadCategoryList(file);
    // Nothing to remove means nothing to write: the file stays exactly as it was.
    if (index >= lines.size()) return;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    WriteCategoryList(writer, file, lines);
}

std::vector<CategoryRecord> DefaultCategories(std::string_view siteBase) {
    static constexpr std::pair<const char*, const char*> kDefaults[] = {
        {"Основные", "osnova"},     {"Жаркая дискусия", "jarkaya_diskusiya"},
        {"Действия", "deystviya"},  {"Удивление", "udivlenie"},
        {"Оценка", "ocenka"},       {"Печаль/Усталость", "pechal_ustalost"},
        {"Праздники", "prazdniki"}, {"Радость/Улыбки", "radost_ulibki"},
        {"Спорт", "sport"},         {"Я такой", "yatakoy"},
        {"Девушки", "devushki"},    {"Злость", "zlost"},
        {"Таблички", "tabli4ki"},
    };
    std::vector<CategoryRecord> records;
    for (const auto& [name, folder] : kDefaults) {
        records.push_back({name, folder, CategoryAddress(siteBase, folder)});
    }
    return records;
}

bool WriteDefaultCategories(FileWriter& writer, const std::filesystem::path& file,
                            std::string_view siteBase) {
    return SaveCategories(writer, file, DefaultCategories(siteBase));
}

bool CategoryFileHasNul(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = ReadFileBytes(file);
    // Looks at the raw bytes, since the tail after a NUL is already gone once the list reader has
    // split them.
    return bytes && bytes->find('\0') != std::string::npos;
}

// Only a view is returned, so the macro must expand to text that outlives the call, such as a
// string literal.
std::string_view BuiltInSiteBase() { return ZELVOR_SITE_DEFAULT; }

// The explicit length 4 keeps the NUL in the searched set; built from the literal alone, the view
// would end before it.
bool FolderFieldStaysInside(std::string_view folder) {
    // ".." anywhere (also "..." and the like, which some systems shorten to ".."), any separator
    // (an absolute path, a sub-path) and a drive letter's ":" could lead out of "im"; a NUL
    // would cut the path short.
    return folder.find("..") == std::string_view::npos &&
           folder.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

}  // namespace zelvor::core

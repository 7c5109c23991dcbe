#include "core/ProfileFile.h"

#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/IntegerText.h"
#include "core/TextFile.h"

namespace zelvor::core {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// One line of the file with its own line end ("\r\n", "\n", "\r" or none on the last line),
// so that lines the program does not touch can be written back exactly as they were.
struct RawLine {
    std::string_view text;
    std::string_view end;
};

std::vector<RawLine> SplitKeepingEnds(std::string_view bytes) {
    std::vector<RawLine> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t stop = bytes.find_first_of("\r\n", pos);
        if (stop == std::string_view::npos) {
            lines.push_back({bytes.substr(pos), {}});
            break;
        }
        const std::size_t endLength = (bytes.compare(stop, 2, "\r\n") == 0) ? 2 : 1;
        lines.push_back({bytes.substr(pos, stop - pos), bytes.substr(stop, endLength)});
        pos = stop + endLength;
    }
    return lines;
}

enum class LineKind { Other, Section, Entry };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;   // section name or key, without surrounding blanks
    std::string_view value;  // entry value, without surrounding blanks
};

ParsedLine Parse(std::string_view line) {
    const std::string_view text = Trim(line);
    if (text.empty()) return {};
    if (text.front() == '[') {
        // A "[" line without "]" is neither a section nor a key and is passed over.
        const std::size_t close = text.rfind(']');
        if (close == std::string_view::npos) return {};
        return {LineKind::Section, Trim(text.substr(1, close - 1)), {}};
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return {LineKind::Entry, text, {}};
    return {LineKind::Entry, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

// Where a section and a key sit among the lines of the file.
struct Location {
    std::optional<std::size_t> section;  // the header line of the first matching section
    std::size_t lastInSection = 0;       // the section's last non-blank line
    std::optional<std::size_t> key;      // the first matching key inside that section
};

// Only the first section of a name counts, as with the system's own profile functions.
Location Locate(const std::vector<RawLine>& lines, std::string_view section, std::string_view key) {
    Location where;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine parsed = Parse(lines[i].text);
        if (!where.section) {
            if (parsed.kind == LineKind::Section && EqualNoCase(parsed.name, section)) {
                where.section = i;
                where.lastInSection = i;
            }
            continue;
        }
        if (parsed.kind == LineKind::Section) break;
        if (!Trim(lines[i].text).empty()) where.lastInSection = i;
        if (parsed.kind == LineKind::Entry && !where.key && EqualNoCase(parsed.name, key)) {
            where.key = i;
        }
    }
    return where;
}

std::string AsciiLowerCopy(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = AsciiLower(c);
    return lower;
}

// A value is one line of the file: a line break inside it would end the entry there and turn
// the rest into lines of their own (stray keys, even sections). Only the text before the
// first line break is written, as a one-line edit box keeps the first line of a paste.
std::string_view FirstLine(std::string_view value) {
    return value.substr(0, value.find_first_of("\r\n"));
}

}  // namespace

ProfileFile::ProfileFile(FileWriter& writer, std::filesystem::path path)
    : writer_(&writer), path_(std::move(path)) {}

ProfileSnapshot::ProfileSnapshot(std::optional<std::string> bytes) {
    if (!bytes) return;
    bytes_ = std::move(*bytes);
    // One pass over the lines, as SplitKeepingEnds cuts them, noting where sections begin.
    const std::string_view all(bytes_);
    std::string open;  // the section whose first occurrence is being read, if `reading`
    bool reading = false;
    std::size_t openedAt = 0;
    const auto close = [&](std::size_t at) {
        if (reading) sections_.emplace(std::move(open), std::make_pair(openedAt, at));
        reading = false;
    };
    for (std::size_t pos = 0; pos < all.size();) {
        const std::size_t stop = all.find_first_of("\r\n", pos);
        const std::size_t end = stop == std::string_view::npos ? all.size() : stop;
        const ParsedLine parsed = Parse(all.substr(pos, end - pos));
        if (parsed.kind == LineKind::Section) {
            close(pos);
            std::string name = AsciiLowerCopy(parsed.name);
            if (!sections_.contains(name)) {
                open = std::move(name);
                reading = true;
                openedAt = pos;
            }
        }
        if (stop == std::string_view::npos) break;
        pos = stop + ((all.compare(stop, 2, "\r\n") == 0) ? 2 : 1);
    }
    close(all.size());
}

std::optional<std::string> ProfileSnapshot::RawValue(std::string_view section,
                                                     std::string_view key) const {
    const auto found = sections_.find(AsciiLowerCopy(Utf8ToCp1251(section)));
    if (found == sections_.end()) return std::nullopt;
    const auto [begin, end] = found->second;
    const std::vector<RawLine> lines =
        SplitKeepingEnds(std::string_view(bytes_).substr(begin, end - begin));
    const Location where = Locate(lines, Utf8ToCp1251(section), Utf8ToCp1251(key));
    if (!where.key) return std::nullopt;
    std::string_view value = Parse(lines[*where.key].text).value;
    // A value wrapped in a pair of matching quotes comes back without them.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, kMaxProfileValueLength));
}

std::string ProfileSnapshot::ReadString(std::string_view section, std::string_view key,
                                        std::string_view fallback) const {
    const std::optional<std::string> raw = RawValue(section, key);
    return raw ? Cp1251ToUtf8(*raw) : std::string(fallback);
}

std::int32_t ProfileSnapshot::ReadInteger(std::string_view section, std::string_view key,
                                          std::int32_t fallback) const {
    const std::optional<std::string> raw = RawValue(section, key);
    if (!raw) return fallback;
    return ParseInteger32(*raw).value_or(fallback);
}

bool ProfileSnapshot::ReadBool(std::string_view section, std::string_view key,
                               bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

ProfileSnapshot ProfileFile::Snapshot() const { return ProfileSnapshot(ReadFileBytes(path_)); }

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    return Snapshot().ReadString(section, key, fallback);
}

std::int32_t ProfileFile::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t fallback) const {
    return Snapshot().ReadInteger(section, key, fallback);
}

bool ProfileFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    return Snapshot().ReadBool(section, key, fallback);
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    // Inside WriteTogether the content so far is taken over, and the result goes back there.
    std::optional<std::string> bytes = pending_ ? std::exchange(*pending_, {}) : ReadForWriting();
    const std::string sectionBytes = Utf8ToCp1251(section);
    const std::string keyBytes = Utf8ToCp1251(key);
    const std::string entry = keyBytes + "=" + Utf8ToCp1251(FirstLine(value)) + "\r\n";

    const std::vector<RawLine> lines = SplitKeepingEnds(*bytes);
    const Location where = Locate(lines, sectionBytes, keyBytes);

    std::string out;
    out.reserve(bytes->size() + entry.size() + sectionBytes.size() + 4);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (where.key && i == *where.key) {
            out += entry;
            continue;
        }
        out += lines[i].text;
        // The last line may have no line end; it needs one when something follows it.
        const bool last = i + 1 == lines.size();
        const bool appendsHere = !where.key && (!where.section || i == where.lastInSection);
        out +=
            (lines[i].end.empty() && last && appendsHere) ? std::string_view("\r\n") : lines[i].end;
        if (!where.key && where.section && i == where.lastInSection) out += entry;
    }
    if (!where.section) {
        out += "[" + sectionBytes + "]\r\n" + entry;
    }

    if (pending_) {
        *pending_ = std::move(out);
        return;
    }
    Replace(out);
}

std::string ProfileFile::ReadForWriting() const {
    std::error_code error;
    std::optional<std::string> bytes = ReadFileBytes(path_, error);
    if (bytes) return std::move(*bytes);
    // Only a missing file starts empty; one that exists but cannot be read must not be
    // replaced by a file holding only the keys written now.
    if (error != std::errc::no_such_file_or_directory) {
        throw WriteError("Unable to write to " + PathToUtf8(path_), error);
    }
    return {};
}

void ProfileFile::Replace(std::string_view bytes) {
    std::error_code error;
    if (!WriteFileAtomically(*writer_, path_, bytes, error)) {
        throw WriteError("Unable to write to " + PathToUtf8(path_), error);
    }
}

void ProfileFile::WriteTogether(const std::function<void()>& writes) {
    if (pending_) {  // already collecting: the outer call writes the file
        writes();
        return;
    }
    pending_ = ReadForWriting();
    try {
        writes();
    } catch (...) {
        pending_.reset();
        throw;
    }
    const std::string bytes = std::move(*pending_);
    pending_.reset();
    Replace(bytes);
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void ProfileFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

}  // namespace zelvor::core

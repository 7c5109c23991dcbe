/*
 * Turns a pack's file list into one SmileyPack whose entries all name pictures that are really
 * there. A description is chosen by file name and depth, its format's reader gives the entries,
 * and each entry's file is then resolved against the description's folder and looked up in the
 * list. Without a description the pictures themselves become the entries and go through the same
 * lookup. Entries that fail it are reported in the pack's missing or unsupported lists, and the
 * rest are merged by file, with hidden ones last.
 */
#include "core/PackReading.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "core/Error.h"
#include "core/NaturalOrder.h"
#include "core/PackFormats.h"
#include "core/PackNames.h"

namespace zelvor::core {
namespace {

// The "/" is kept so that a file name can be appended directly: "a/b/theme" gives "a/b/", and
// "theme" gives an empty folder.
std::string_view FolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// The description nearest the top; among those at one depth, the first in natural order.
std::optional<std::string> FindDescription(const std::vector<std::string>& files) {
    std::optional<std::string> best;
    std::size_t bestDepth = 0;
    for (const std::string& file : files) {
        if (!DescriptionFormat(file)) continue;
        const auto depth = static_cast<std::size_t>(std::count(file.begin(), file.end(), '/'));
        // Depth is compared across all formats: "emoticons.xml" (depth 0) beats "set/theme" (depth
        // 1), whichever is listed first.
        if (!best || depth < bestDepth || (depth == bestDepth && NaturalLess(file, *best))) {
            best = file;
            bestDepth = depth;
        }
    }
    return best;
}

// An entry's file as a path inside the pack, or nothing when it leaves the pack (absolute,
// "..", a drive) or names no file at all.
std::optional<std::string> ResolveInside(std::string_view folder, std::string_view file) {
    std::string cleaned(file);
    // Done before the checks below, so that "..\a.gif" is split into parts and refused just like
    // "../a.gif".
    std::replace(cleaned.begin(), cleaned.end(), '\\', '/');
    if (cleaned.empty() || cleaned.front() == '/' || cleaned.find(':') != std::string::npos ||
        cleaned.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    std::string joined(folder);
    std::size_t start = 0;
    // Empty and "." parts are dropped: folder "set/" with "./img//a.gif" gives "set/img/a.gif".
    // Any ".." refuses the whole path, even one that would stay inside the pack.
    while (start <= cleaned.size()) {
        std::size_t end = cleaned.find('/', start);
        if (end == std::string::npos) end = cleaned.size();
        const std::string_view part = std::string_view(cleaned).substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") {
            joined += part;
            if (end < cleaned.size()) joined += '/';
        }
        start = end + 1;
    }
    // A trailing "/" means that no file name came last, as with "img/" or "img/.".
    if (joined.empty() || joined.back() == '/') return std::nullopt;
    return joined;
}

SmileyPack ReadDescription(PackFormat format, std::string_view bytes, const XmlParser& parseXml) {
    switch (format) {
        case PackFormat::PhpBB:
            return ReadPhpbbPak(bytes);
        case PackFormat::Pidgin:
            return ReadPidginTheme(bytes);
        case PackFormat::Kde:
            return ReadKdeEmoticons(parseXml(bytes));
        case PackFormat::Xmpp:
            return ReadXmppIconset(parseXml(bytes));
        case PackFormat::Adium:
            return ReadAdiumPlist(parseXml(bytes));
        case PackFormat::PictureFolder:
            break;
    }
    return {};
}

}  // namespace

std::optional<PackFormat> DescriptionFormat(std::string_view path) {
    const std::string base = LowerAscii(BaseName(path));
    // A file called just ".pak" has no name before the extension and is not taken for a
    // description.
    if (base.size() > 4 && EndsWithIgnoringCase(base, ".pak")) return PackFormat::PhpBB;
    if (base == "theme") return PackFormat::Pidgin;
    if (base == "emoticons.xml") return PackFormat::Kde;
    if (base == "icondef.xml") return PackFormat::Xmpp;
    if (base == "emoticons.plist") return PackFormat::Adium;
    return std::nullopt;
}

SmileyPack ReadPack(PackSource& source, const XmlParser& parseXml) {
    const std::vector<std::string>& files = source.Files();
    std::optional<std::string> description = source.NamedDescription();
    if (description->empty() || !DescriptionFormat(*description)) {
        description = FindDescription(files);
    }

    SmileyPack pack;
    std::string folder;
    if (description) {
        const PackFormat format = *DescriptionFormat(*description);
        pack = ReadDescription(format, source.Read(*description, kMaxManifestBytes), parseXml);
        // Set after the reading, because the reader's result replaces the whole pack; the KDE
        // lookup below depends on it.
        pack.format = format;
        folder = std::string(FolderOf(*description));
    } else {
        std::vector<std::string> pictures;
        for (const std::string& file : files) {
            if (IsPictureName(file)) pictures.push_back(file);
        }
        std::sort(pictures.begin(), pictures.end(), NaturalLess);
        // `folder` stays empty on this path, since these names already start at the pack's root.
        for (std::string& picture : pictures) pack.entries.push_back({std::move(picture), {}, {}});
    }
    if (pack.name.empty()) pack.name = source.FallbackName();

    // The pack's files by their exact path, and by their path in lower case for packs made
    // on systems that ignore letter case ("Smile.GIF" written as "smile.gif").
    std::set<std::string> exact(files.begin(), files.end());
    std::map<std::string, std::string> folded;
    // When two paths differ only in case, emplace keeps the one listed first; the other is still
    // found by its exact spelling.
    for (const std::string& file : files) folded.emplace(LowerAscii(file), file);
    const auto find = [&](const std::string& path) -> std::optional<std::string> {
        if (exact.count(path)) return path;
        const auto it = folded.find(LowerAscii(path));
        if (it != folded.end()) return it->second;
        return std::nullopt;
    };

    // One entry per picture: lines naming a file again add their codes to its entry, which
    // stays hidden only when every line that names it is.
    std::vector<PackEntry> entries;
    // Holds positions in `entries`, not pointers, which would dangle when the vector grows.
    std::map<std::string, std::size_t> byFile;
    std::set<std::string> missing, unsupported;
    for (PackEntry& entry : pack.entries) {
        std::optional<std::string> found;
        if (const auto inside = ResolveInside(folder, entry.file)) {
            found = find(*inside);
            // KDE's themes name their pictures without the extension.
            for (std::size_t i = 0;
                 !found && pack.format == PackFormat::Kde && i < std::size(kPictureExtensions);
                 ++i) {
                // The name as written has been tried first; after that the first extension that
                // gives an existing file wins, in the order of kPictureExtensions.
                found = find(*inside + std::string(kPictureExtensions[i]));
            }
        }
        if (!found) {
            // Reported once, in the description's own spelling, however many lines name it.
            if (missing.insert(entry.file).second) pack.missing.push_back(entry.file);
            continue;
        }
        if (!IsPictureName(*found)) {
            if (unsupported.insert(*found).second) pack.unsupported.push_back(*found);
            continue;
        }
        const auto known = byFile.find(*found);
        if (known == byFile.end()) {
            // The position is taken before push_back, so it is the index the new entry is about to
            // get.
            byFile.emplace(*found, entries.size());
            // From here on the entry carries the pack's spelling of the path, which may differ in
            // case or extension from the description's.
            entry.file = *found;
            entries.push_back(std::move(entry));
            continue;
        }
        PackEntry& first = entries[known->second];
        // New codes go after those already there, so the order of the description's lines is kept.
        for (std::string& code : entry.codes) {
            if (std::find(first.codes.begin(), first.codes.end(), code) == first.codes.end()) {
                first.codes.push_back(std::move(code));
            }
        }
        if (first.title.empty()) first.title = std::move(entry.title);
        first.hidden = first.hidden && entry.hidden;
    }
    // The partition must be stable to keep the description's order in both groups: a (hidden), b,
    // c (hidden), d becomes b, d, a, c.
    std::stable_partition(entries.begin(), entries.end(),
                          [](const PackEntry& entry) { return !entry.hidden; });
    pack.entries = std::move(entries);
    // Also reached when a description was read but none of its files proved usable; the name in
    // the message is already the fallback one if the description gave none.
    if (pack.entries.empty()) {
        throw Error("В наборе \"" + pack.name + "\" нет картинок, которые можно добавить.");
    }
    return pack;
}

}  // namespace zelvor::core

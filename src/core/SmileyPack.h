#pragma once
// A smiley pack as users bring it from forums and chat programs: the pictures it holds, the
// codes typed for each, which are hidden from a selector, and which files it names but lacks.
// The pack's files come through a PackSource (a folder or a zip archive); ReadPack
// (PackReading.h) finds the pack's own description among them, whatever the format, and reads
// it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvor::core {

enum class PackFormat { PhpBB, Pidgin, Kde, Xmpp, Adium, PictureFolder };

// "phpBB", "Pidgin", "KDE", "XMPP", "Adium", "папка картинок": for what the import reports.
std::string_view PackFormatName(PackFormat format);

struct PackEntry {
    // The picture's path inside the pack, "/"-separated, relative to the folder that holds the
    // pack's description (for a plain folder, its top).
    std::string file;
    // The texts the pack types for the picture, UTF-8, in the pack's order; may be empty.
    std::vector<std::string> codes;
    // The pack's words for it (phpBB's emotion, Adium's Name); may be empty.
    std::string title;
    // Not offered in the pack's own selector (Pidgin's "! " lines, phpBB's display_on_posting 0).
    bool hidden = false;
};

struct SmileyPack {
    PackFormat format = PackFormat::PictureFolder;
    std::string name;  // UTF-8; the source's fallback name when the pack names itself none
    std::string description;
    std::string author;
    // Entries in the order they are imported: the pack's order, hidden entries last.
    std::vector<PackEntry> entries;
    // Files that entries name but the pack does not hold (or that are not pictures), in the
    // pack's order, each once; their entries are not in `entries`.
    std::vector<std::string> missing;
    // Files that entries name and the pack holds, but in a form the panel does not show
    // (".bmp", ".svg", …), each once; their entries are not in `entries` either.
    std::vector<std::string> unsupported;
    // How the pack's text was read ("UTF-8", "Windows-1251", "Latin-1"); empty for XML,
    // which says its own encoding.
    std::string textEncoding;
};

// Bounds on what a pack may hold, so that a hostile one cannot exhaust memory or time.
inline constexpr std::size_t kMaxPackFiles = 10000;
inline constexpr std::size_t kMaxManifestBytes = std::size_t{4} << 20;
// The same cap the panel puts on a picture file.
inline constexpr std::size_t kMaxPictureBytes = std::size_t{4} << 20;

// The files of a pack, wherever they are.
class PackSource {
public:
    virtual ~PackSource() = default;
    // The pack's ordinary files: paths relative to its top, "/"-separated, UTF-8, none with
    // "..", none absolute, none a link. At most kMaxPackFiles.
    virtual const std::vector<std::string>& Files() const = 0;
    // The bytes of one of Files(). Throws core::Error with the text shown when the file cannot
    // be read or holds more than `limit` bytes.
    virtual std::string Read(const std::string& file, std::size_t limit) = 0;
    // What to call the pack when it names itself none: the folder's or the archive's name
    // without its extension.
    virtual std::string FallbackName() const = 0;
    // The description the user named, when they named one file of the pack (one of Files());
    // empty otherwise. ReadPack reads it rather than looking for one.
    virtual std::string NamedDescription() const { return {}; }
};

// An XML element as the pack readers need it: name, attributes, the text directly inside it
// (its pieces joined) and the elements inside it. Names are as written, prefixes included.
struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::vector<XmlElement> children;
    // The attribute's value, or nullptr.
    const std::string* Attribute(std::string_view attribute) const;
    // The first child of that name, or nullptr.
    const XmlElement* Child(std::string_view child) const;
};

// Turns a document into its root element; throws core::Error with the text shown when the
// bytes are not well-formed XML. The program parses with its toolkit's reader (the core has no
// XML parser of its own), so the caller hands one in.
using XmlParser = std::function<XmlElement(std::string_view document)>;

// The extensions of the pictures the panel shows, in the order they are tried for a name
// given without one.
inline constexpr std::string_view kPictureExtensions[] = {".gif", ".png", ".jpg", ".jpeg", ".webp"};

// Whether the name ends in an extension of a picture the panel shows (.gif, .png, .jpg, .jpeg,
// .webp, any letter case).
bool IsPictureName(std::string_view name);

// Whether the bytes start as a GIF, PNG, JPEG or WebP file does.
bool LooksLikePicture(std::string_view bytes);

}  // namespace zelvor::core

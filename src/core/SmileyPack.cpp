/*
 * Names a pack's format for reports, finds attributes and children in a parsed XML element, and
 * tells pictures by name or by leading bytes. The functions share no state, and neither picture
 * test calls the other, so text stored as "a.png" passes IsPictureName but not LooksLikePicture.
 */
#include "core/SmileyPack.h"

#include "core/GifLayout.h"
#include "core/PackNames.h"

namespace zelvor::core {

std::string_view PackFormatName(PackFormat format) {
    switch (format) {
        case PackFormat::PhpBB:
            return "phpBB";
        case PackFormat::Pidgin:
            return "Pidgin";
        case PackFormat::Kde:
            return "KDE";
        case PackFormat::Xmpp:
            return "XMPP";
        case PackFormat::Adium:
            return "Adium";
        case PackFormat::PictureFolder:
            break;
    }
    return "папка картинок";
}

// The pointer leads into this element's own attributes, so it lasts only while they stay
// unchanged.
const std::string* XmlElement::Attribute(std::string_view attribute) const {
    for (const auto& [key, value] : attributes) {
        if (key == attribute) return &value;
    }
    return nullptr;
}

const XmlElement* XmlElement::Child(std::string_view child) const {
    for (const XmlElement& element : children) {
        if (element.name == child) return &element;
    }
    return nullptr;
}

bool IsPictureName(std::string_view name) {
    const std::string_view base = BaseName(name);
    for (std::string_view extension : kPictureExtensions) {
        // The strict comparison refuses a bare ".gif", four characters against four.
        if (base.size() > extension.size() && EndsWithIgnoringCase(base, extension)) return true;
    }
    return false;
}

bool LooksLikePicture(std::string_view bytes) {
    const auto starts = [&](std::string_view head, std::size_t at = 0) {
        // The size comes first because substr throws when `at` lies past the end.
        return bytes.size() >= at + head.size() && bytes.substr(at, head.size()) == head;
    };
    return IsGif(bytes) || starts("\x89PNG\r\n\x1a\n") || starts("\xFF\xD8\xFF") ||
           (starts("RIFF") && starts("WEBP", 8));
}

}  // namespace zelvor::core

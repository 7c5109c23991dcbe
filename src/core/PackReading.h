#pragma once
// A whole pack read from its files: the description found and read by its format's reader,
// and the pictures it names looked for among the files.
#include <optional>
#include <string_view>

#include "core/SmileyPack.h"

namespace zelvor::core {

// Reads the pack whose files `source` gives. The description looked for, nearest the top
// first: "*.pak" (phpBB), "theme" (Pidgin), "emoticons.xml" (KDE), "icondef.xml" (XMPP),
// "Emoticons.plist" (Adium); with none of them, every picture is an entry (a plain folder).
// KDE's file names without extension are found by trying the picture extensions.
// Throws core::Error with the text shown when the description cannot be read or the pack holds
// no picture at all.
SmileyPack ReadPack(PackSource& source, const XmlParser& parseXml);

// The format a description's file name says (its last part, any case), or none for a file
// that is no description.
std::optional<PackFormat> DescriptionFormat(std::string_view path);

}  // namespace zelvor::core

#pragma once
// The descriptions of the smiley pack formats, each read on its own: what a pack says about
// its pictures, before the files are looked for (ReadPack in SmileyPack.h does that). Entries'
// files are as the description writes them; entries come in the description's order.
#include <string_view>

#include "core/SmileyPack.h"

namespace zelvor::core {

// A phpBB smiley package (.pak): one smiley per line, fields in single quotes separated by
// ",": file, width, height, display_on_posting, emotion, code; older packages leave out
// display_on_posting (5 fields). "\'" and "\\" inside a field stand for ' and \. An entry with
// display_on_posting 0 is hidden and comes after the shown ones. Lines that are not smileys
// are skipped.
SmileyPack ReadPhpbbPak(std::string_view bytes);

// A Pidgin theme file: "Name=", "Description=", "Author=", "Icon=" before the first section;
// sections such as "[default]"; lines "file code code…" (blanks between, "\" makes the next
// character plain, so "\ " is a blank inside a code); a line starting with "! " is hidden. Only
// the first section's smileys are taken. Text that is not UTF-8 is taken for Windows-1251 or
// Latin-1 (see the source for how it is told).
SmileyPack ReadPidginTheme(std::string_view bytes);

// A freedesktop / KDE emoticon theme: <messaging-emoticon-map>, <emoticon file="…"> with
// <string> children.
SmileyPack ReadKdeEmoticons(const XmlElement& root);

// An XMPP icon set (icondef.xml): <meta><name>…, then <icon> with <text> children and an
// <object mime="…">file</object> (the first whose type is a picture's).
SmileyPack ReadXmppIconset(const XmlElement& root);

// An Adium emoticon set (Emoticons.plist, an XML property list): Emoticons → file name →
// Equivalents (the codes), Name.
SmileyPack ReadAdiumPlist(const XmlElement& root);

}  // namespace zelvor::core

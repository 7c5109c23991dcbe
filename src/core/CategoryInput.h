#pragma once
// Checks on what the user types for a new category: the folder name, the server address and
// the characters the list file cannot hold in a field.
#include <string>
#include <string_view>

namespace zelvor::core {

// Leading and trailing characters with codes up to 32 removed.
std::string TrimBlanks(std::string_view text);

// The characters a folder name may hold: "-", "0"-"9", "A"-"Z", "_" and "a"-"z".
bool IsFolderNameChar(char c);
// A non-empty name made of those characters only, so it names one folder right below "im"
// ("/", "\", "." and letters outside Latin are all refused).
bool IsValidFolderName(std::string_view name);

// The first character of the text that a category field refuses: '|' when the text holds one,
// otherwise '"' when it holds a double quote, otherwise '\0'.
char ForbiddenCategoryChar(std::string_view text);

// A server address as the add dialog accepts it: it must hold a "." that is neither its first
// nor its last character; after an optional leading "http://" (any letter case) it may hold
// only "-", ".", "/", digits, Latin letters and "_" (so no "https:", no port, no query).
bool IsValidServerPath(std::string_view path);

}  // namespace zelvor::core

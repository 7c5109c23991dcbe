#pragma once
// Names of the pictures and folders an import makes, fit for a web address the way the shipped
// set's are ("head_wall.gif" in "im/jarkaya_diskusiya/"): Latin letters, digits, "_" and "-",
// Cyrillic transliterated, every other run of characters one "_". A name taken already gets a
// number. Only the program's own import makes names this way; the add dialog keeps its rule.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvor::core {

// A picture's file name. A name already made of Latin letters, digits, "_", "-" and "." (not
// first) with a picture extension is kept as it is, letter case too, so that a forum's own
// addresses still match; any other is made in lower case from its letters, its extension
// kept in lower case. "moy blue.GIF" → "moy_blue.gif", "[/img]*.gif" → "img.gif", "Улыбка.png"
// → "ulibka.png"; a name with nothing left becomes "smile" + its extension.
std::string WebSafeFileName(std::string_view original);

// A folder's name under "im": lower-case Latin letters, digits, "_" and "-" only, so the add
// dialog's rule holds for it too; "Жаркая дискусия" → "jarkaya_diskusiya". At most 64
// characters; a name with nothing left becomes "smileys".
std::string WebSafeFolderName(std::string_view original);

// Whether a name ends in an extension that numbering keeps at the end.
enum class NameKind { File, Folder };

// `wanted` when `taken` refuses it not, else the first of "<stem>_2<ext>", "<stem>_3<ext>", …
// that it refuses not (a file's extension is what follows the last "."; a folder has none).
std::string NumberedName(std::string_view wanted, NameKind kind,
                         const std::function<bool(const std::string&)>& taken);

// A category's display name that no record in `names` has (compared without regard to letter
// case): `wanted`, else "<wanted> 2", "<wanted> 3", …
std::string NumberedCategoryName(std::string_view wanted, const std::vector<std::string>& names);

// Whether two file names are one on a file system that ignores letter case (ASCII letters
// only, which is all WebSafeFileName leaves).
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zelvor::core

#pragma once
// What importing a pack will do, worked out before anything is written: the category's name,
// folder and address, and for every picture the name it is stored under and its keywords. The
// platform's import (platform/PackImport.h) then carries it out.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/CategoryList.h"
#include "core/SmileKeywords.h"
#include "core/SmileyPack.h"

namespace zelvor::core {

// Where the pictures of a pack are published. A phpBB package is given its forum's address,
// and its pictures are under "<forum>/images/smilies/"; any other pack's address is the
// pictures' own. "http://" and "https://" are accepted, with a port; a "/" is added at the
// end. Throws core::Error("Неверный адрес сервера: \"<address>\"") for anything else (no host,
// another scheme, blanks, quotes, "|", control characters, non-ASCII).
std::string ImportAddress(PackFormat format, std::string_view address);

// What the caller chose for an import.
struct ImportChoice {
    std::string name;     // the category's display name; empty: the pack's name
    std::string address;  // as typed; made into the category's address by ImportAddress
    // Empty: a new category. Otherwise the folder of an existing category to add the pictures
    // to (its record's own address is kept; `address` is then not used).
    std::string intoFolder;
};

struct PlannedPicture {
    std::string source;    // the entry's file in the pack
    std::string original;  // its bare name in the pack
    std::string target;    // the bare name it is stored under in the category's folder
    std::string keywords;  // the words it is found by: its codes, title and original name
};

struct ImportPlan {
    CategoryRecord category;  // for a new category, the line appended to the list
    bool newCategory = true;
    std::vector<PlannedPicture> pictures;  // the order of the pack's entries
    std::vector<std::string> missing;      // the pack's missing files
    std::size_t hidden = 0;                // pictures from hidden entries (they come last)
};

// The plan for `pack`. `categories` is the list as it is; `folders` the names already under
// "im" (any folder, listed or not); `targetFiles` the names already in the chosen existing
// folder (empty for a new one). Names are made with WebSafeName's rules and never collide
// with what is there, in any letter case; the category's name is made unique among the list's
// (a second import of a pack gets "<name> 2"). Throws core::Error with the text shown when
// the address is refused, the name holds nothing but blanks, or `intoFolder` is not a listed
// category's folder.
ImportPlan PlanImport(const SmileyPack& pack, const ImportChoice& choice,
                      const std::vector<CategoryRecord>& categories,
                      const std::vector<std::string>& folders,
                      const std::vector<std::string>& targetFiles);

// The name of a category as the list can hold it: line breaks and other control characters
// become blanks, blanks at the ends go. Double quotes and "|" stay (the list quotes them).
std::string CleanCategoryName(std::string_view name);

}  // namespace zelvor::core

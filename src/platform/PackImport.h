#pragma once
// Bringing pictures into the program's folder: a whole smiley pack as a new category, or
// pictures into an existing category's folder. Nothing is ever written outside "im" but the
// category list's one new line, nothing there is overwritten, and a kill or a failure at any
// moment leaves the list and "im" agreeing: a category's line is appended only once its folder
// holds every picture and its keywords. Qt-free.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/FileWriter.h"
#include "core/ImportPlan.h"
#include "core/SmileyPack.h"

namespace zelvor::platform {

// The files of what the user named: a ".zip" archive (read whole, at most the zip limits), a
// folder, or one file of a pack (a ".pak", "theme", "emoticons.xml", … : the folder that holds
// it is the pack). Links inside a folder are not followed, and at most core::kMaxPackFiles
// files are taken. Throws core::Error with the text shown.
std::unique_ptr<core::PackSource> OpenPackSource(const std::filesystem::path& path);

// Loose files (a drop of picture files): each is a file of the source under its bare name
// (the first of two with one name wins; the other is refused by the add as a duplicate).
std::unique_ptr<core::PackSource> LooseFilesSource(const std::vector<std::filesystem::path>& files);

// Called after each picture with how many are done of how many; false stops the work after
// the pictures done so far (they stay, whole).
using ImportProgress = std::function<bool(std::size_t done, std::size_t total)>;

struct RefusedPicture {
    std::string file;    // as the source names it
    std::string reason;  // the text shown, for example "это не картинка"
};

struct ImportOutcome {
    core::ImportPlan plan;  // what was planned; plan.pictures all stored when nothing refused
    std::vector<std::string> stored;      // bare names stored, in order
    std::vector<RefusedPicture> refused;  // not a picture, over the caps, unreadable
    bool stopped = false;                 // the progress callback stopped it
};

// Imports `pack` (read from `source` by core::ReadPack) into `programDir` as `choice` says.
// A new category: its pictures and keywords.txt are written into a hidden folder made inside
// "im", which is then renamed to its own name, and only then is the line appended to
// "spisok.txt" through `writer` (in the list's form and encoding). Into an existing category:
// as AddPicturesToFolder. Throws core::Error with the text shown (no write permission, a full
// disk, the list unreadable) after removing what it had made; a stop through `progress` in a
// new category removes it all and adds no line.
ImportOutcome ImportPack(core::FileWriter& writer, const std::filesystem::path& programDir,
                         core::PackSource& source, const core::SmileyPack& pack,
                         const core::ImportChoice& choice, const ImportProgress& progress = {});

// Adds the pictures `files` of `source` to the existing folder `folder` (a category's folder
// under "im"): each is checked (a picture by its first bytes, at most core::kMaxPictureBytes),
// written whole to a hidden temporary name in the folder and then given its web-safe name,
// never replacing a file (a name taken gets a number); then the keywords (`keywords`, by the
// source's name, plus the original name when it changed) are added to keywords.txt through
// `writer`. Refusals are listed, the rest still added. Throws core::Error only when the folder
// itself cannot be written.
struct AddOutcome {
    std::vector<std::string> added;   // original names (as `files` gives them)
    std::vector<std::string> stored;  // the names they were stored under, in the same order
    std::vector<RefusedPicture> refused;
    bool stopped = false;
};
AddOutcome AddPicturesToFolder(core::FileWriter& writer, const std::filesystem::path& folder,
                               core::PackSource& source, const std::vector<std::string>& files,
                               const std::vector<core::SmileKeywords>& keywords = {},
                               const ImportProgress& progress = {});

// What a killed import left in `programDir`'s "im" is removed: hidden staging folders, and
// a category folder renamed into place whose line never reached "spisok.txt". Called by every
// import before it starts; the program may call it at start while it is the only copy running.
void RemoveImportLeftovers(const std::filesystem::path& programDir);

}  // namespace zelvor::platform

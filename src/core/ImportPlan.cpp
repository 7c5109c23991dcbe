/*
 * Works out an import in memory: the category to use, and a stored name and keywords for each
 * picture. PlanImport first settles the category, cleaning and numbering a new name or finding the
 * chosen record, then goes through the pack's entries in order. Names already in use are gathered
 * beforehand, and each picture's new name joins them before the next is chosen. Refusals are
 * thrown as Error, and nothing is written to disk here.
 */
#include "core/ImportPlan.h"

#include <algorithm>
#include <set>

#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/PackNames.h"
#include "core/SiteAddress.h"
#include "core/WebSafeName.h"

namespace zelvor::core {
namespace {

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

// The characters a path of the address may hold: those of a web address that need no
// escaping, "%" for the escapes already made, and none that the list's fields, the code's
// mark-up or a pasted post would take for their own ("\"", "|", "[", "]", "<", ">", blanks)
// or that would end the path before the picture's name ("?", "#").
bool IsPathChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~/%!$&'()*+,;=:@").find(c) != std::string_view::npos;
}

}  // namespace

std::string ImportAddress(PackFormat format, std::string_view address) {
    const std::string refused = "Неверный адрес сервера: \"" + std::string(address) + "\"";
    const std::optional<std::string_view> afterScheme = AfterWebScheme(address);
    if (!afterScheme) throw Error(refused);
    const std::string_view rest = *afterScheme;
    const std::size_t slash = rest.find('/');
    // Without a slash the position is npos, and the whole rest becomes the authority.
    const std::string_view authority = rest.substr(0, slash);
    const std::string_view path = slash == std::string_view::npos ? "" : rest.substr(slash);

    const std::size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.back() == '.' ||
        !std::all_of(host.begin(), host.end(), IsHostChar)) {
        throw Error(refused);
    }
    if (colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        // The tests run in this order so that the conversion sees one to five digits and can
        // neither throw nor overflow. "0" and "65536" are then refused by value.
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoul(std::string(port)) == 0 || std::stoul(std::string(port)) > 65535) {
            throw Error(refused);
        }
    }
    if (!std::all_of(path.begin(), path.end(), IsPathChar)) throw Error(refused);

    std::string result(address);
    if (result.back() != '/') result += '/';
    if (format == PackFormat::PhpBB) {
        constexpr std::string_view kSmilies = "images/smilies/";
        if (!EndsWithIgnoringCase(result, kSmilies)) result += kSmilies;
    }
    return result;
}

std::string CleanCategoryName(std::string_view name) {
    std::string cleaned(name);
    for (char& c : cleaned) {
        // The cast matters: where char is signed, the bytes of non-ASCII UTF-8 letters are
        // negative and would pass for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    // What the list file can hold: its code page's characters ("?" for the rest, as its
    // writer would make them), so the plan's name is the one read back.
    cleaned = Cp1251ToUtf8(Utf8ToCp1251(cleaned));
    const auto blank = [](char c) { return c == ' '; };
    while (!cleaned.empty() && blank(cleaned.back())) cleaned.pop_back();
    while (!cleaned.empty() && blank(cleaned.front())) cleaned.erase(cleaned.begin());
    return cleaned;
}

ImportPlan PlanImport(const SmileyPack& pack, const ImportChoice& choice,
                      const std::vector<CategoryRecord>& categories,
                      const std::vector<std::string>& folders,
                      const std::vector<std::string>& targetFiles) {
    ImportPlan plan;
    plan.missing = pack.missing;
    plan.newCategory = choice.intoFolder.empty();
    if (plan.newCategory) {
        // A typed name of blanks alone is not empty, so it does not fall back to the pack's name;
        // it is cleaned to nothing and refused below.
        const std::string name = CleanCategoryName(choice.name.empty() ? pack.name : choice.name);
        if (name.empty()) throw Error("Вы не указали название категории!");
        std::vector<std::string> names;
        std::set<std::string> takenFolders;
        for (const CategoryRecord& record : categories) {
            names.push_back(record.Name);
            // Folders are compared in lower case, so "Smiles" and "smiles" collide, as they would
            // on a file system that ignores case. Listed folders count even if absent from the
            // disk, and those on the disk count even if unlisted.
            takenFolders.insert(LowerAscii(record.Folder));
        }
        for (const std::string& folder : folders) takenFolders.insert(LowerAscii(folder));
        plan.category.Name = NumberedCategoryName(name, names);
        plan.category.Folder = NumberedName(
            WebSafeFolderName(name), NameKind::Folder, [&](const std::string& candidate) {
                return takenFolders.count(LowerAscii(candidate)) > 0;
            });
        plan.category.ServerUrl = ImportAddress(pack.format, choice.address);
    } else {
        // The folder must match exactly here, letter case included, unlike in the collision
        // checks.
        const auto it = std::find_if(
            categories.begin(), categories.end(),
            [&](const CategoryRecord& record) { return record.Folder == choice.intoFolder; });
        if (it == categories.end()) {
            throw Error("Категории с папкой \"" + choice.intoFolder + "\" нет в списке.");
        }
        // The record is copied whole, and the address in the choice is neither checked nor used.
        plan.category = *it;
    }

    std::set<std::string> taken;
    for (const std::string& file : targetFiles) taken.insert(LowerAscii(file));
    // Reserves the keywords file's name, so that no picture can be stored over it.
    taken.insert(LowerAscii(kKeywordsFileName));
    for (const PackEntry& entry : pack.entries) {
        PlannedPicture picture;
        picture.source = entry.file;
        picture.original = std::string(BaseName(entry.file));
        picture.target = NumberedName(
            WebSafeFileName(picture.original), NameKind::File,
            [&](const std::string& candidate) { return taken.count(LowerAscii(candidate)) > 0; });
        // Lets later entries see this name: pictures from different subfolders of the pack may
        // share a bare name, and the second must get a numbered one.
        taken.insert(LowerAscii(picture.target));
        std::vector<std::string> words = entry.codes;
        if (!entry.title.empty()) words.push_back(entry.title);
        // A renamed picture stays findable by its old name, without the extension. With no dot the
        // whole name is used; a name such as ".gif" gives an empty word, which the loop below
        // skips.
        if (picture.target != picture.original) {
            const std::size_t dot = picture.original.rfind('.');
            words.push_back(picture.original.substr(0, dot));
        }
        for (const std::string& word : words) {
            if (word.empty()) continue;
            if (!picture.keywords.empty()) picture.keywords += ' ';
            picture.keywords += word;
        }
        // Hidden entries are only counted; their pictures are imported like the others.
        if (entry.hidden) ++plan.hidden;
        plan.pictures.push_back(std::move(picture));
    }
    return plan;
}

}  // namespace zelvor::core

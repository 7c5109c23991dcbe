/*
 * Turns what the user named into a source of files, and copies that source's pictures into "im".
 * Opening and reading go through the two source classes, with every read from disk bounded in
 * size. StorePictures does the copying for both ways in: a new category is built in a staging
 * folder, renamed into place and then listed, while an existing folder is added to directly.
 * Writers and the cleaning of leftovers hold one lock file, so a staging folder found while
 * cleaning belongs to no running import. The hidden names and the pending mark are what let the
 * next run tell unfinished work from finished.
 */
#include "platform/PackImport.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "core/CategoryList.h"
#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/NaturalOrder.h"
#include "core/PackNames.h"
#include "core/PackReading.h"
#include "core/TextFile.h"
#include "core/Utf8.h"
#include "core/WebSafeName.h"
#include "core/ZipArchive.h"
#include "platform/DurableFile.h"
#include "platform/ImportFiles.h"
#include "platform/ProgramFolder.h"

namespace zelvor::platform {
namespace fs = std::filesystem;
namespace {

// A folder being filled by an import, hidden in "im" until it is whole.
constexpr const char* kStagingName = ".import";
// Left in a category folder renamed into place until its line is in the list: a folder that
// still has it and no line is a killed import's.
constexpr const char* kPendingMark = ".import-pending";
// Lies in "im" itself. Imports, additions to a folder directly under "im" and the cleaning of
// leftovers all take this same file, so they exclude each other.
constexpr const char* kLockName = ".import-lock";
constexpr int kLockWaitSeconds = 30;
// Counted with the pack's root as 0, so files are taken from up to eight folders below it; a ninth
// level is not opened.
constexpr int kMaxFolderDepth = 8;
constexpr const char* kKeywordsHeader =
    "# Слова для поиска смайлов: имя_файла = слова через пробел.\n";

// Goes through char8_t because a path made from plain char is read in the system's narrow
// encoding, which on Windows need not be UTF-8.
fs::path FromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

[[noreturn]] void ThrowWrite(const fs::path& path, const std::error_code& error) {
    throw core::ErrorWithReason("Не удалось записать \"" + core::PathToUtf8(path) + "\". ", error);
}

// The bytes of a file on disk, at most `limit`; never through a link.
std::string ReadBounded(const fs::path& path, std::size_t limit) {
    // symlink_status describes a link itself rather than what it points to, so a link is not a
    // regular file here and is refused.
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::is_regular_file(status)) {
        throw core::Error("Не удалось прочитать файл \"" + core::PathToUtf8(path) + "\".");
    }
    // Asked first so that a huge file is refused before it is loaded. When the size cannot be had,
    // the read goes on and the check after it decides.
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size > limit) {
        throw core::Error("Файл \"" + core::PathToUtf8(path) + "\" больше " +
                          std::to_string(limit >> 10) + " КБ.");
    }
    std::optional<std::string> bytes = core::ReadFileBytes(path, error);
    if (!bytes) {
        throw core::ErrorWithReason(
            "Не удалось прочитать файл \"" + core::PathToUtf8(path) + "\". ", error);
    }
    // The file may have grown between the size check and the read, so the bytes really read are
    // measured too.
    if (bytes->size() > limit) {
        throw core::Error("Файл \"" + core::PathToUtf8(path) + "\" больше " +
                          std::to_string(limit >> 10) + " КБ.");
    }
    return std::move(*bytes);
}

// A pack lying in a folder. The tree is walked once, in the constructor, and that list then
// decides what can be read; files added later are not seen.
class FolderSource : public core::PackSource {
public:
    FolderSource(fs::path root, std::string named)
        : root_(std::move(root)), named_(std::move(named)) {
        // Directory order is unspecified, so the list is sorted after the walk to give the
        // pictures a stable order.
        List(root_, "", 0);
        std::sort(files_.begin(), files_.end(), core::NaturalLess);
    }
    const std::vector<std::string>& Files() const override { return files_; }
    // Reads only names the walk has listed. A name taken from a pack's description, such as
    // "../other.gif", is not among them and so cannot lead out of the root.
    std::string Read(const std::string& file, std::size_t limit) override {
        if (std::find(files_.begin(), files_.end(), file) == files_.end()) {
            throw core::Error("В наборе нет файла \"" + file + "\".");
        }
        return ReadBounded(root_ / FromUtf8(file), limit);
    }
    std::string FallbackName() const override { return core::PathToUtf8(root_.filename()); }
    // The description file the user picked, or empty when the folder itself was named.
    std::string NamedDescription() const override { return named_; }

private:
    // Ordinary files only: links, devices and hidden names are left out, and so is
    // anything deeper than a pack would go.
    void List(const fs::path& folder, const std::string& prefix, int depth) {
        std::error_code error;
        fs::directory_iterator it(folder, error);
        if (error) {
            // Only the root must open. A folder further down that cannot be opened is passed over
            // and the rest of the pack is still taken.
            if (depth == 0) {
                throw core::ErrorWithReason(
                    "Не удалось открыть папку \"" + core::PathToUtf8(folder) + "\". ", error);
            }
            return;
        }
        for (const fs::directory_entry& entry : it) {
            const std::string name = core::PathToUtf8(entry.path().filename());
            if (name.empty() || name.front() == '.') continue;
            const fs::file_status status = entry.symlink_status(error);
            if (error) continue;
            if (fs::is_regular_file(status)) {
                // Tested before the name is added, so exactly kMaxPackFiles files are allowed and
                // the next one throws. Files of every kind count, not just pictures.
                if (files_.size() >= core::kMaxPackFiles) {
                    throw core::Error("В папке \"" + core::PathToUtf8(root_) + "\" больше " +
                                      std::to_string(core::kMaxPackFiles) + " файлов.");
                }
                files_.push_back(prefix + name);
            } else if (fs::is_directory(status) && depth < kMaxFolderDepth) {
                // Names are relative to the root with "/" between the parts on every system:
                // "set/big/a.gif" for a file two folders down.
                List(entry.path(), prefix + name + "/", depth + 1);
            }
        }
    }

    fs::path root_;
    std::string named_;
    std::vector<std::string> files_;
};

class LooseSource : public core::PackSource {
public:
    // Keeps the order given. Names are bare, so a later path with a name already seen is left out
    // and each name leads to one path.
    explicit LooseSource(const std::vector<fs::path>& files) {
        for (const fs::path& file : files) {
            const std::string name = core::PathToUtf8(file.filename());
            if (name.empty() || paths_.count(name)) continue;
            paths_.emplace(name, file);
            files_.push_back(name);
        }
    }
    const std::vector<std::string>& Files() const override { return files_; }
    std::string Read(const std::string& file, std::size_t limit) override {
        const auto it = paths_.find(file);
        if (it == paths_.end()) throw core::Error("Нет файла \"" + file + "\".");
        return ReadBounded(it->second, limit);
    }
    std::string FallbackName() const override { return {}; }

private:
    std::map<std::string, fs::path> paths_;
    std::vector<std::string> files_;
};

enum class Entries { Files, Folders };

// Folders means real folders only; Files means everything else, links included, because a link
// occupies its name as well. An error ends the walk quietly, and what was gathered so far is
// returned.
std::vector<std::string> NamesIn(const fs::path& folder, Entries wanted) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code status;
        const bool isFolder = fs::is_directory(it->symlink_status(status));
        if (isFolder == (wanted == Entries::Folders))
            names.push_back(core::PathToUtf8(it->path().filename()));
    }
    return names;
}

// What keywords.txt gets for the pictures stored: the words given for them by the source's
// name, and the original name when it changed.
struct Stored {
    // The name as the source gives it, which may hold folders; the keywords are looked up by it.
    std::string source;
    // The bare name the picture got in the folder.
    std::string target;
};

// With ":) :-)" given for "Big Smile.gif" and the picture stored under another name, the result is
// ":) :-) Big Smile": the original name joins without its extension, so the picture can still be
// found by it.
std::string KeywordsFor(const Stored& stored, const std::map<std::string, std::string>& words) {
    std::string result;
    if (const auto it = words.find(stored.source); it != words.end()) result = it->second;
    const std::string original(core::BaseName(stored.source));
    if (original != stored.target) {
        if (!result.empty()) result += ' ';
        result += original.substr(0, original.rfind('.'));
    }
    return result;
}

// A file that was reached is in one of the two lists; after a stop, those not reached are in
// neither.
struct StoreResult {
    std::vector<Stored> stored;
    std::vector<RefusedPicture> refused;
    bool stopped = false;
};

// Whose the folder the pictures go into is.
enum class TargetFolder { ImportsOwn, InUse };

// Puts the pictures into `folder`, each whole under a name nothing has. In a folder of the
// import's own a picture is written under its name at once; in a folder in use it
// is written under a hidden name first and then renamed to one that is free.
StoreResult StorePictures(const fs::path& folder, core::PackSource& source,
                          const std::vector<std::string>& files, TargetFolder into,
                          const ImportProgress& progress) {
    StoreResult result;
    // Held in lower case, since a file system that ignores case would see "Smile.gif" and
    // "smile.gif" as one file.
    std::set<std::string> taken;
    for (const std::string& name : NamesIn(folder, Entries::Files))
        taken.insert(core::LowerAscii(name));
    // Reserved even when the file does not exist yet, because the keywords are written under this
    // name after the pictures.
    taken.insert(core::LowerAscii(core::kKeywordsFileName));
    const auto isTaken = [&](const std::string& name) {
        return taken.count(core::LowerAscii(name)) > 0;
    };
    constexpr ReplaceOptions kPicture{.flushToDisk = true,
                                      .followLinks = false,
                                      .keepPermissions = false,
                                      .ownerOnly = false,
                                      .retryWhileHeld = false};
    std::size_t done = 0;
    for (const std::string& file : files) {
        const std::string original(core::BaseName(file));
        const auto refuse = [&](std::string reason) {
            result.refused.push_back({file, std::move(reason)});
        };
        // The name is checked before anything is read, and the first check costs no disk access;
        // the content is checked once the bytes are there.
        if (!core::IsPictureName(original)) {
            refuse("это не картинка GIF, PNG, JPEG или WebP");
        } else {
            std::string bytes;
            bool read = false;
            // A picture that cannot be read or is too large is refused alone and the others go on.
            // Exceptions of other types leave the function.
            try {
                bytes = source.Read(file, core::kMaxPictureBytes);
                read = true;
            } catch (const core::Error& error) {
                refuse(error.what());
            }
            if (read && !core::LooksLikePicture(bytes)) {
                refuse("это не картинка GIF, PNG, JPEG или WebP");
            } else if (read) {
                std::string target = core::NumberedName(core::WebSafeFileName(original),
                                                        core::NameKind::File, isTaken);
                std::error_code error;
                if (into == TargetFolder::ImportsOwn) {
                    // Nothing lists this folder yet, and a killed import's staging folder is
                    // removed whole, so a half-done picture here needs no hidden name.
                    ReplaceFileWhole(folder / target, bytes, kPicture, error);
                } else {
                    // The name is built from kStagingName so that RemoveLeftoversLocked can
                    // recognise the file if the program is killed before the rename.
                    const fs::path temp = TempPathFor(folder / kStagingName);
                    if (ReplaceFileWhole(temp, bytes, kPicture, error)) {
                        // Another program may take the name meanwhile: the next number then.
                        while (!RenameNoReplace(temp, folder / target, error) &&
                               error == std::errc::file_exists) {
                            // NumberedName asks isTaken, so the lost name has to be recorded
                            // first; otherwise the same name could come back and the loop would
                            // not advance.
                            taken.insert(core::LowerAscii(target));
                            target = core::NumberedName(target, core::NameKind::File, isTaken);
                        }
                        if (error) fs::remove(temp, error);
                    }
                }
                if (error) {
                    refuse("не удалось записать: " + error.message());
                } else {
                    // Pictures from different folders of a pack can share a bare name; recording
                    // it makes the next one take a number.
                    taken.insert(core::LowerAscii(target));
                    result.stored.push_back({file, target});
                }
            }
        }
        // Refused files count as done too, so the count reaches the total.
        ++done;
        if (progress && !progress(done, files.size())) {
            // A false after the last file is no stop, as nothing was left to do: of 3 files, false
            // after the second gives stopped, after the third it does not.
            result.stopped = done < files.size();
            break;
        }
    }
    return result;
}

// Adds lines for the stored pictures to the folder's keywords.txt, in the file's own
// encoding when it has one already (the program reads UTF-8 and Windows-1251 files alike).
void AddKeywords(core::FileWriter& writer, const fs::path& folder,
                 const std::vector<Stored>& stored,
                 const std::map<std::string, std::string>& words) {
    std::vector<core::SmileKeywords> entries;
    for (const Stored& picture : stored)
        entries.push_back({picture.target, KeywordsFor(picture, words)});
    std::string lines = core::FormatSmileKeywords(entries);
    // With no words to add, the file is neither created nor rewritten.
    if (lines.empty()) return;
    const fs::path file = folder / core::kKeywordsFileName;
    std::error_code error;
    std::string bytes = core::ReadFileBytes(file, error).value_or(std::string());
    if (bytes.empty()) {
        bytes = kKeywordsHeader;
    } else if (!core::utf8::IsValid(bytes)) {
        // Bytes that are not valid UTF-8 are taken as Windows-1251, and the new lines must match
        // or the file would mix two encodings. A pure ASCII file is valid UTF-8 and gets UTF-8
        // lines.
        lines = core::Utf8ToCp1251(lines);
    }
    // Without this, the first new line would run on from a last line that has no line end.
    if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
    bytes += lines;
    if (!core::WriteFileAtomically(writer, file, bytes, error)) ThrowWrite(file, error);
}

// A file named by several entries gets all their words: ":)" and ":-)" for one picture become ":)
// :-)".
std::map<std::string, std::string> WordsOf(const std::vector<core::SmileKeywords>& keywords) {
    std::map<std::string, std::string> words;
    for (const core::SmileKeywords& entry : keywords) {
        std::string& into = words[entry.file];
        if (!into.empty()) into += ' ';
        into += entry.words;
    }
    return words;
}

// The caller must hold the import lock: without it, the staging folder of an import still at work
// would be taken for a leftover and deleted.
void RemoveLeftoversLocked(const fs::path& programDir) {
    const fs::path im = SmileysFolderPath(programDir);
    // Without the list nothing tells a pending folder whose line is in from one whose line
    // never came: only the staging folders go then.
    const auto lines = core::ReadCategoryLines(CategoryListPath(programDir));
    std::set<std::string> listed;
    // A list that was read but is empty differs from one that could not be read: with an empty
    // list, every folder still marked pending is removed.
    if (lines) {
        for (const std::string& line : *lines) listed.insert(core::ParseCategoryLine(line).Folder);
    }
    std::error_code error;
    for (const std::string& name : NamesIn(im, Entries::Folders)) {
        const fs::path folder = im / FromUtf8(name);
        if (IsTempPathFor(im / kStagingName, folder)) {
            fs::remove_all(folder, error);
        } else if (!lines) {
            continue;
        } else if (fs::exists(fs::symlink_status(folder / kPendingMark, error))) {
            // Renamed into place: whole, but its line never reached the list, or did just
            // before the kill.
            if (listed.count(name)) {
                // The line did reach the list, so the category is complete and just the mark goes.
                fs::remove(folder / kPendingMark, error);
            } else {
                fs::remove_all(folder, error);
            }
        } else if (listed.count(name)) {
            // What a killed add left in a category's folder: its hidden temporary pictures.
            for (const std::string& file : NamesIn(folder, Entries::Files)) {
                if (IsTempPathFor(folder / kStagingName, folder / FromUtf8(file))) {
                    fs::remove(folder / FromUtf8(file), error);
                }
            }
        }
    }
}

}  // namespace

// The order of the tests matters: a folder first, then a pack's description file, then an archive,
// and last a single picture.
std::unique_ptr<core::PackSource> OpenPackSource(const fs::path& path) {
    std::error_code error;
    // status follows links, so a link to a folder that the user names is opened, unlike links met
    // inside a pack.
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) {
        throw core::Error("Файл или папка \"" + core::PathToUtf8(path) + "\" не найдены.");
    }
    if (fs::is_directory(status)) return std::make_unique<FolderSource>(path, "");
    const std::string name = core::PathToUtf8(path.filename());
    if (core::DescriptionFormat(name)) {
        // The pack is the whole folder around the description; the file's name is passed along so
        // that it is known which description was picked.
        return std::make_unique<FolderSource>(path.parent_path(), name);
    }
    // The length test asks for something before the extension: "a.zip" passes, a bare ".zip" does
    // not.
    if (name.size() > 4 && core::EndsWithIgnoringCase(name, ".zip")) {
        const core::ZipLimits limits;
        std::string bytes = ReadBounded(path, limits.maxArchiveBytes);
        return std::make_unique<core::ZipPack>(std::move(bytes), name, limits);
    }
    if (core::IsPictureName(name)) return LooseFilesSource({path});
    throw core::Error("\"" + core::PathToUtf8(path) +
                      "\" — не набор смайлов: нужен .zip, папка или файл набора (.pak, theme, "
                      "emoticons.xml, icondef.xml, Emoticons.plist).");
}

std::unique_ptr<core::PackSource> LooseFilesSource(const std::vector<fs::path>& files) {
    return std::make_unique<LooseSource>(files);
}

AddOutcome AddPicturesToFolder(core::FileWriter& writer, const fs::path& folder,
                               core::PackSource& source, const std::vector<std::string>& files,
                               const std::vector<core::SmileKeywords>& keywords,
                               const ImportProgress& progress) {
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error))) {
        throw core::Error("Папка \"" + core::PathToUtf8(folder) + "\" не найдена!");
    }
    // The parent of a category's folder is "im", so this is the lock ImportPack takes. It is held
    // until the function returns, keywords included.
    const ImportLock lock(folder.parent_path() / kLockName, kLockWaitSeconds);
    StoreResult result = StorePictures(folder, source, files, TargetFolder::InUse, progress);
    AddOutcome outcome;
    // Both lists are filled in one pass, so the same index in each means the same picture.
    for (const Stored& stored : result.stored) {
        outcome.added.push_back(stored.source);
        outcome.stored.push_back(stored.target);
    }
    outcome.refused = std::move(result.refused);
    outcome.stopped = result.stopped;
    // Runs after a stop as well: the pictures already stored stay, and they need their words.
    AddKeywords(writer, folder, result.stored, WordsOf(keywords));
    return outcome;
}

ImportOutcome ImportPack(core::FileWriter& writer, const fs::path& programDir,
                         core::PackSource& source, const core::SmileyPack& pack,
                         const core::ImportChoice& choice, const ImportProgress& progress) {
    const fs::path im = SmileysFolderPath(programDir);
    const fs::path list = CategoryListPath(programDir);
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(im, error))) {
        throw core::Error("Папка \"im\" не найдена!");
    }
    // Held to the end, so the plan made from the list and the folders below is not outdated by
    // another import.
    const ImportLock lock(im / kLockName, kLockWaitSeconds);
    // Comes before the plan, so that a dead import's folder does not count as a name in use.
    RemoveLeftoversLocked(programDir);

    if (core::CategoryFileHasNul(list)) {
        throw core::Error(
            "Файл \"spisok.txt\" содержит недопустимый нулевой символ и не может быть изменён.");
    }
    std::vector<core::CategoryRecord> categories;
    for (const std::string& line : core::ReadCategoryList(list)) {
        categories.push_back(core::ParseCategoryLine(line));
    }
    std::vector<std::string> targetFiles;
    if (!choice.intoFolder.empty())
        targetFiles = NamesIn(im / FromUtf8(choice.intoFolder), Entries::Files);

    ImportOutcome outcome;
    outcome.plan =
        core::PlanImport(pack, choice, categories, NamesIn(im, Entries::Folders), targetFiles);
    std::vector<std::string> files;
    std::vector<core::SmileKeywords> keywords;
    for (const core::PackEntry& entry : pack.entries) {
        files.push_back(entry.file);
        std::string words;
        // Codes first, then the title: codes ":)" and ":-)" with the title "Smile" give ":) :-)
        // Smile".
        for (const std::string& code : entry.codes) words += (words.empty() ? "" : " ") + code;
        if (!entry.title.empty()) words += (words.empty() ? "" : " ") + entry.title;
        keywords.push_back({entry.file, words});
    }
    const auto words = WordsOf(keywords);

    // An existing category already has its line, so the list is not touched. Pictures stored
    // before a stop stay, unlike in a new category.
    if (!outcome.plan.newCategory) {
        const fs::path folder = im / FromUtf8(outcome.plan.category.Folder);
        StoreResult result = StorePictures(folder, source, files, TargetFolder::InUse, progress);
        for (const Stored& stored : result.stored) outcome.stored.push_back(stored.target);
        outcome.refused = std::move(result.refused);
        outcome.stopped = result.stopped;
        AddKeywords(writer, folder, result.stored, words);
        return outcome;
    }

    // Made inside "im" so that putting it into place is a rename within one folder, not a copy
    // that could be seen half done.
    const fs::path staging = TempPathFor(im / kStagingName);
    if (!fs::create_directory(staging, error)) ThrowWrite(im, error);
    // The folder the handler below removes on failure: the staging folder until the rename, the
    // category's folder after it.
    fs::path made = staging;
    try {
        // Written before the rename, so the folder never stands under its own name unmarked while
        // its line is missing. Cleaning tests only that the mark exists, not what it holds.
        if (!ReplaceFileWhole(
                staging / kPendingMark, outcome.plan.category.Folder,
                {.flushToDisk = false, .followLinks = false, .keepPermissions = false}, error)) {
            ThrowWrite(staging, error);
        }
        StoreResult result =
            StorePictures(staging, source, files, TargetFolder::ImportsOwn, progress);
        outcome.refused = std::move(result.refused);
        // Returns normally, so the handler does not run and the staging folder has to be removed
        // here.
        if (result.stopped) {
            fs::remove_all(staging, error);
            outcome.stopped = true;
            return outcome;
        }
        // A category without pictures is not created. The throw lands in the handler below, which
        // removes the staging folder; the text quotes the first refusal, if there is one.
        if (result.stored.empty()) {
            throw core::Error("Ни одна картинка набора \"" + pack.name + "\" не добавлена" +
                              (outcome.refused.empty()
                                   ? std::string(".")
                                   : ": " + outcome.refused.front().file + " — " +
                                         outcome.refused.front().reason + "."));
        }
        for (const Stored& stored : result.stored) outcome.stored.push_back(stored.target);
        std::vector<core::SmileKeywords> entries;
        for (const Stored& stored : result.stored) {
            entries.push_back({stored.target, KeywordsFor(stored, words)});
        }
        const std::string text = kKeywordsHeader + core::FormatSmileKeywords(entries);
        if (!ReplaceFileWhole(staging / core::kKeywordsFileName, text, kProgramFile, error)) {
            ThrowWrite(staging / core::kKeywordsFileName, error);
        }
        // Done before the rename, so that the folder's entries are flushed ahead of its final
        // name.
        FlushFolder(staging);

        // Into place under its name; one another program made meanwhile gets the next number.
        std::string& folder = outcome.plan.category.Folder;
        while (!RenameNoReplace(staging, im / FromUtf8(folder), error)) {
            if (error != std::errc::file_exists && error != std::errc::directory_not_empty) {
                ThrowWrite(im / FromUtf8(folder), error);
            }
            // Looks at the disk afresh rather than at the names gathered for the plan, which do
            // not include the one just met. symlink_status makes a dangling link count as taken
            // too.
            folder = core::NumberedName(
                folder, core::NameKind::Folder, [&](const std::string& candidate) {
                    std::error_code ignored;
                    return fs::exists(fs::symlink_status(im / FromUtf8(candidate), ignored));
                });
        }
        // From here on a failure must remove the folder under its final name, since the staging
        // name no longer exists.
        made = im / FromUtf8(folder);
        FlushFolder(im);
        // This makes the category exist for the program, so it comes after everything it depends
        // on. If it throws, the folder just put in place is removed again.
        core::AppendCategoryLine(writer, list, core::FormatCategoryLine(outcome.plan.category));
    } catch (...) {
        fs::remove_all(made, error);
        throw;
    }
    // A failure here is ignored: the next cleaning finds the folder listed and removes the mark
    // then.
    fs::remove(made / kPendingMark, error);
    return outcome;
}

void RemoveImportLeftovers(const fs::path& programDir) {
    std::error_code error;
    // Without "im" there is nothing to clean and no place for the lock file, so this is tested
    // before locking.
    if (!fs::is_directory(fs::symlink_status(SmileysFolderPath(programDir), error))) return;
    const ImportLock lock(SmileysFolderPath(programDir) / kLockName, kLockWaitSeconds);
    RemoveLeftoversLocked(programDir);
}

}  // namespace zelvor::platform

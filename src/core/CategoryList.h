#pragma once
// The category list file "spisok.txt": one quoted "name"|"folder"|"address" line per category.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvor::core {

class FileWriter;

inline constexpr const char* kCategoryFileName = "spisok.txt";

struct CategoryRecord {
    std::string Name;
    std::string Folder;
    std::string ServerUrl;
    bool operator==(const CategoryRecord&) const = default;
};

// Both readers take a list that starts with a UTF-8 byte-order mark as UTF-8 (without the mark);
// any other list is Windows-1251.

// The line reader, as used when the list is loaded: a line ends at LF, CR LF or a lone CR, a
// Ctrl-Z at the start of a line ends the file and one inside a line ends that line (the rest up
// to its line end is skipped). Lines come back decoded to UTF-8.
std::vector<std::string> SplitLinesForLoading(std::string_view bytes);

// The list reader, as used by the line-list edits: a line ends at CR, LF or CR LF, a NUL ends
// the text, Ctrl-Z is an ordinary character, and a line end at the very end of the text adds
// no empty line. Lines come back decoded to UTF-8.
std::vector<std::string> SplitLinesAsList(std::string_view bytes);

// Each line encoded to Windows-1251 and followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// A field between double quotes, each double quote inside it doubled, so that the split rule
// gives back exactly the text: "a""b" reads as a"b.
std::string QuoteField(std::string_view field);
// "name"|"folder"|"address", the form every writer produces; every field is quoted with
// QuoteField. A line without double quotes inside its fields reads as it always did.
std::string FormatCategoryLine(const CategoryRecord& record);
// A line read back by the split rule: fields 1, 2 and 3 (each "" when the line has none).
CategoryRecord ParseCategoryLine(std::string_view line);

// The file through the line reader, or nothing when it cannot be opened.
std::optional<std::vector<std::string>> ReadCategoryLines(const std::filesystem::path& file);

// The 1-based number of the first line that holds no "|", if any.
std::optional<std::size_t> FindMalformedLine(const std::vector<std::string>& lines);

// The file through the list reader.
// Throws ErrorWithReason("Cannot open file \"<path>\". <reason>").
std::vector<std::string> ReadCategoryList(const std::filesystem::path& file);

// Every write replaces the file whole through `writer`.
// Replaces the file with the lines, each followed by CR LF.
// Throws ErrorWithReason("Cannot create file \"<path>\". <reason>").
void WriteCategoryList(FileWriter& writer, const std::filesystem::path& file,
                       const std::vector<std::string>& lines);

// Rewrites the whole file, one line per record in order; false when it cannot be written.
bool SaveCategories(FileWriter& writer, const std::filesystem::path& file,
                    const std::vector<CategoryRecord>& records);
// Read as a list, add the line at the end, write back (throws as the two calls above).
void AppendCategoryLine(FileWriter& writer, const std::filesystem::path& file,
                        std::string_view line);
// Read as a list, remove the 0-based line, write back (throws as above; an index past the
// end removes nothing).
void DeleteCategoryLine(FileWriter& writer, const std::filesystem::path& file, std::size_t index);

// The 13 default categories; each address is the site (a trailing "/" of it dropped), "/im/",
// the folder and "/".
std::vector<CategoryRecord> DefaultCategories(std::string_view siteBase);
// Replaces the file with the default list; false when it cannot be written.
bool WriteDefaultCategories(FileWriter& writer, const std::filesystem::path& file,
                            std::string_view siteBase);

// Whether the file holds a NUL byte. The list reader stops at the first one, so an edit of
// such a file line by line would drop everything after it. False when the file cannot be read.
bool CategoryFileHasNul(const std::filesystem::path& file);

// The program's web site as built in (ZELVOR_SITE of the build, as given).
std::string_view BuiltInSiteBase();

// Whether a folder field names a folder inside "im": false when it is absolute, holds "..", a
// separator ("/" or "\\"), a drive letter's ":" or a NUL. Such a folder is treated as missing.
bool FolderFieldStaysInside(std::string_view folder);

}  // namespace zelvor::core

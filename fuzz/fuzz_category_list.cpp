// The category list's readers and writers.
//
// Any bytes: both line readers give lines that, written back by the writer and read again,
// come back the same — as far as Windows-1251, in which lists are written, holds their
// characters (a list saved as UTF-8 with a byte-order mark may hold more).
// Records built from the input (LF between records, NUL between fields; the characters a
// one-line field cannot hold removed): each record's line, written as the writers write it,
// reads back through both readers and the field rule as the same three fields, in memory
// and through the file with the edits that add and remove a line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzWriter.h"
#include "core/CategoryList.h"
#include "core/Cp1251.h"
#include "core/SplitDelimited.h"

namespace core = zelvor::core;

namespace {

// The characters that end a line or the text for one of the readers.
constexpr std::string_view kLineBreakers("\r\n\x1A\0", 4);

std::vector<core::CategoryRecord> RecordsOf(std::string_view input) {
    std::vector<core::CategoryRecord> records;
    for (std::size_t start = 0; start < input.size() && records.size() < 16;) {
        const std::size_t lf = input.find('\n', start);
        const std::size_t stop = lf == std::string_view::npos ? input.size() : lf;
        const std::vector<std::string> fields =
            zelvor::fuzz::TakeFields(input.substr(start, stop - start), 2);
        std::string cleaned[3];
        for (int i = 0; i < 3; ++i) {
            for (const char c : fields[static_cast<std::size_t>(i)]) {
                if (kLineBreakers.find(c) == std::string_view::npos) cleaned[i] += c;
            }
        }
        records.push_back({core::Cp1251ToUtf8(cleaned[0]), core::Cp1251ToUtf8(cleaned[1]),
                           core::Cp1251ToUtf8(cleaned[2])});
        start = stop + 1;
    }
    return records;
}

void CheckFields(const std::vector<std::string>& lines,
                 const std::vector<core::CategoryRecord>& records) {
    FUZZ_CHECK(lines.size() == records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        FUZZ_CHECK(core::GetCategoryField(lines[i], 1) == records[i].Name);
        FUZZ_CHECK(core::GetCategoryField(lines[i], 2) == records[i].Folder);
        FUZZ_CHECK(core::GetCategoryField(lines[i], 3) == records[i].ServerUrl);
    }
}

// The lines as Windows-1251 keeps them: a character it has no byte for does not come back.
std::vector<std::string> AsWritten(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines)
        kept.push_back(core::Cp1251ToUtf8(core::Utf8ToCp1251(line)));
    return kept;
}

// Windows-1251 text that happens to start with "п»ї" has the bytes of a UTF-8 byte-order
// mark and is read as UTF-8; a list the program writes starts with a quote, never with these.
bool StartsWithByteOrderMark(std::string_view bytes) {
    return bytes.substr(0, 3) == "\xEF\xBB\xBF";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> loaded = core::SplitLinesForLoading(input);
    const std::string loadedBytes = core::JoinLinesCrLf(loaded);
    if (!StartsWithByteOrderMark(loadedBytes)) {
        FUZZ_CHECK(core::SplitLinesForLoading(loadedBytes) == AsWritten(loaded));
    }
    const std::vector<std::string> listed = core::SplitLinesAsList(input);
    const std::string listedBytes = core::JoinLinesCrLf(listed);
    if (!StartsWithByteOrderMark(listedBytes)) {
        FUZZ_CHECK(core::SplitLinesAsList(listedBytes) == AsWritten(listed));
    }

    const std::vector<core::CategoryRecord> records = RecordsOf(input);
    std::vector<std::string> lines;
    for (const core::CategoryRecord& record : records) {
        lines.push_back(core::FormatCategoryLine(record));
    }
    FUZZ_CHECK(!core::FindMalformedLine(lines));
    const std::string bytes = core::JoinLinesCrLf(lines);
    FUZZ_CHECK(core::SplitLinesForLoading(bytes) == lines);
    FUZZ_CHECK(core::SplitLinesAsList(bytes) == lines);
    CheckFields(lines, records);

    // Through the file, as the category editor keeps it.
    const auto file = zelvor::fuzz::Scratch() / core::kCategoryFileName;
    FUZZ_CHECK(core::SaveCategories(zelvor::fuzz::Writer(), file, records));
    const auto read = core::ReadCategoryLines(file);
    FUZZ_CHECK(read && *read == lines);
    if (records.empty()) return 0;
    std::vector<core::CategoryRecord> edited(records.begin() + 1, records.end());
    edited.push_back(records.front());
    core::AppendCategoryLine(zelvor::fuzz::Writer(), file,
                             core::FormatCategoryLine(records.front()));
    core::DeleteCategoryLine(zelvor::fuzz::Writer(), file, 0);
    CheckFields(core::ReadCategoryList(file), edited);
    return 0;
}

// Prepares the help file's sources for the CHM compiler: the pages, the table of contents and
// the project are written in UTF-8 and become Windows-1251 (the code page of a Russian help
// file, which the viewers go by); pictures are copied as they are. A marker
// "<!-- screenshot: NAME.png -->" becomes the picture when NAME.png is among the sources, so a
// page gains its screenshot as soon as the screenshot script has taken it.
//
// With "--web" the same pages are written for a browser instead: in UTF-8, without the
// compiler's project, contents and index files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/Cp1251.h"
#include "core/TextFile.h"
#include "platform/DurableFile.h"

namespace fs = std::filesystem;
using zelvor::core::Cp1251ToUtf8;
using zelvor::core::Utf8ToCp1251;

namespace {

bool IsCompilerFile(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".hhc" || ext == ".hhk" || ext == ".hhp";
}

bool IsText(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".html" || ext == ".hhc" || ext == ".hhk" || ext == ".hhp" || ext == ".css";
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Turns the screenshot markers into pictures where the picture exists; false on a bad marker.
bool PlaceScreenshots(std::string& text, const fs::path& sources) {
    static constexpr std::string_view kOpen = "<!-- screenshot: ";
    static constexpr std::string_view kClose = " -->";
    for (std::size_t at = text.find(kOpen); at != std::string::npos; at = text.find(kOpen, at)) {
        const std::size_t nameAt = at + kOpen.size();
        const std::size_t end = text.find(kClose, nameAt);
        if (end == std::string::npos) return false;
        const std::string name = text.substr(nameAt, end - nameAt);
        const std::string picture =
            fs::is_regular_file(sources / name)
                ? "<p class=\"shot\"><img src=\"" + name + "\" alt=\"\"></p>"
                : std::string();
        text.replace(at, end + kClose.size() - at, picture);
        at += picture.size();
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool web = argc == 4 && std::string_view(argv[3]) == "--web";
    if (argc != 3 && !web) {
        std::fprintf(stderr, "usage: %s <help sources> <output folder> [--web]\n", argv[0]);
        return 2;
    }
    const fs::path sources = argv[1];
    const fs::path output = argv[2];
    std::error_code error;
    fs::create_directories(output, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s\n", output.string().c_str());
        return 1;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(sources)) {
        if (!entry.is_regular_file()) continue;
        const fs::path file = entry.path();
        if (web && IsCompilerFile(file)) continue;
        const auto bytes = zelvor::core::ReadFileBytes(file);
        if (!bytes) {
            std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
            return 1;
        }
        std::string out = *bytes;
        if (IsText(file)) {
            std::string text = *bytes;
            if (!PlaceScreenshots(text, sources)) {
                std::fprintf(stderr, "%s: a screenshot marker is not closed\n",
                             file.string().c_str());
                return 1;
            }
            if (web) {
                out = text;
            } else {
                ReplaceAll(text, "charset=utf-8", "charset=windows-1251");
                out = Utf8ToCp1251(text);
            }
            if (!web && Cp1251ToUtf8(out) != text) {
                std::fprintf(stderr, "%s holds characters without a Windows-1251 byte\n",
                             file.string().c_str());
                return 1;
            }
        }
        if (!zelvor::core::WriteFileAtomically(zelvor::platform::SystemFileWriter(),
                                               output / file.filename(), out)) {
            std::fprintf(stderr, "cannot write %s\n", (output / file.filename()).string().c_str());
            return 1;
        }
    }
    return 0;
}

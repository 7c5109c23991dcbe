// Importing a 100-picture Pidgin theme (as a folder and as a zip) into a fresh program folder,
// against two floors measured in the same run on the same files: copying them plainly, and
// copying them with each file flushed to disk as the import does. The aim: under 1 s, and close
// to the flushed copy. Prints a table, the aims and one line "BENCH_JSON {...}".
//
//   import_bench [--rounds N] [--keep]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "Smileys.h"
#include "ZipWriter.h"
#include "core/CategoryList.h"
#include "core/PackReading.h"
#include "core/SmileyPack.h"
#include "core/TextFile.h"
#include "platform/DurableFile.h"
#include "platform/PackImport.h"
#include "platform/XmlTree.h"

namespace fs = std::filesystem;
using namespace zelvor;
using zelvor::bench::Median;

namespace {

// The number of pictures written into the theme, and the exact number ImportInto() expects to find
// stored afterwards.
constexpr int kPictures = 100;

// Runs `work` once on the calling thread and returns elapsed time, not CPU time, so waiting for
// the disk counts. The steady clock keeps a change of the system time out of the figure.
double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Binary mode keeps the bytes as given, including the "\r\n" that ends the category line.
void Put(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// `base` need not exist yet, since create_directories() makes the missing parents too. `round`
// only tells sibling folders apart: main() passes 0 for the folder import and 1 for the zip, so
// neither finds pictures stored by the other. It is called outside Seconds(), which keeps this
// preparation out of the timings.
fs::path FreshProgramFolder(const fs::path& base, int round) {
    const fs::path program = base / ("program-" + std::to_string(round));
    fs::create_directories(program / "im" / "osnova");
    Put(program / core::kCategoryFileName,
        "\"Osnova\"|\"osnova\"|\"http://127.0.0.1/im/osnova/\"\r\n");
    return program;
}

// Opening the source, reading its description and storing the pictures all fall within the
// measured time. The same path serves the folder and the zip, so the two figures differ only by
// the kind of source.
void ImportInto(const fs::path& program, const fs::path& pack) {
    const auto source = platform::OpenPackSource(pack);
    const core::SmileyPack read = core::ReadPack(*source, platform::ParseXml);
    const auto outcome = platform::ImportPack(platform::SystemFileWriter(), program, *source, read,
                                              {"", "http://127.0.0.1:8080/theme/", ""});
    // An import that stored fewer pictures would have done less work than the copies it is
    // compared with, so the benchmark ends with status 2 instead of reporting a time.
    if (outcome.stored.size() != kPictures) {
        std::fprintf(stderr, "the import stored %zu pictures, not %d\n", outcome.stored.size(),
                     kPictures);
        std::exit(2);
    }
}

// `into` must not already hold these files: copy_file() without options throws when its target
// exists. Each round therefore copies into folders of its own.
void CopyAll(const std::vector<fs::path>& files, const fs::path& into, bool flush) {
    fs::create_directories(into);
    for (const fs::path& file : files) {
        const fs::path target = into / file.filename();
        if (!flush) {
            fs::copy_file(file, target);
            continue;
        }
        const std::string bytes = core::ReadFileBytes(file).value();
        std::error_code error;
        platform::ReplaceFileWhole(
            target, bytes, {.flushToDisk = true, .followLinks = false, .keepPermissions = false},
            error);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 11;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        // At least one round is kept, so each median has a sample: "--rounds 0", or a word that
        // atoi() reads as 0, gives 1.
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        if (!std::strcmp(argv[i], "--keep")) keep = true;
    }
    // On the disk of the temporary folder, where the tests' program folders are too.
    const fs::path base =
        fs::temp_directory_path() / ("zelvor-import-bench-" + std::to_string(::getpid()));
    fs::create_directories(base);
    const fs::path theme = base / "theme";
    fs::create_directories(theme);
    const std::vector<fs::path> pictures = bench::WriteSmileys(theme, kPictures, 2901);
    std::string description = "Name=Bench Theme\nAuthor=The benchmark\n\n[default]\n";
    std::vector<testing::ZipItem> zipped;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string name = pictures[i].filename().string();
        // Every tenth line starts with "! ": indexes 9, 19 and so on to 99, ten of the 100. Index
        // 9 gives "! <name> :s9: (s9)", index 10 gives "<name> :s10: (s10)"; the index keeps the
        // codes distinct.
        description += (i % 10 == 9 ? "! " : "") + name + " :s" + std::to_string(i) + ": (s" +
                       std::to_string(i) + ")\n";
        zipped.push_back({"Bench/" + name, core::ReadFileBytes(pictures[i]).value()});
    }
    Put(theme / "theme", description);
    // The zip carries the same description and picture bytes as the folder, under one top folder,
    // so both imports have equal content to store.
    zipped.push_back({"Bench/theme", description});
    const fs::path zip = base / "theme.zip";
    Put(zip, testing::MakeZip(zipped));
    std::uintmax_t bytes = 0;
    for (const fs::path& picture : pictures) bytes += fs::file_size(picture);

    std::vector<double> plain, flushed, folder, archive;
    for (int round = 0; round < rounds; ++round) {
        const fs::path work = base / ("round-" + std::to_string(round));
        plain.push_back(Seconds([&] { CopyAll(pictures, work / "plain", false); }));
        flushed.push_back(Seconds([&] { CopyAll(pictures, work / "flushed", true); }));
        const fs::path first = FreshProgramFolder(work, 0);
        folder.push_back(Seconds([&] { ImportInto(first, theme); }));
        const fs::path second = FreshProgramFolder(work, 1);
        archive.push_back(Seconds([&] { ImportInto(second, zip); }));
        // Removed after the last timing of the round, so deleting is not measured and disk use
        // does not grow with the number of rounds.
        fs::remove_all(work);
    }
    // The medians are in seconds; the table multiplies them by 1000, while the JSON line keeps
    // seconds.
    const double plainMedian = Median(plain), flushedMedian = Median(flushed);
    const double folderMedian = Median(folder), archiveMedian = Median(archive);

    std::printf("Importing a theme of %d pictures (%.1f KiB), %d rounds, medians, in %s\n",
                kPictures, bytes / 1024.0, rounds, base.parent_path().string().c_str());
    std::printf("  %-36s %9.1f ms\n", "floor: plain copy", plainMedian * 1000);
    std::printf("  %-36s %9.1f ms\n", "floor: copy, each file flushed", flushedMedian * 1000);
    std::printf("  %-36s %9.1f ms  %5.2f× flushed copy  %6.1f× plain copy\n",
                "import of the folder", folderMedian * 1000, folderMedian / flushedMedian,
                folderMedian / plainMedian);
    std::printf("  %-36s %9.1f ms  %5.2f× flushed copy  %6.1f× plain copy\n", "import of the zip",
                archiveMedian * 1000, archiveMedian / flushedMedian, archiveMedian / plainMedian);
    // The slower import decides both aims. With 0.30 s for the folder, 0.40 s for the zip and 0.25
    // s for the flushed copy, 0.40 is below 1 and below 0.50, so both are met. A missed aim
    // changes only the text, not the exit status.
    std::printf(
        "Aims: the import under 1 s: %s (folder %.0f ms, zip %.0f ms); within 2× the "
        "flushed copy: %s\n",
        std::max(folderMedian, archiveMedian) < 1.0 ? "met" : "NOT MET", folderMedian * 1000,
        archiveMedian * 1000,
        std::max(folderMedian, archiveMedian) < 2 * flushedMedian ? "met" : "not met");
    std::printf(
        "BENCH_JSON {\"pictures\":%d,\"rounds\":%d,\"plain_copy_s\":%.6f,"
        "\"flushed_copy_s\":%.6f,\"import_folder_s\":%.6f,\"import_zip_s\":%.6f}\n",
        kPictures, rounds, plainMedian, flushedMedian, folderMedian, archiveMedian);
    // With --keep, the theme folder and theme.zip remain; the rounds' own folders are already
    // gone.
    if (!keep) fs::remove_all(base);
    return 0;
}

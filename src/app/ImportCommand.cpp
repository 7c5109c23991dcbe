/*
 * Imports a pack from the command line in three steps: open the source, read the pack from it, and
 * let ImportPack store it as a category. The report is printed only after ImportPack has returned,
 * so a failed import leaves `out` empty and writes one message to `errors`.
 */
#include "ImportCommand.h"

#include "core/Error.h"
#include "core/PackReading.h"
#include "core/SmileyPack.h"
#include "platform/DurableFile.h"
#include "platform/PackImport.h"
#include "platform/SystemText.h"
#include "platform/XmlTree.h"

namespace zelvor::app {
namespace {

void Print(std::FILE* to, const std::string& text) { std::fputs(text.c_str(), to); }

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    // The separator goes before each item but the first: "a.gif" and "b.gif" give "a.gif, b.gif".
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

int RunImportCommand(const std::filesystem::path& programDir, const std::filesystem::path& pack,
                     const std::string& address, std::FILE* out, std::FILE* errors) {
    try {
        // Kept until the import is done, since ImportPack takes the source as well as what was
        // read from it.
        const auto source = platform::OpenPackSource(pack);
        const core::SmileyPack read = core::ReadPack(*source, platform::ParseXml);
        // Only the address is given; the fields before and after it stay empty.
        const platform::ImportOutcome outcome = platform::ImportPack(
            platform::SystemFileWriter(), programDir, *source, read, {{}, address, {}});
        const core::CategoryRecord& category = outcome.plan.category;
        Print(out, "Набор \"" + read.name + "\" (" +
                       std::string(core::PackFormatName(read.format)) +
                       ") добавлен как категория \"" + category.Name + "\"\n");
        Print(out, "Папка: im/" + category.Folder + "/\n");
        Print(out, "Адрес: " + category.ServerUrl + "\n");
        Print(out, "Картинок: " + std::to_string(outcome.stored.size()) +
                       " (скрытых в наборе: " + std::to_string(outcome.plan.hidden) + ")\n");
        if (!read.missing.empty()) {
            Print(out, "Нет в наборе: " + std::to_string(read.missing.size()) + " (" +
                           Joined(read.missing) + ")\n");
        }
        if (!read.unsupported.empty()) {
            Print(out, "Не поддерживаются: " + std::to_string(read.unsupported.size()) + " (" +
                           Joined(read.unsupported) + ")\n");
        }
        // Refused pictures are reported on `out` and do not change the exit code, which is still
        // 0.
        for (const platform::RefusedPicture& refused : outcome.refused) {
            Print(out, "Не добавлена: " + refused.file + " — " + refused.reason + "\n");
        }
        return 0;
    } catch (const core::ErrorWithReason& error) {
        // This handler adds the system's text for the reason, so it has to stand before the
        // plainer one for core::Error.
        Print(errors, error.Text(platform::ErrorText(error.reason())) + "\n");
    } catch (const core::Error& error) {
        Print(errors, std::string(error.what()) + "\n");
    }
    return 1;
}

}  // namespace zelvor::app

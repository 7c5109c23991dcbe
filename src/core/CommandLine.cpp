/*
 * Turns the program's arguments into a launch mode, into the details of an import, and supplies
 * the usage text. ParseLaunchMode looks at nothing beyond the first argument, while
 * ParseImportArguments calls it as a gate and then walks the whole list again, the first argument
 * included. Malformed import arguments are reported by throwing Error with the text to print. No
 * state is kept between calls.
 */
#include "core/CommandLine.h"

#include "core/Error.h"
#include "core/Version.h"

namespace zelvor::core {

LaunchMode ParseLaunchMode(const std::vector<std::string>& arguments) {
    // An empty first argument counts as no argument at all, so later ones are not looked at.
    if (arguments.empty() || arguments.front().empty()) return LaunchMode::Shown;
    const std::string& first = arguments.front();
    if (first == "--toggle") return LaunchMode::Toggle;
    if (first == "--quit") return LaunchMode::Quit;
    if (first == "--show") return LaunchMode::Show;
    if (first == "--popup") return LaunchMode::Popup;
    if (first == "--help") return LaunchMode::PrintHelp;
    if (first == "--version") return LaunchMode::PrintVersion;
    // "--address" is accepted in first place too, so the two import options may come in either
    // order. The "=" is part of the prefix test: "--import=a.zip" matches, "--imports" does not
    // and ends up Hidden.
    if (first == "--import" || first.rfind("--import=", 0) == 0 || first == "--address" ||
        first.rfind("--address=", 0) == 0) {
        return LaunchMode::Import;
    }
    return LaunchMode::Hidden;
}

std::optional<ImportArguments> ParseImportArguments(const std::vector<std::string>& arguments) {
    // Other modes give nothing instead of an error, so extra arguments after "--toggle", for
    // instance, are not complained about.
    if (ParseLaunchMode(arguments) != LaunchMode::Import) return std::nullopt;
    std::optional<std::string> path;
    std::optional<std::string> address;
    // "--name VALUE" or "--name=VALUE"; a value is never taken from the next option.
    const auto take = [&](std::size_t& i, const std::string& name, std::optional<std::string>& into,
                          const char* missing) {
        // Bound before the index moves, so the error below names the option and not its value.
        const std::string& argument = arguments[i];
        std::string value;
        if (argument.size() > name.size()) {
            // A longer argument must be the "=" form, because the caller has matched it already;
            // one more character skips the "=". "--import=" yields an empty value and is refused
            // below.
            value = argument.substr(name.size() + 1);
        } else if (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0) {
            // Advances the caller's loop index, so the value is not met again as an argument of
            // its own.
            value = arguments[++i];
        }
        // An option given twice is reported as superfluous, even when its second value is empty.
        if (value.empty() || into) throw Error(into ? "Лишний параметр: " + argument : missing);
        into = value;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto is = [&](const std::string& name) {
            return argument == name || argument.rfind(name + "=", 0) == 0;
        };
        if (is("--import")) {
            take(i, "--import", path, "Не указан путь к набору после --import");
        } else if (is("--address")) {
            take(i, "--address", address, "Не указан адрес после --address");
        } else {
            throw Error("Лишний параметр: " + argument);
        }
    }
    if (!path) throw Error("Не указан путь к набору после --import");
    return ImportArguments{*path, address};
}

// The options are listed by hand, so a change in ParseLaunchMode has to be repeated here.
std::string UsageText(const std::string& programName) {
    return "Zelvor " + std::string(kProgramVersion) +
           " — смайлики для форумов и чатов\n"
           "\n"
           "Использование: " +
           programName +
           " [параметр]\n"
           "\n"
           "  (без параметров)  запустить программу с окном\n"
           "  /startup          запустить программу скрытой в области уведомлений\n"
           "                    (так же действует любой другой параметр)\n"
           "  --toggle          показать или скрыть окно уже запущенной программы;\n"
           "                    если программа не запущена, запустить её с окном\n"
           "                    (удобно назначить на глобальную клавишу)\n"
           "  --quit            завершить уже запущенную программу, как \"Закрыть\";\n"
           "                    если программа не запущена, код выхода 1\n"
           "  --import ПУТЬ     открыть окно импорта набора смайлов (файл, папка или\n"
           "                    .zip: phpBB .pak, тема Pidgin, emoticons.xml,\n"
           "                    icondef.xml, Emoticons.plist, папка с картинками)\n"
           "  --import ПУТЬ --address АДРЕС\n"
           "                    импортировать набор без вопросов: новая категория с\n"
           "                    адресом картинок АДРЕС (для phpBB: адрес форума)\n"
           "  --show            показать окно уже запущенной программы;\n"
           "                    если программа не запущена, запустить её с окном\n"
           "  --popup           открыть панель смайлов у указателя мыши; выбранный\n"
           "                    смайл вставляется в окно, где был курсор\n"
           "  --help            показать эту справку\n"
           "  --version         показать версию\n";
}

}  // namespace zelvor::core

#include "core/CommandLine.h"

#include "core/Version.h"

namespace zelvor::core {

LaunchMode ParseLaunchMode(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.front().empty()) return LaunchMode::Shown;
    const std::string& first = arguments.front();
    if (first == "--toggle") return LaunchMode::Toggle;
    if (first == "--popup") return LaunchMode::Popup;
    if (first == "--quit") return LaunchMode::Quit;
    if (first == "--help") return LaunchMode::PrintHelp;
    if (first == "--version") return LaunchMode::PrintVersion;
    return LaunchMode::Hidden;
}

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
           "  --popup           открыть панель смайлов у указателя мыши; выбранный\n"
           "                    смайл вставляется в окно, где был курсор\n"
           "  --quit            завершить уже запущенную программу, как \"Закрыть\";\n"
           "                    если программа не запущена, код выхода 1\n"
           "  --help            показать эту справку\n"
           "  --version         показать версию\n";
}

}  // namespace zelvor::core

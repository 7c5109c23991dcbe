// Writes the default category list for the program folder the build assembles, with the
// same writer the program uses, so the shipped file and "По умолчанию" never differ. A site
// address that could not serve the program's files stops the build here, with the reason.
#include <cstdio>
#include <optional>
#include <string>

#include "core/CategoryList.h"
#include "core/SiteAddress.h"
#include "platform/DurableFile.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <spisok.txt> <site base>\n", argv[0]);
        return 2;
    }
    if (const std::optional<std::string> problem = zelvor::core::SiteAddressProblem(argv[2])) {
        std::fprintf(stderr, "ZELVOR_SITE: %s\n", problem->c_str());
        return 2;
    }
    if (!zelvor::core::WriteDefaultCategories(zelvor::platform::SystemFileWriter(), argv[1],
                                              argv[2])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

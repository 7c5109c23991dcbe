// Writes the default category list for the program folder the build assembles, with the
// same writer the program uses, so the shipped file and "По умолчанию" never differ.
#include <cstdio>

#include "core/CategoryList.h"
#include "platform/DurableFile.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <spisok.txt> <site base>\n", argv[0]);
        return 2;
    }
    if (!zelvor::core::WriteDefaultCategories(zelvor::platform::SystemFileWriter(), argv[1],
                                              argv[2])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

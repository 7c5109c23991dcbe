#include "platform/EndProgram.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zelvor::platform {
namespace {

struct Finaliser {
    int token;
    std::function<void()> run;
};

std::vector<Finaliser>& Finalisers() {
    static std::vector<Finaliser> finalisers;
    return finalisers;
}

}  // namespace

int AddEndFinaliser(std::function<void()> finaliser) {
    static int lastToken = 0;
    Finalisers().push_back({++lastToken, std::move(finaliser)});
    return lastToken;
}

void RemoveEndFinaliser(int token) {
    std::erase_if(Finalisers(), [token](const Finaliser& f) { return f.token == token; });
}

void EndProgramNow() {
    auto finalisers = std::move(Finalisers());
    Finalisers().clear();
    for (auto& finaliser : finalisers) finaliser.run();
    std::fflush(nullptr);
    // No destructors and no further event handling: the files the program writes were
    // already replaced whole, so nothing is left half done.
    std::_Exit(0);
}

}  // namespace zelvor::platform

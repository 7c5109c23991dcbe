#include "platform/EndProgram.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zelvor::platform {
namespace {

std::vector<std::function<void()>>& Finalisers() {
    static std::vector<std::function<void()>> finalisers;
    return finalisers;
}

std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void AddEndFinaliser(std::function<void()> finaliser) {
    Finalisers().push_back(std::move(finaliser));
}

void SetEndProgramHook(std::function<void()> hook) { Hook() = std::move(hook); }

void EndProgramNow() {
    // Finalisers run once, even when a test hook lets the caller go on.
    auto finalisers = std::move(Finalisers());
    Finalisers().clear();
    for (auto& finalise : finalisers) finalise();
    if (Hook()) {
        Hook()();
        throw ProgramEnded{};  // a hook that returns still must not let the handler go on
    }
    std::fflush(nullptr);
    // No destructors and no further event handling: the files the program writes were
    // already replaced whole, so nothing is left half done.
    std::_Exit(0);
}

}  // namespace zelvor::platform

#include <gtest/gtest.h>

#include "core/CommandLine.h"
#include "core/Version.h"

namespace zelvor::core {
namespace {

TEST(ParseLaunchMode, OnlyTheFirstArgumentDecides) {
    using Args = std::vector<std::string>;
    const struct {
        Args arguments;
        LaunchMode mode;
    } cases[] = {
        {{}, LaunchMode::Shown},
        {{""}, LaunchMode::Shown},
        {{"/startup"}, LaunchMode::Hidden},
        {{"x"}, LaunchMode::Hidden},
        {{"--toggle"}, LaunchMode::Toggle},
        {{"--quit"}, LaunchMode::Quit},
        {{"/startup", "--quit"}, LaunchMode::Hidden},
        {{"--toggle", "/startup"}, LaunchMode::Toggle},
        {{"/startup", "--toggle"}, LaunchMode::Hidden},
        {{"--popup"}, LaunchMode::Popup},
        {{"--popup", "--toggle"}, LaunchMode::Popup},
        {{"--help"}, LaunchMode::PrintHelp},
        {{"--version"}, LaunchMode::PrintVersion},
        // Options are matched whole and in their case; anything else starts hidden as before.
        {{"--Toggle"}, LaunchMode::Hidden},
        {{"--toggle=1"}, LaunchMode::Hidden},
        {{"-h"}, LaunchMode::Hidden},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseLaunchMode(c.arguments), c.mode)
            << (c.arguments.empty() ? std::string("(none)") : c.arguments.front());
    }
}

TEST(UsageText, NamesTheProgramTheVersionAndEveryOption) {
    const std::string text = UsageText("zelvor");
    EXPECT_NE(text.find(kProgramVersion), std::string::npos);
    for (const char* part :
         {"zelvor [", "/startup", "--toggle", "--quit", "--popup", "--help", "--version"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

}  // namespace
}  // namespace zelvor::core

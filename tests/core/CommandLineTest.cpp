/*
 * Checks how the program's arguments become a launch mode and, for an import, a path with an
 * optional address. The two parsers differ in strictness: choosing a mode looks at the first
 * argument and turns an unknown word into a hidden start, while the import parser reads the whole
 * list and throws on a missing value or a leftover word. The help text is checked for the options
 * it must mention.
 */
#include <gtest/gtest.h>

#include "core/CommandLine.h"
#include "core/Error.h"
#include "core/Version.h"

namespace zelvor::core {
namespace {

TEST(ParseLaunchMode, OnlyTheFirstArgumentDecides) {
    using Args = std::vector<std::string>;
    // An empty first argument counts as none and gives Shown, which is a different mode from the
    // Show of "--show". "--address=..." in front also selects Import, because the import options
    // may come in either order.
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
        {{"--show"}, LaunchMode::Show},
        {{"--show", "--toggle"}, LaunchMode::Show},
        {{"--Show"}, LaunchMode::Hidden},
        {{"/startup", "--toggle"}, LaunchMode::Hidden},
        {{"--popup"}, LaunchMode::Popup},
        {{"--popup", "--toggle"}, LaunchMode::Popup},
        {{"--help"}, LaunchMode::PrintHelp},
        {{"--version"}, LaunchMode::PrintVersion},
        // Options are matched whole and in their case; anything else starts hidden as before.
        {{"--Toggle"}, LaunchMode::Hidden},
        {{"--toggle=1"}, LaunchMode::Hidden},
        {{"-h"}, LaunchMode::Hidden},
        {{"--import", "x.zip"}, LaunchMode::Import},
        {{"--address=http://a.example/", "--import", "x"}, LaunchMode::Import},
        {{"/startup", "--import", "x"}, LaunchMode::Hidden},
    };
    for (const auto& c : cases) {
        // front() on an empty vector is undefined, so the case without arguments needs its own
        // label.
        EXPECT_EQ(ParseLaunchMode(c.arguments), c.mode)
            << (c.arguments.empty() ? std::string("(none)") : c.arguments.front());
    }
}

TEST(UsageText, NamesTheProgramTheVersionAndEveryOption) {
    const std::string text = UsageText("zelvor");
    EXPECT_NE(text.find(kProgramVersion), std::string::npos);
    // Looks for the parts and not the full text, so the wording may change freely. The list is
    // kept by hand: a new option is not covered until it is added here.
    for (const char* part : {"zelvor [", "/startup", "--toggle", "--quit", "--show", "--popup",
                             "--import", "--address", "--help", "--version"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
}

TEST(ParseImportArguments, TakesThePathAndTheAddressInEitherOrderAndEitherForm) {
    using Args = std::vector<std::string>;
    // Without a refusal, nullopt means that the arguments are no import at all, as with
    // "/startup". With one, `expected` is not looked at. An option is never taken as the missing
    // path: "--import --address ..." complains about the path, and a second "--import" is a
    // leftover word.
    const struct {
        Args arguments;
        std::optional<ImportArguments> expected;
        const char* refusal;  // nullptr: parsed
    } cases[] = {
        {{"--import", "pack.zip"}, ImportArguments{"pack.zip", std::nullopt}, nullptr},
        {{"--import", "a b.zip", "--address", "https://h.example:8443/x/"},
         ImportArguments{"a b.zip", "https://h.example:8443/x/"},
         nullptr},
        {{"--address=http://h.example/", "--import=/p/theme"},
         ImportArguments{"/p/theme", "http://h.example/"},
         nullptr},
        {{"/startup"}, std::nullopt, nullptr},
        {{"--import"}, std::nullopt, "Не указан путь к набору после --import"},
        {{"--import", "--address", "http://h.example/"},
         std::nullopt,
         "Не указан путь к набору после --import"},
        {{"--import", "p", "--address"}, std::nullopt, "Не указан адрес после --address"},
        {{"--address", "http://h.example/"},
         std::nullopt,
         "Не указан путь к набору после --import"},
        {{"--import", "p", "extra"}, std::nullopt, "Лишний параметр: extra"},
        {{"--import", "p", "--import", "q"}, std::nullopt, "Лишний параметр: --import"},
    };
    for (const auto& c : cases) {
        const std::string shown = c.arguments.empty() ? "" : c.arguments.front();
        if (!c.refusal) {
            EXPECT_EQ(ParseImportArguments(c.arguments), c.expected) << shown;
            continue;
        }
        try {
            ParseImportArguments(c.arguments);
            // Reached when the call returns instead of throwing; without this line a wrongly
            // accepted input would pass unnoticed. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted: " << shown;
        } catch (const Error& error) {
            // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
            EXPECT_STREQ(error.what(), c.refusal) << shown;
        }
    }
}

}  // namespace
}  // namespace zelvor::core

// The names an import makes, the address it accepts, and its plan: what goes where.
#include <gtest/gtest.h>

#include "core/Error.h"
#include "core/ImportPlan.h"
#include "core/SmileKeywords.h"
#include "core/WebSafeName.h"

namespace zelvor::core {
namespace {

// A name made only of safe characters comes back unchanged, capitals included, but once something
// has to be replaced the result is also lower-cased, so "moy blue.GIF" becomes "moy_blue.gif".
// Other rows hold the edges: a leading dot is dropped, "con" gets an underscore because Windows
// reserves it as a device name, and a name with nothing left before its extension falls back to
// "smile".
TEST(WebSafeFileName, KeepsSafeNamesAndMakesTheRestAsTheShippedSetsAre) {
    const struct {
        const char* original;
        const char* safe;
    } cases[] = {
        {"icon_e_smile.gif", "icon_e_smile.gif"},
        {"Face-Wink.PNG", "Face-Wink.PNG"},  // a forum's own name stays, case and all
        {"moy blue.GIF", "moy_blue.gif"},
        {"[/img]*.gif", "img.gif"},
        {"*.gif", "smile.gif"},
        {"say \"hi\".png", "say_hi.png"},
        {"line\nbreak.gif", "line_break.gif"},
        {"Улыбка.png", "ulibka.png"},
        {"Жаркая дискусия.gif", "jarkaya_diskusiya.gif"},
        {"Café crème.jpg", "cafe_creme.jpg"},
        {"日本.gif", "smile.gif"},
        {".hidden.gif", "hidden.gif"},
        {"con.gif", "con_.gif"},
        {"a..b.webp", "a..b.webp"},
        {"noext", "noext"},
    };
    // The rows share one assertion, so the original name is streamed to tell which row failed.
    for (const auto& c : cases) EXPECT_EQ(WebSafeFileName(c.original), c.safe) << c.original;
}

// Folder names are lower-cased throughout, and a run of unusable characters gives at most one
// underscore: "Stellar (default)" ends as "stellar_default" with nothing left over from the
// closing bracket. A name with no usable letter becomes "smileys", and a reserved device name such
// as "AUX" gets a trailing underscore.
TEST(WebSafeFolderName, TransliteratesTheWayTheShippedFoldersAreNamed) {
    const struct {
        const char* name;
        const char* folder;
    } cases[] = {
        {"Жаркая дискусия", "jarkaya_diskusiya"},
        {"Печаль/Усталость", "pechal_ustalost"},
        {"Радость/Улыбки", "radost_ulibki"},
        {"Оценка", "ocenka"},
        {"Таблички", "tablichki"},
        {"Действия", "deystviya"},
        {"Stellar (default)", "stellar_default"},
        {"\"*|[/img]", "img"},
        {"日本", "smileys"},
        {"AUX", "aux_"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebSafeFolderName(c.name), c.folder) << c.name;
    // Long names are cut: 200 letters must come back as 64.
    EXPECT_EQ(WebSafeFolderName(std::string(200, 'a')).size(), 64u);
}

// Numbering starts at 2 and takes the first gap. With "smile.gif" and "smile_2.gif" taken, the
// answer is "smile_3.gif", while a free name is returned without a number.
TEST(NumberedName, AddsTheFirstFreeNumberBeforeTheExtension) {
    const std::vector<std::string> taken{"smile.gif", "smile_2.gif", "pack"};
    // This predicate compares exactly, so these cases say nothing about letter case; that is
    // checked through PlanImport and NumberedCategoryName.
    const auto isTaken = [&](const std::string& name) {
        return std::find(taken.begin(), taken.end(), name) != taken.end();
    };
    EXPECT_EQ(NumberedName("wink.gif", NameKind::File, isTaken), "wink.gif");
    EXPECT_EQ(NumberedName("smile.gif", NameKind::File, isTaken), "smile_3.gif");
    // A folder has no extension to keep, so its number goes at the very end.
    EXPECT_EQ(NumberedName("pack", NameKind::Folder, isTaken), "pack_2");
    // Category names are numbered with a space and compared without regard to letter case:
    // "Default" clashes with "default", "Default 2" is taken too, so 3 is the first free number.
    EXPECT_EQ(NumberedCategoryName("Default", {"default", "Default 2"}), "Default 3");
    EXPECT_EQ(NumberedCategoryName("New", {"Default"}), "New");
}

TEST(ImportAddress, AcceptsHttpAndHttpsWithPortsAndRefusesTheRest) {
    // An accepted address always ends in a slash here and keeps the caller's letter case. For
    // phpBB the smilies folder is added to a bare forum address, but not a second time when the
    // address already ends with it.
    const struct {
        const char* address;
        PackFormat format;
        const char* result;  // nullptr: refused
    } cases[] = {
        {"http://smiles.example.org/pack", PackFormat::Pidgin, "http://smiles.example.org/pack/"},
        {"HTTPS://127.0.0.1:8443/a/", PackFormat::Kde, "HTTPS://127.0.0.1:8443/a/"},
        {"http://localhost", PackFormat::Adium, "http://localhost/"},
        {"https://forum.example.org", PackFormat::PhpBB,
         "https://forum.example.org/images/smilies/"},
        {"http://forum.example.org/images/smilies", PackFormat::PhpBB,
         "http://forum.example.org/images/smilies/"},
        {"ftp://example.org/", PackFormat::Pidgin, nullptr},
        {"http://", PackFormat::Pidgin, nullptr},
        {"http://:80/", PackFormat::Pidgin, nullptr},
        {"http://host:99999/", PackFormat::Pidgin, nullptr},
        {"http://host:0/", PackFormat::Pidgin, nullptr},
        {"http://host/a b/", PackFormat::Pidgin, nullptr},
        {"http://host/a\"b/", PackFormat::Pidgin, nullptr},
        {"http://host/a|b/", PackFormat::Pidgin, nullptr},
        {"http://host/[/img]/", PackFormat::Pidgin, nullptr},
        {"http://host/?q=", PackFormat::Pidgin, nullptr},
        {"http://host/путь/", PackFormat::Pidgin, nullptr},
        {"http://host/a\nb", PackFormat::Pidgin, nullptr},
        {"http://user@host/", PackFormat::Pidgin, nullptr},
    };
    for (const auto& c : cases) {
        if (c.result) {
            EXPECT_EQ(ImportAddress(c.format, c.address), c.result) << c.address;
        } else {
            // A hand-written try block is used because the message matters too. ADD_FAILURE,
            // unlike FAIL, does not leave the test, so the remaining rows still run.
            try {
                ImportAddress(c.format, c.address);
                ADD_FAILURE() << "accepted: " << c.address;
            } catch (const Error& error) {
                EXPECT_EQ(error.what(),
                          "Неверный адрес сервера: \"" + std::string(c.address) + "\"");
            }
        }
    }
}

SmileyPack SamplePack() {
    SmileyPack pack;
    pack.format = PackFormat::Pidgin;
    pack.name = "Default";
    // Each entry gives file, codes, title and hidden flag. Between them they cover a plain
    // picture, a subfolder with a blank in the name, a twin differing only in letter case, and a
    // hidden picture.
    pack.entries = {{"happy.png", {":)", ":-)"}, {}},
                    {"sub/moy blue.gif", {":blue:"}, "Blue one"},
                    {"Happy.png", {}, {}},
                    {"secret.png", {"C:-)"}, {}, true}};
    pack.missing = {"gone.png"};
    return pack;
}

TEST(PlanImport, MakesANewCategoryWithFreeNamesAndItsKeywords) {
    const std::vector<CategoryRecord> categories{{"Основные", "osnova", "http://a.example/"},
                                                 {"Default", "default", "http://b.example/"}};
    // With no name given the pack's own is used. "Default" is already a category, so the name
    // becomes "Default 2"; the folder is numbered separately from "default", where "DEFAULT" and
    // "default_2" are taken, so it becomes "default_3".
    const ImportPlan plan = PlanImport(SamplePack(), {"", "http://127.0.0.1:8080/sm", ""},
                                       categories, {"osnova", "DEFAULT", "default_2"}, {});
    EXPECT_TRUE(plan.newCategory);
    EXPECT_EQ(plan.category,
              (CategoryRecord{"Default 2", "default_3", "http://127.0.0.1:8080/sm/"}));
    // The checks below index up to the third picture, so a wrong count has to stop the test here.
    ASSERT_EQ(plan.pictures.size(), 4u);
    EXPECT_EQ(plan.pictures[0].target, "happy.png");
    EXPECT_EQ(plan.pictures[0].keywords, ":) :-)");
    EXPECT_EQ(plan.pictures[1].target, "moy_blue.gif");
    // The two renamed pictures checked here also carry their original name without its extension
    // as a keyword; happy.png, which keeps its name, does not.
    EXPECT_EQ(plan.pictures[1].keywords, ":blue: Blue one moy blue");
    // Names that differ only in letter case are one file on some systems.
    EXPECT_EQ(plan.pictures[2].target, "Happy_2.png");
    EXPECT_EQ(plan.pictures[2].keywords, "Happy");
    // The hidden picture is counted here and is still among the four planned ones.
    EXPECT_EQ(plan.hidden, 1u);
    EXPECT_EQ(plan.missing, std::vector<std::string>{"gone.png"});
}

TEST(PlanImport, TakesTheCallersNameOrAnExistingCategoryAndRefusesBadChoices) {
    const std::vector<CategoryRecord> categories{{"Мои", "moi", "http://mine.example/"}};
    // The typed name loses its outer blanks and its line break becomes a space, while quotes and
    // the bar stay. The folder made from it turns each run of such characters into one underscore.
    const ImportPlan named = PlanImport(
        SamplePack(), {"  Смайлы\n\"Pidgin\"|x  ", "http://h.example/", ""}, categories, {}, {});
    EXPECT_EQ(named.category.Name, "Смайлы \"Pidgin\"|x");
    EXPECT_EQ(named.category.Folder, "smayli_pidgin_x");

    // The third choice names an existing category by its folder. No address is needed then, the
    // category's record is taken over unchanged, and the last argument lists files already in that
    // folder, which pushes happy.png to "happy_2.png".
    const ImportPlan into = PlanImport(SamplePack(), {"", "", "moi"}, categories, {"moi"},
                                       {"happy.png", "keywords.txt"});
    EXPECT_FALSE(into.newCategory);
    EXPECT_EQ(into.category, categories[0]);
    EXPECT_EQ(into.pictures[0].target, "happy_2.png");

    // An unknown folder is refused instead of being created.
    EXPECT_THROW(PlanImport(SamplePack(), {"", "", "other"}, categories, {}, {}), Error);
    // A name of blanks only is an error, unlike an empty one, which falls back to the pack's name.
    EXPECT_THROW(PlanImport(SamplePack(), {" \n ", "http://h.example/", ""}, categories, {}, {}),
                 Error);
    EXPECT_THROW(PlanImport(SamplePack(), {"", "h.example", ""}, categories, {}, {}), Error);
    // A name the list's code page cannot hold is planned as the list will read it back.
    EXPECT_EQ(CleanCategoryName("日本 smileys"), "?? smileys");
}

TEST(FormatSmileKeywords, WritesLinesTheReaderReadsBack) {
    // The entries try what could break a line-based file: line breaks inside the words, words that
    // are only blanks, and words holding "=" and "#".
    const std::vector<SmileKeywords> entries{{"happy.png", ":) :-)"},
                                             {"line.gif", "one\ntwo\r"},
                                             {"none.gif", "  "},
                                             {"eq.gif", ":=) #1"}};
    const std::string text = FormatSmileKeywords(entries);
    // The inner line break becomes a space, the trailing one disappears, and none.gif gets no line
    // at all because it has no words.
    EXPECT_EQ(text, "happy.png = :) :-)\nline.gif = one two\neq.gif = :=) #1\n");
    const std::vector<SmileKeywords> read = ParseSmileKeywords(text);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1].words, "one two");
    // Only the first "=" on a line separates name from words, and "#" inside the words does not
    // start a comment.
    EXPECT_EQ(read[2].words, ":=) #1");
}

}  // namespace
}  // namespace zelvor::core

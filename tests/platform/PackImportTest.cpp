// Importing packs as a user would: Debian's own smiley packs and small phpBB and Adium
// fixtures into a program folder of the test's own, and the hostile inputs that must leave
// that folder as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "ScratchMount.h"
#include "TempDir.h"
#include "ZipWriter.h"
#include "core/CategoryList.h"
#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/PackReading.h"
#include "core/SmileKeywords.h"
#include "platform/DurableFile.h"
#include "platform/PackImport.h"
#include "platform/XmlTree.h"

namespace zelvor::platform {
namespace {

namespace fs = std::filesystem;
using core::testing::BytesOf;
using core::testing::PutBytes;
using core::testing::TempDir;

// Runs whole imports against a throwaway program folder and checks the results on disk as well as
// in the returned outcome. ProgramFolder lays out the category list and one category; Import opens
// a pack, reads its description and writes it in. PicturesIn, KeywordsIn and categories() then
// read the files back, so a wrong report cannot hide a wrong write. For refusals, state() is taken
// before and after and the two must be equal. Later tests cover loose pictures added to a category
// and the cleanup after an interrupted import.
constexpr std::string_view kGif =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!"
    "\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
    "\x00\x02\x02D\x01\x00;";
// Only the PNG signature is real; the rest is text. It serves because the import below accepts a
// picture by its leading bytes, without decoding it.
constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n(a picture's bytes)";
// Held as UTF-8 here and converted to CP1251 when written, the encoding of the list on disk. The
// fields are name, folder and address.
const std::string kFirstLine = "\"Основные\"|\"osnova\"|\"http://site.example/im/osnova/\"";

// A program folder: the list with one category and its folder, as the program has them.
class ProgramFolder {
public:
    // The folders must exist before the files are put in them. The one picture, smile.gif, also
    // occupies a name that later tests collide with.
    explicit ProgramFolder(const fs::path& root) : root_(root) {
        fs::create_directories(root_ / "im" / "osnova");
        PutBytes(root_ / "im" / "osnova" / "smile.gif", kGif);
        PutBytes(list(), core::Utf8ToCp1251(kFirstLine) + "\r\n");
    }
    fs::path list() const { return root_ / core::kCategoryFileName; }
    fs::path im() const { return root_ / "im"; }
    const fs::path& root() const { return root_; }
    // Reads the list from disk on each call, so it shows what the import really wrote and not a
    // remembered value.
    std::vector<core::CategoryRecord> categories() const {
        std::vector<core::CategoryRecord> records;
        for (const std::string& line : core::ReadCategoryList(list())) {
            records.push_back(core::ParseCategoryLine(line));
        }
        return records;
    }
    // Every file and folder below the root with its bytes: what "nothing changed" compares.
    std::map<std::string, std::string> state() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            // Keys are relative to the root, so a moved or renamed file counts as a change.
            const std::string name = entry.path().lexically_relative(root_).string();
            // The lock file may remain after a refused import and would otherwise look like a
            // change.
            if (name == "im/.import-lock") continue;
            // Folders get a placeholder value, so even an empty folder left behind makes two
            // snapshots differ.
            files[name] = entry.is_regular_file() ? BytesOf(entry.path()) : "(folder)";
        }
        return files;
    }

private:
    fs::path root_;
};

// The address argument is a shorthand used only when extra has none of its own. The source is kept
// for the whole call because it is needed twice: for the description and then for the pictures.
ImportOutcome Import(ProgramFolder& program, const fs::path& pack, const std::string& address,
                     const core::ImportChoice& extra = {}) {
    const auto source = OpenPackSource(pack);
    const core::SmileyPack read = core::ReadPack(*source, ParseXml);
    core::ImportChoice choice = extra;
    if (choice.address.empty()) choice.address = address;
    return ImportPack(SystemFileWriter(), program.root(), *source, read, choice);
}

std::vector<std::string> PicturesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Only the keywords file is left out. A hidden or temporary file would still be returned
        // and upset the expected names or counts.
        if (name != core::kKeywordsFileName) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> KeywordsIn(const fs::path& folder) {
    std::map<std::string, std::string> words;
    for (const core::SmileKeywords& entry :
         core::ParseSmileKeywords(BytesOf(folder / core::kKeywordsFileName))) {
        // Words of repeated entries for one file are joined without a space, so an unwanted second
        // entry spoils the expected text instead of silently replacing the first.
        words[entry.file] += entry.words;
    }
    return words;
}

// What nothing but the import should have left in "im": its lock file, and no hidden work.
void ExpectNoLeftovers(const ProgramFolder& program) {
    for (const auto& entry : fs::recursive_directory_iterator(program.im())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.front() != '.' || name == ".import-lock") << entry.path();
    }
}

// One row of expectations for an installed pack: what reading should report, then what the import
// should produce. An empty sampleFile means the row checks counts but no keywords.
struct DebianPack {
    const char* package;
    // May be a theme file, its folder or an XML description; OpenPackSource has to cope with each
    // form.
    const char* path;
    const char* category;
    // Derived from the category name: lowercased, with spaces and dots turned into underscores,
    // and trailing signs dropped. "Summer-Daze Smilies 1.3" gives "summer-daze_smilies_1_3", and
    // "echo smile :)" gives "echo_smile".
    const char* folder;
    // Includes the hidden ones: the default theme stores 49 pictures, and 3 of those are hidden.
    std::size_t pictures;
    std::size_t hidden;
    std::size_t missing;
    std::size_t unsupported;
    const char* encoding;  // "" for XML
    const char* sampleFile;
    const char* sampleWords;
};

// Counted from the packages' files by hand: the pictures their descriptions name that are
// there in a format the panel shows, those hidden, those named but absent, those in another
// format (BMP).
constexpr DebianPack kDebianPacks[] = {
    {"pidgin-data", "/usr/share/pixmaps/pidgin/emotes/default/theme", "Default", "default", 49, 3,
     0, 0, "UTF-8", "happy.png", ":) :-) =)"},
    {"pidgin-data", "/usr/share/pixmaps/pidgin/emotes/small", "Small", "small", 28, 0, 0, 0,
     "UTF-8", "", ""},
    {"pidgin-themes", "/usr/share/pixmaps/pidgin/emotes/EchoSmile", "echo smile :)", "echo_smile",
     18, 0, 0, 0, "UTF-8", "", ""},
    {"pidgin-themes", "/usr/share/pixmaps/pidgin/emotes/HandmadeSmiles", "HandmadeSmiles",
     "handmadesmiles", 15, 0, 0, 0, "UTF-8", "", ""},
    {"pidgin-themes", "/usr/share/pixmaps/pidgin/emotes/QIP-pidgin", "QIP-pidgin", "qip-pidgin", 97,
     0, 0, 0, "UTF-8", "ab.gif", ":-) :) =) +)"},
    {"pidgin-themes", "/usr/share/pixmaps/pidgin/emotes/burger", "Burger", "burger", 16, 0, 6, 0,
     "UTF-8", "", ""},
    {"pidgin-themes", "/usr/share/pixmaps/pidgin/emotes/crystalgaim", "Crystal Gaim",
     "crystal_gaim", 35, 0, 0, 0, "UTF-8", "", ""},
    {"pidgin-themes", "/usr/share/pixmaps/pidgin/emotes/dmogdotorg", "DamogDotOrg Theme 0.2",
     "damogdotorg_theme_0_2", 190, 9, 0, 47, "UTF-8", "", ""},
    {"pidgin-themes", "/usr/share/pixmaps/pidgin/emotes/feltip24", "FeltTip 24", "felttip_24", 30,
     0, 0, 0, "UTF-8", "", ""},
    {"pidgin-themes", "/usr/share/pixmaps/pidgin/emotes/feltipretouched", "FeltTip Retouched",
     "felttip_retouched", 46, 4, 1, 0, "UTF-8", "", ""},
    {"pidgin-themes", "/usr/share/pixmaps/pidgin/emotes/gaim-summer-daze-emoticons",
     "Summer-Daze Smilies 1.3", "summer-daze_smilies_1_3", 34, 0, 0, 0, "UTF-8", "", ""},
    {"pidgin-themes", "/usr/share/pixmaps/pidgin/emotes/inbob", "InBob", "inbob", 30, 0, 0, 0,
     "Latin-1", "Langue.png", ":-P :-p :-þ :P :p :þ"},
    {"pidgin-themes", "/usr/share/pixmaps/pidgin/emotes/kitties", "Kitties", "kitties", 16, 0, 6, 0,
     "UTF-8", "", ""},
    {"pidgin-themes", "/usr/share/pixmaps/pidgin/emotes/maya", "Easter AIM", "easter_aim", 109, 0,
     0, 0, "UTF-8", "", ""},
    {"pidgin-themes", "/usr/share/pixmaps/pidgin/emotes/nis", "Nis", "nis", 129, 6, 0, 0, "UTF-8",
     "", ""},
    {"pidgin-themes", "/usr/share/pixmaps/pidgin/emotes/smallsmiles", "SmallSmiles", "smallsmiles",
     23, 6, 0, 0, "UTF-8", "", ""},
    {"libkf5emoticons-data", "/usr/share/emoticons/Breeze", "Breeze", "breeze", 33, 0, 1, 0, "",
     "face-smile.png", ":-) :) \u263A \U0001F60A"},
    {"libkf5emoticons-data", "/usr/share/emoticons/Konqi", "Konqi", "konqi", 30, 0, 1, 0, "", "",
     ""},
    {"libkf5emoticons-data", "/usr/share/emoticons/EmojiOne/emoticons.xml", "EmojiOne", "emojione",
     1624, 0, 0, 0, "", "", ""},
    {"psi-plus-common", "/usr/share/psi-plus/iconsets/emoticons/default/icondef.xml",
     "Stellar (default)", "stellar_default", 37, 0, 0, 0, "", "smile.png", ":-) :)"},
    {"psi-plus-common", "/usr/share/psi-plus/iconsets/roster/default", "Stellar3", "stellar3", 20,
     0, 0, 0, "", "", ""},
};

TEST(ImportPack, ImportsDebiansPacks) {
    for (const DebianPack& pack : kDebianPacks) {
        SCOPED_TRACE(pack.path);
        if (!fs::exists(pack.path)) {
            // A missing package fails the test but does not end it, so the remaining rows still
            // run.
            ADD_FAILURE() << pack.package << " is not installed (bash scripts/setup.sh test)";
            continue;
        }
        TempDir dir;
        ProgramFolder program(dir.path());
        // The steps of Import are spelled out here because the parsed pack itself is examined
        // before it is written.
        const auto source = OpenPackSource(pack.path);
        const core::SmileyPack read = core::ReadPack(*source, ParseXml);
        EXPECT_EQ(read.textEncoding, pack.encoding);
        EXPECT_EQ(read.missing.size(), pack.missing);
        EXPECT_EQ(read.unsupported.size(), pack.unsupported);
        const ImportOutcome outcome = ImportPack(SystemFileWriter(), program.root(), *source, read,
                                                 {"", "http://127.0.0.1:8080/smileys", ""});

        // The address was given without a final slash and must be stored with one.
        const core::CategoryRecord expected{pack.category, pack.folder,
                                            "http://127.0.0.1:8080/smileys/"};
        EXPECT_EQ(outcome.plan.category, expected);
        // The earlier category has to survive unchanged and stay first, with the new one after it.
        EXPECT_EQ(program.categories(), (std::vector<core::CategoryRecord>{
                                            core::ParseCategoryLine(kFirstLine), expected}));
        EXPECT_EQ(outcome.plan.hidden, pack.hidden);
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(outcome.refused.empty()) << outcome.refused.front().file;
        const fs::path folder = program.im() / pack.folder;
        // Counted both on disk and in the outcome, so a picture reported but not written, or
        // written but not reported, is noticed.
        EXPECT_EQ(PicturesIn(folder).size(), pack.pictures);
        EXPECT_EQ(outcome.stored.size(), pack.pictures);
        const auto keywords = KeywordsIn(folder);
        // Keywords must use the stored file names, which can differ from those in the pack; a
        // leftover original name would point to no file.
        for (const auto& [file, words] : keywords) EXPECT_TRUE(fs::exists(folder / file)) << file;
        // Testing the first character skips rows with an empty sample. at() throws if the picture
        // has no keywords, which also fails the test.
        if (*pack.sampleFile) EXPECT_EQ(keywords.at(pack.sampleFile), pack.sampleWords);
        ExpectNoLeftovers(program);
    }
}

TEST(ImportPack, PutsHiddenPicturesLastAndAPackWithoutPicturesChangesNothing) {
    const fs::path theme = "/usr/share/pixmaps/pidgin/emotes/default/theme";
    if (!fs::exists(theme)) GTEST_FAIL() << "pidgin-data is not installed";
    TempDir dir;
    ProgramFolder program(dir.path());
    const ImportOutcome outcome = Import(program, theme, "http://127.0.0.1/");
    // The pack's three hidden pictures, moved behind the visible ones wherever its theme lists
    // them.
    const std::vector<std::string> last(outcome.stored.end() - 3, outcome.stored.end());
    EXPECT_EQ(last, (std::vector<std::string>{"skywalker.png", "monkey.png", "cyclops.png"}));

    // Taken after the first import, so the refused pack must leave a category with real content
    // intact too.
    const auto before = program.state();
    try {
        Import(program, "/usr/share/pixmaps/pidgin/emotes/none/theme", "http://127.0.0.1/");
        ADD_FAILURE() << "a pack with no pictures was imported";
    } catch (const core::Error& error) {
        EXPECT_STREQ(error.what(), "В наборе \"none\" нет картинок, которые можно добавить.");
    }
    EXPECT_EQ(program.state(), before);
}

TEST(ImportPack, ImportsPhpbbAndAdiumFixturesAndAZippedTheme) {
    TempDir dir;
    ProgramFolder program(dir / "program");
    const fs::path forum = dir / "forum";
    fs::create_directories(forum);
    // The first two lines name one picture with two codes and must merge into one entry. The
    // fourth field 0 hides a picture; the clock's line lacks that field altogether and still has
    // to be read. In the file its quotes are escaped as \'.
    PutBytes(forum / "smilies.pak",
             "'icon_e_smile.gif', '15', '17', '1', 'Smile', ':)',\n"
             "'icon_e_smile.gif', '15', '17', '1', 'Smile', ':-)',\n"
             "'icon_hidden.gif', '15', '17', '0', 'Hidden one', ':hid:',\n"
             "'icon_o\\'clock.gif', '15', '17', 'It\\'s late', ':late:',\n"
             "'icon_gone.gif', '15', '17', '1', 'Gone', ':gone:',\n");
    // icon_gone.gif is described but not created, so it must be reported as missing without
    // stopping the import.
    for (const char* name : {"icon_e_smile.gif", "icon_hidden.gif", "icon_o'clock.gif"}) {
        PutBytes(forum / name, kGif);
    }
    const ImportOutcome phpbb =
        Import(program, forum / "smilies.pak", "https://forum.example.org:8443/");
    EXPECT_EQ(phpbb.plan.category.Name, "forum");
    // The address given is the forum's root; the import appends the folder where phpBB keeps its
    // smilies, and the port must survive that.
    EXPECT_EQ(phpbb.plan.category.ServerUrl, "https://forum.example.org:8443/images/smilies/");
    // The hidden picture moves from second to last, and the apostrophe, not kept in stored names,
    // becomes an underscore.
    EXPECT_EQ(phpbb.stored, (std::vector<std::string>{"icon_e_smile.gif", "icon_o_clock.gif",
                                                      "icon_hidden.gif"}));
    EXPECT_EQ(phpbb.plan.missing, std::vector<std::string>{"icon_gone.gif"});
    const auto phpbbWords = KeywordsIn(program.im() / "forum");
    EXPECT_EQ(phpbbWords.at("icon_e_smile.gif"), ":) :-) Smile");
    // Code, then title, then the original name without its extension, added because the file was
    // renamed. The entry above kept its file name and so gets no such addition.
    EXPECT_EQ(phpbbWords.at("icon_o_clock.gif"), ":late: It's late icon_o'clock");

    const fs::path adium = dir / "Cute.AdiumEmoticonset";
    fs::create_directories(adium);
    // Adium keys each picture by file name, with its codes in an array. The title contains an XML
    // entity, which has to arrive in the keywords as a plain "&".
    PutBytes(adium / "Emoticons.plist",
             R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>AdiumSetVersion</key><integer>1</integer>
  <key>Emoticons</key><dict>
    <key>Smile.png</key><dict>
      <key>Equivalents</key><array><string>:)</string><string>:-)</string></array>
      <key>Name</key><string>Smile</string></dict>
    <key>Big Grin.png</key><dict>
      <key>Equivalents</key><array><string>:D</string></array>
      <key>Name</key><string>Grin &amp; bear</string></dict>
  </dict></dict></plist>)");
    PutBytes(adium / "Smile.png", kPng);
    PutBytes(adium / "Big Grin.png", kPng);
    const ImportOutcome fromAdium = Import(program, adium, "http://127.0.0.1/a");
    // This description gives the set no name, so the folder's full name is used, extension
    // included.
    EXPECT_EQ(fromAdium.plan.category.Name, "Cute.AdiumEmoticonset");
    // An acceptable name stays as it is, capital included. One that needs changing, here for its
    // space, is also lowercased.
    EXPECT_EQ(fromAdium.stored, (std::vector<std::string>{"Smile.png", "big_grin.png"}));
    EXPECT_EQ(KeywordsIn(program.im() / fromAdium.plan.category.Folder).at("big_grin.png"),
              ":D Grin & bear Big Grin");

    const fs::path zip = dir / "Zipped Theme.zip";
    // Everything sits under one top folder, so picture names must be resolved from where the theme
    // lies and not from the archive's root. The "!" marks b.gif as hidden.
    PutBytes(zip,
             testing::MakeZip({{"Zipped/theme", "Name=Zipped\n[default]\na.gif :a:\n! b.gif :b:\n"},
                               {"Zipped/a.gif", std::string(kGif)},
                               {"Zipped/b.gif", std::string(kGif)}}));
    const ImportOutcome zipped = Import(program, zip, "http://127.0.0.1/z/");
    EXPECT_EQ(zipped.plan.category,
              (core::CategoryRecord{"Zipped", "zipped", "http://127.0.0.1/z/"}));
    EXPECT_EQ(zipped.stored, (std::vector<std::string>{"a.gif", "b.gif"}));
    EXPECT_EQ(zipped.plan.hidden, 1u);
    ExpectNoLeftovers(program);
}

TEST(ImportPack, ASecondImportIsANumberedCategoryOrAddsToTheChosenOne) {
    TempDir dir;
    ProgramFolder program(dir / "program");
    const fs::path pack = dir / "pack";
    fs::create_directories(pack);
    PutBytes(pack / "theme", "Name=Pack\n[default]\na.gif :a:\nb.gif :b:\n");
    PutBytes(pack / "a.gif", kGif);
    PutBytes(pack / "b.gif", kGif);
    Import(program, pack, "http://127.0.0.1/1/");
    // The same pack again: its name and folder are both taken, so both receive the number 2.
    const ImportOutcome second = Import(program, pack, "http://127.0.0.1/2/");
    EXPECT_EQ(second.plan.category,
              (core::CategoryRecord{"Pack 2", "pack_2", "http://127.0.0.1/2/"}));
    // The initial category, "Pack" and "Pack 2".
    EXPECT_EQ(program.categories().size(), 3u);

    // The third member picks an existing category by its folder. No address is needed, because
    // that category already has one.
    const ImportOutcome into = Import(program, pack, "", {"", "", "pack"});
    EXPECT_FALSE(into.plan.newCategory);
    // Pictures already there are not overwritten, even by identical bytes; the newcomers take the
    // next free number.
    EXPECT_EQ(into.stored, (std::vector<std::string>{"a_2.gif", "b_2.gif"}));
    EXPECT_EQ(program.categories().size(), 3u);
    EXPECT_EQ(PicturesIn(program.im() / "pack"),
              (std::vector<std::string>{"a.gif", "a_2.gif", "b.gif", "b_2.gif"}));
    const auto words = KeywordsIn(program.im() / "pack");
    // The old entry must be untouched, while the renamed copy also gets its original name "a" as a
    // keyword.
    EXPECT_EQ(words.at("a.gif"), ":a:");
    EXPECT_EQ(words.at("a_2.gif"), ":a: a");
    ExpectNoLeftovers(program);
}

TEST(AddPicturesToFolder, AddsDroppedFilesSafelyAndListsWhatItRefuses) {
    TempDir dir;
    ProgramFolder program(dir / "program");
    const fs::path drop = dir / "drop";
    fs::create_directories(drop);
    // Names that would upset something downstream: a wildcard, brackets, a quote, a line break,
    // letters outside ASCII and outside CP1251, and one that already exists in the category.
    const std::vector<std::string> names{"*.gif",           "[img].gif",  "q\"uote.gif",
                                         "line\nbreak.gif", "Улыбка.gif", "日本.gif",
                                         "smile.gif"};
    std::vector<fs::path> files;
    for (const std::string& name : names) {
        PutBytes(drop / name, kGif);
        files.push_back(drop / name);
    }
    PutBytes(drop / "notes.txt", "text");
    // The extension promises a GIF but the content is HTML, so the decision has to come from the
    // bytes.
    PutBytes(drop / "fake.gif", "<html>not a picture</html>");
    // Starts as a proper GIF and exceeds the limit by just the length of kGif, so size is the only
    // ground for refusal.
    PutBytes(drop / "huge.gif", std::string(kGif) + std::string(core::kMaxPictureBytes, 'x'));
    files.insert(files.end(),
                 {drop / "notes.txt", drop / "fake.gif", drop / "huge.gif", drop / "absent.gif"});
    // An existing keywords file in CP1251 fixes the encoding that the added entries must follow.
    PutBytes(program.im() / "osnova" / core::kKeywordsFileName,
             core::Utf8ToCp1251("smile.gif = улыбка\r\n"));

    const auto source = LooseFilesSource(files);
    std::vector<std::size_t> progress;
    const AddOutcome outcome =
        AddPicturesToFolder(SystemFileWriter(), program.im() / "osnova", *source, source->Files(),
                            {{"smile.gif", "мой смайл"}}, [&](std::size_t done, std::size_t total) {
                                // Packs both numbers into one. With 11 files the last call gives
                                // 11 * 100 + 11 = 1111, which is the 11 * 101 expected below.
                                progress.push_back(done * 100 + total);
                                return true;
                            });
    // "*" and the Japanese name leave nothing usable and fall back to "smile", which is taken, so
    // they become smile_2 and smile_3; the real smile.gif then gets 4. Cyrillic is transliterated.
    EXPECT_EQ(outcome.stored,
              (std::vector<std::string>{"smile_2.gif", "img.gif", "q_uote.gif", "line_break.gif",
                                        "ulibka.gif", "smile_3.gif", "smile_4.gif"}));
    // Must be an ASSERT, since the lines below index up to the fourth element.
    ASSERT_EQ(outcome.refused.size(), 4u);
    EXPECT_EQ(outcome.refused[0].file, "notes.txt");
    EXPECT_EQ(outcome.refused[0].reason, "это не картинка GIF, PNG, JPEG или WebP");
    EXPECT_EQ(outcome.refused[1].reason, "это не картинка GIF, PNG, JPEG или WebP");
    EXPECT_EQ(outcome.refused[2].file, "huge.gif");
    EXPECT_EQ(outcome.refused[3].file, "absent.gif");
    // Refused files advance the progress as well: 7 stored and 4 refused make 11 calls.
    EXPECT_EQ(progress.size(), files.size());
    EXPECT_EQ(progress.back(), files.size() * 101);
    // The keywords keep the file's own encoding and the original names.
    const auto words = KeywordsIn(program.im() / "osnova");
    // The entry that was there before the add keeps its words.
    EXPECT_EQ(words.at("smile.gif"), "улыбка");
    EXPECT_EQ(words.at("smile_2.gif"), "*");
    EXPECT_EQ(words.at("q_uote.gif"), "q\"uote");
    // The line break becomes a space, because each entry occupies one line of the keywords file.
    EXPECT_EQ(words.at("line_break.gif"), "line break");
    EXPECT_EQ(words.at("ulibka.gif"), "Улыбка");
    // (a name the file's code page cannot hold keeps what it can)
    EXPECT_EQ(words.at("smile_3.gif"), "??");
    // The caller's words for this file come first, then its original name, added because it was
    // stored as smile_4.gif.
    EXPECT_EQ(words.at("smile_4.gif"), "мой смайл smile");
    ExpectNoLeftovers(program);
}

// Each hostile input is refused with its message and leaves the program folder as it was.
TEST(ImportPack, RefusesHostileInputAndLeavesTheFolderAsItWas) {
    TempDir dir;
    ProgramFolder program(dir / "program");
    const fs::path in = dir / "in";
    fs::create_directories(in);
    testing::ZipItem link{"link.gif", "/etc/passwd"};
    link.unixMode = 0120777;
    std::vector<testing::ZipItem> many;
    // One entry more than the 10000 allowed.
    for (int i = 0; i <= 10000; ++i) many.push_back({std::to_string(i) + ".gif", "", false});
    // In the symlink row a good picture precedes the link, so the refusal must cover the whole
    // archive and not just the bad entry. The huge row has no message here because its text
    // includes the full path.
    const struct {
        const char* what;
        std::string zip;  // written to <what>.zip; empty: a 100 MB file instead
        const char* message;
    } cases[] = {
        {"dotdot", testing::MakeZip({{"../../evil.gif", std::string(kGif)}}),
         "Архив не принят: путь \"../../evil.gif\" ведёт за пределы набора."},
        {"absolute", testing::MakeZip({{"/tmp/evil.gif", std::string(kGif)}}),
         "Архив не принят: путь \"/tmp/evil.gif\" ведёт за пределы набора."},
        {"symlink", testing::MakeZip({{"a.gif", std::string(kGif)}, link}),
         "Архив не принят: \"link.gif\" — символическая ссылка."},
        {"bomb", testing::MakeZip({{"bomb.gif", std::string(16 << 20, '\0')}}),
         "Архив не принят: файл \"bomb.gif\" сжат подозрительно сильно."},
        {"many", testing::MakeZip(many), "Архив не принят: в нём больше 10000 файлов."},
        {"no-pictures", testing::MakeZip({{"readme.txt", "hello"}}),
         "В наборе \"no-pictures\" нет картинок, которые можно добавить."},
        {"huge", "", nullptr},
    };
    // One snapshot serves all the cases: nothing may change, so whatever one case left behind
    // would fail the later ones too.
    const auto before = program.state();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path zip = in / (std::string(c.what) + ".zip");
        std::string message;
        if (c.zip.empty()) {
            PutBytes(zip, "PK");
            // Extends the file to 100 MiB without building that much data in memory. That is
            // 102400 KB against the limit of 65536 KB.
            fs::resize_file(zip, 100u << 20);
            message = "Файл \"" + zip.string() + "\" больше 65536 КБ.";
        } else {
            PutBytes(zip, c.zip);
            message = c.message;
        }
        try {
            Import(program, zip, "http://127.0.0.1/");
            ADD_FAILURE() << "imported";
        } catch (const core::Error& error) {
            EXPECT_EQ(error.what(), message);
        }
        EXPECT_EQ(program.state(), before);
    }
    // state() sees only what is below the program folder. Two steps up from "im" is this folder,
    // and the absolute path lies elsewhere, so both places are checked separately.
    EXPECT_FALSE(fs::exists(dir / "evil.gif"));
    EXPECT_FALSE(fs::exists("/tmp/evil.gif"));
}

TEST(ImportPack, EntriesNamingFilesOutsideThePackAreMissingNotRead) {
    TempDir dir;
    ProgramFolder program(dir / "program");
    // Two levels deep, so that ../../secret.gif leads exactly to the file written next. It exists
    // and is a valid GIF, so a reader that followed the path would store it.
    const fs::path pack = dir / "deep" / "pack";
    fs::create_directories(pack);
    PutBytes(dir / "secret.gif", kGif);
    // The theme's own escaping halves the backslashes: a doubled one in the file comes back single
    // in the list of missing names.
    PutBytes(pack / "theme",
             "Name=Sneaky\n[default]\nok.gif :ok:\n../../secret.gif :s:\n/etc/passwd :p:\n"
             "..\\\\..\\\\secret.gif :w:\n");
    PutBytes(pack / "ok.gif", kGif);
    const ImportOutcome outcome = Import(program, pack, "http://127.0.0.1/");
    // Entries that lead outside do not spoil the pack; its proper picture is still imported.
    EXPECT_EQ(outcome.stored, std::vector<std::string>{"ok.gif"});
    EXPECT_EQ(outcome.plan.missing,
              (std::vector<std::string>{"../../secret.gif", "/etc/passwd", "..\\..\\secret.gif"}));
}

TEST(ImportPack, AFolderThatCannotBeWrittenOrAFullDiskLeavesNothingHalfWritten) {
    const fs::path theme = "/usr/share/pixmaps/pidgin/emotes/default";
    if (!fs::exists(theme)) GTEST_FAIL() << "pidgin-data is not installed";
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full disk");
        TempDir dir;
        // 48 KiB: the list and a few pictures, not the whole theme.
        testing::ScratchMount disk(dir.path().string(), 48 * 1024);
        if (!disk.ok()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.why();
        ProgramFolder program(dir.path());
        // Taken while the disk is still writable and holds only the initial files. The read-only
        // remount has to wait until those files exist.
        const auto before = program.state();
        if (readOnly) ASSERT_TRUE(disk.makeReadOnly());
        try {
            Import(program, theme, "http://127.0.0.1/");
            ADD_FAILURE() << "imported";
        } catch (const core::ErrorWithReason& error) {
            // Only ErrorWithReason is caught, so a failure that lost its system cause would escape
            // and fail the test.
            EXPECT_EQ(error.reason(),
                      readOnly ? std::errc::read_only_file_system : std::errc::no_space_on_device);
            // rfind with position 0 tests for a prefix; the rest of the message depends on which
            // step failed.
            EXPECT_EQ(std::string(error.what()).rfind("Не удалось ", 0), 0u) << error.what();
        }
        // On the full disk some pictures may have been copied before space ran out; they must be
        // removed again.
        EXPECT_EQ(program.state(), before);
    }
}

TEST(RemoveImportLeftovers, RemovesWhatAKilledImportLeftAndNothingElse) {
    TempDir dir;
    ProgramFolder program(dir.path());
    // Staging folders take their names from TempPathFor, so the test uses the same function to
    // produce one that the cleanup will recognise.
    const fs::path staging = TempPathFor(program.im() / ".import");
    fs::create_directories(staging);
    PutBytes(staging / "half.gif", "GIF8");
    // Renamed into place, line never appended.
    fs::create_directories(program.im() / "orphan");
    // The mark says that the folder was moved into place but its import was not confirmed as
    // finished; whether the list names the folder decides its fate.
    PutBytes(program.im() / "orphan" / ".import-pending", "orphan");
    PutBytes(program.im() / "orphan" / "a.gif", kGif);
    // Line appended, killed before the mark went.
    fs::create_directories(program.im() / "listed");
    PutBytes(program.im() / "listed" / ".import-pending", "listed");
    PutBytes(program.im() / "listed" / "a.gif", kGif);
    // Rewrites the list so that "listed" has its line while "orphan" has none, the only difference
    // that matters between the two marked folders.
    PutBytes(program.list(),
             core::Utf8ToCp1251(kFirstLine + "\r\n\"L\"|\"listed\"|\"http://h/\"\r\n"));
    // A picture an add was writing into a category's folder.
    const fs::path temp = TempPathFor(program.im() / "osnova" / ".import");
    PutBytes(temp, "GIF8");
    // The user's own folder, listed or not, is left alone.
    fs::create_directories(program.im() / "mine");
    // A name starting with a dot is not enough to be removed, and a folder without a mark is not
    // touched even though the list lacks it.
    PutBytes(program.im() / "mine" / ".hidden", "x");

    // While the list cannot be read, a pending folder may be a listed one: it stays.
    fs::rename(program.list(), dir / "list-aside");
    // First pass without a list: the staging folder can go, since no category uses it, but both
    // marked folders must stay.
    RemoveImportLeftovers(program.root());
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_TRUE(fs::exists(program.im() / "orphan"));
    EXPECT_TRUE(fs::exists(program.im() / "listed" / "a.gif"));
    fs::rename(dir / "list-aside", program.list());

    // Second pass with the list back: the unlisted folder goes entirely, while the listed one
    // loses only its mark and keeps its picture.
    RemoveImportLeftovers(program.root());
    EXPECT_FALSE(fs::exists(program.im() / "orphan"));
    EXPECT_TRUE(fs::exists(program.im() / "listed" / "a.gif"));
    EXPECT_FALSE(fs::exists(program.im() / "listed" / ".import-pending"));
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_TRUE(fs::exists(program.im() / "osnova" / "smile.gif"));
    EXPECT_TRUE(fs::exists(program.im() / "mine" / ".hidden"));
}

}  // namespace
}  // namespace zelvor::platform

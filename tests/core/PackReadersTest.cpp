// The pack formats' descriptions, and ReadPack over a pack's files: which pictures a pack
// yields, with which codes, hidden or not, and which files it names but lacks.
#include <gtest/gtest.h>

#include <map>

#include "core/Error.h"
#include "core/PackFormats.h"
#include "core/PackReading.h"
#include "core/SmileyPack.h"

namespace zelvor::core {
namespace {

using namespace std::string_view_literals;

// The sv suffix keeps all 14 bytes. Built from a plain literal, the view would end at the first
// zero byte, after seven.
constexpr std::string_view kGif = "GIF89a\x01\x00\x01\x00\x00\x00\x00;"sv;

class MemorySource : public PackSource {
public:
    explicit MemorySource(std::map<std::string, std::string> files, std::string named = {})
        : contents_(std::move(files)), named_(std::move(named)) {
        // The loop must read contents_, since the parameter has already been moved from.
        for (const auto& [name, bytes] : contents_) files_.push_back(name);
    }
    const std::vector<std::string>& Files() const override { return files_; }
    // A name that is not in the map makes at() throw std::out_of_range, so a reader asking for a
    // file the source never listed does not go unnoticed. A file of exactly the limit is still
    // returned.
    std::string Read(const std::string& file, std::size_t limit) override {
        const std::string& bytes = contents_.at(file);
        if (bytes.size() > limit) throw Error("too large");
        return bytes;
    }
    std::string FallbackName() const override { return "folder"; }
    std::string NamedDescription() const override { return named_; }

private:
    std::map<std::string, std::string> contents_;
    std::vector<std::string> files_;
    std::string named_;
};

// The core has no XML parser: ReadPack's XML formats get a tree the test builds.
XmlParser TreeParser(XmlElement tree) {
    // The tree is captured by value because the parameter is gone once this function returns, and
    // each call hands out a fresh copy. The bytes passed in are ignored, so the description file
    // in such a test may hold anything.
    return [tree](std::string_view) { return tree; };
}
// The parameters are ordered for short calls, with children before text and attributes, while the
// braces below follow the field order of XmlElement.
XmlElement Element(std::string name, std::vector<XmlElement> children = {}, std::string text = {},
                   std::vector<std::pair<std::string, std::string>> attributes = {}) {
    return {std::move(name), std::move(attributes), std::move(text), std::move(children)};
}
// Given to tests whose packs are not XML: if ReadPack turned to the parser after all, the test
// would get an error instead of an empty tree.
const XmlParser kNoXml = [](std::string_view) -> XmlElement { throw Error("no XML here"); };

// Keeps the order of the entries, so comparing with its result checks the order as well as the
// names.
std::vector<std::string> FilesOf(const SmileyPack& pack) {
    std::vector<std::string> files;
    for (const PackEntry& entry : pack.entries) files.push_back(entry.file);
    return files;
}

// A six-field line holds file, width, height, shown flag, title and code. The five-field form
// lacks the flag and counts as shown.
TEST(ReadPhpbbPak, TakesSixAndFiveFieldLinesEscapesAndPutsHiddenLast) {
    const std::string pak =
        "'icon_e_smile.gif', '15', '17', '1', 'Smile', ':)',\n"
        "'icon_wink.gif', '15', '17', '0', 'Wink', ';)',\r\n"
        "'icon_o\\'clock.gif', '15', '17', '1', 'It\\'s \\\\ late', ':\\'(',\n"
        "'old.gif', '20', '20', 'Old style', ':old:',\n"
        "# not a smiley\n"
        "'broken.gif', '1', '2'\n"
        "'unclosed.gif', '1', '2', '1', 'x', ':x\n";
    const SmileyPack pack = ReadPhpbbPak(pak);
    ASSERT_EQ(pack.entries.size(), 4u);
    // The wink is the second line of the file but has flag 0, so it moves behind the three shown
    // pictures, which keep their order.
    EXPECT_EQ(FilesOf(pack), (std::vector<std::string>{"icon_e_smile.gif", "icon_o'clock.gif",
                                                       "old.gif", "icon_wink.gif"}));
    EXPECT_EQ(pack.entries[1].codes, std::vector<std::string>{":'("});
    EXPECT_EQ(pack.entries[1].title, "It's \\ late");
    EXPECT_EQ(pack.entries[2].codes, std::vector<std::string>{":old:"});
    EXPECT_EQ(pack.entries[2].title, "Old style");
    EXPECT_FALSE(pack.entries[2].hidden);
    EXPECT_TRUE(pack.entries[3].hidden);
}

TEST(ReadPidginTheme, ReadsTheHeaderSectionsHiddenLinesAndEscapes) {
    const std::string theme =
        "Name=My Theme\n"
        "Description=Some smileys\n"
        "Icon=smile.png\n"
        "Author=Someone\n"
        "\n"
        "# a comment\n"
        "[default]\n"
        "smile.png   :)  :-)\n"
        "! secret.png   C:-)\n"
        "slash.png  :-\\\\  a\\ b\n"
        "[XMPP]\n"
        "smile.png  (smile)\n"
        "extra.gif\t:extra:\n";
    const SmileyPack pack = ReadPidginTheme(theme);
    EXPECT_EQ(pack.name, "My Theme");
    EXPECT_EQ(pack.description, "Some smileys");
    EXPECT_EQ(pack.author, "Someone");
    EXPECT_EQ(pack.textEncoding, "UTF-8");
    // Three lines in the first section and two in the second make five. The reader does not merge
    // the repeated smile.png; ReadPack does that later.
    ASSERT_EQ(pack.entries.size(), 5u);
    EXPECT_TRUE(pack.entries[1].hidden);
    EXPECT_EQ(pack.entries[1].file, "secret.png");
    EXPECT_EQ(pack.entries[2].codes, (std::vector<std::string>{":-\\", "a b"}));
    EXPECT_EQ(pack.entries[4].codes, std::vector<std::string>{":extra:"});
}

// Windows-1251 and Latin-1 use the same high bytes for different letters, so the text itself has
// to decide: \xE0 is a Cyrillic letter in one row and "à" in another. The rows with a lone
// one-letter word, "à" and "в", are the close calls.
TEST(ReadPidginTheme, TellsTheEncodingOfTextThatIsNotUtf8) {
    // Some literals are split because a hex escape swallows every hex digit after it: without the
    // split, \xE9 would run on into the "ba" of "bastien". The byte order mark in the second row
    // must not end up in the name.
    const struct {
        std::string name;  // as the file holds it
        std::string expected;
        const char* encoding;
    } cases[] = {
        {"Name=Smiles\n", "Smiles", "UTF-8"},
        {"\xEF\xBB\xBFName=Smiles\n", "Smiles", "UTF-8"},
        {"Name=\xD1\xEC\xE0\xE9\xEB\xFB\n", "Смайлы", "Windows-1251"},
        {"Name=S\xE9"
         "bastien's Caf\xE9\n",
         "Sébastien's Café", "Latin-1"},
        {"Name=Gr\xFC\xDF"
         "e \xE0 Z\xFC"
         "rich\n",
         "Grüße à Zürich", "Latin-1"},
        {"Name=\xCD\xE0\xE1\xEE\xF0 \xE2 Pidgin\n", "Набор в Pidgin", "Windows-1251"},
    };
    for (const auto& c : cases) {
        const SmileyPack pack = ReadPidginTheme(c.name + "[default]\na.png :)\n");
        EXPECT_EQ(pack.name, c.expected) << c.encoding;
        EXPECT_EQ(pack.textEncoding, c.encoding) << c.expected;
    }
}

TEST(ReadXmlFormats, TakeEveryPictureWithItsCodes) {
    // The second emoticon names no file and has no codes, so only one entry may come out.
    const XmlElement kde =
        Element("messaging-emoticon-map",
                {Element("emoticon", {Element("string", {}, ":)"), Element("string", {}, ":-)")},
                         {}, {{"file", "face-smile"}}),
                 Element("emoticon", {}, {}, {})});
    const SmileyPack fromKde = ReadKdeEmoticons(kde);
    ASSERT_EQ(fromKde.entries.size(), 1u);
    EXPECT_EQ(fromKde.entries[0].codes, (std::vector<std::string>{":)", ":-)"}));

    // The first icon lists a sound before its picture, so the object must be chosen by its mime
    // type and not by position. The second has no text element, and its x element must not be
    // taken for a code.
    const XmlElement xmpp = Element(
        "icondef",
        {Element("meta", {Element("name", {}, " Stellar "), Element("author", {}, "Jason")}),
         Element("icon", {Element("text", {}, ":-)"),
                          Element("object", {}, "sound.wav", {{"mime", "audio/x-wav"}}),
                          Element("object", {}, "smile.png", {{"mime", "image/png"}})}),
         Element("icon", {Element("x", {}, "status/online"),
                          Element("object", {}, "online.png", {{"mime", "image/png"}})})});
    const SmileyPack fromXmpp = ReadXmppIconset(xmpp);
    EXPECT_EQ(fromXmpp.name, "Stellar");
    EXPECT_EQ(fromXmpp.author, "Jason");
    EXPECT_EQ(FilesOf(fromXmpp), (std::vector<std::string>{"smile.png", "online.png"}));
    EXPECT_EQ(fromXmpp.entries[0].codes, std::vector<std::string>{":-)"});
    EXPECT_TRUE(fromXmpp.entries[1].codes.empty());

    // In a property list a key and its value are neighbouring siblings, not parent and child, so
    // the order of the elements below carries the meaning.
    const auto key = [](std::string text) { return Element("key", {}, std::move(text)); };
    const XmlElement adium = Element(
        "plist",
        {Element(
            "dict",
            {key("AdiumSetVersion"), Element("integer", {}, "1"), key("Emoticons"),
             Element("dict", {key("Smile.png"),
                              Element("dict", {key("Equivalents"),
                                               Element("array", {Element("string", {}, ":)"),
                                                                 Element("string", {}, ":-)")}),
                                               key("Name"), Element("string", {}, "Smile")}),
                              key("Wink.png"),
                              Element("dict", {key("Name"), Element("string", {}, "Wink")})})})});
    // Wink.png has no "Equivalents" and must still give an entry, just one without codes.
    const SmileyPack fromAdium = ReadAdiumPlist(adium);
    ASSERT_EQ(fromAdium.entries.size(), 2u);
    EXPECT_EQ(fromAdium.entries[0].codes, (std::vector<std::string>{":)", ":-)"}));
    EXPECT_EQ(fromAdium.entries[0].title, "Smile");
    EXPECT_EQ(fromAdium.entries[1].file, "Wink.png");

    // A wrong root element is an error, not an empty pack.
    EXPECT_THROW(ReadKdeEmoticons(Element("icondef")), Error);
    EXPECT_THROW(ReadAdiumPlist(Element("html")), Error);
}

TEST(ReadPack, ResolvesTheDescriptionsFilesAndListsWhatIsMissing) {
    // Two descriptions compete here, and the one nearer the top, Pack/theme, must win. The names
    // in it are relative to its own folder, and SAD.PNG has to find sad.png despite the letter
    // case.
    MemorySource source({
        {"Pack/theme",
         "Name=Pack\n[default]\nsmile.png :)\nSAD.PNG :(\nsub/deep.gif :deep:\n"
         "gone.png :gone:\n../../outside.png :out:\n/etc/passwd :abs:\nold.bmp :bmp:\n"
         "! smile.png :-)\n! secret.png :s:\n"},
        {"Pack/smile.png", std::string(kGif)},
        {"Pack/sad.png", std::string(kGif)},
        {"Pack/sub/deep.gif", std::string(kGif)},
        {"Pack/secret.png", std::string(kGif)},
        {"Pack/old.bmp", "BM"},
        {"a/b/theme", "Name=Deeper\n[default]\nx.png :x:\n"},
    });
    const SmileyPack pack = ReadPack(source, kNoXml);
    EXPECT_EQ(pack.format, PackFormat::Pidgin);
    EXPECT_EQ(pack.name, "Pack");
    EXPECT_EQ(FilesOf(pack), (std::vector<std::string>{"Pack/smile.png", "Pack/sad.png",
                                                       "Pack/sub/deep.gif", "Pack/secret.png"}));
    // A picture named again gathers the codes, and stays shown when one line shows it.
    EXPECT_EQ(pack.entries[0].codes, (std::vector<std::string>{":)", ":-)"}));
    EXPECT_FALSE(pack.entries[0].hidden);
    EXPECT_TRUE(pack.entries[3].hidden);
    // Missing files are listed as the theme wrote them. Paths that lead out of the pack or start
    // at the root end up here too, while old.bmp exists but is no accepted picture and is reported
    // by its full path.
    EXPECT_EQ(pack.missing,
              (std::vector<std::string>{"gone.png", "../../outside.png", "/etc/passwd"}));
    EXPECT_EQ(pack.unsupported, std::vector<std::string>{"Pack/old.bmp"});
}

TEST(ReadPack, FindsKdePicturesNamedWithoutExtension) {
    // "face-smile" must find face-smile.png, "face-wink.gif" is already complete, and "face-sad"
    // matches nothing and is reported as written.
    MemorySource source({{"emoticons.xml", "<xml/>"},
                         {"face-smile.png", std::string(kGif)},
                         {"face-wink.gif", std::string(kGif)}});
    const XmlElement tree = Element(
        "messaging-emoticon-map",
        {Element("emoticon", {Element("string", {}, ":)")}, {}, {{"file", "face-smile"}}),
         Element("emoticon", {Element("string", {}, ";)")}, {}, {{"file", "face-wink.gif"}}),
         Element("emoticon", {Element("string", {}, ":(")}, {}, {{"file", "face-sad"}})});
    const SmileyPack pack = ReadPack(source, TreeParser(tree));
    // The tree gives no name, so the source's fallback name is used.
    EXPECT_EQ(pack.name, "folder");
    EXPECT_EQ(FilesOf(pack), (std::vector<std::string>{"face-smile.png", "face-wink.gif"}));
    EXPECT_EQ(pack.missing, std::vector<std::string>{"face-sad"});
}

TEST(ReadPack, APlainFolderIsEveryPictureInNaturalOrderAndNoPictureIsAnError) {
    // Without any description each picture is taken and sorted by its path; notes.txt is left out,
    // and the extension may be in capitals.
    MemorySource folder({{"b/s10.gif", std::string(kGif)},
                         {"s2.png", std::string(kGif)},
                         {"notes.txt", "x"},
                         {"a.JPG", std::string(kGif)}});
    EXPECT_EQ(FilesOf(ReadPack(folder, kNoXml)),
              (std::vector<std::string>{"a.JPG", "b/s10.gif", "s2.png"}));

    MemorySource empty(std::map<std::string, std::string>{{"readme.txt", "x"}});
    EXPECT_THROW(ReadPack(empty, kNoXml), Error);
    // Here a description exists and is read, but its only picture is absent, which must end in the
    // same kind of error as a folder without pictures.
    MemorySource allMissing(std::map<std::string, std::string>{
        {"x.pak", "'gone.gif', '1', '1', '1', 'Gone', ':g:',\n"}});
    try {
        ReadPack(allMissing, kNoXml);
        FAIL() << "a pack without pictures was read";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "В наборе \"folder\" нет картинок, которые можно добавить.");
    }
}

TEST(ReadPack, ReadsTheDescriptionTheUserNamed) {
    // Both descriptions lie side by side and a.pak sorts first, so getting b.gif shows that the
    // user's choice decided.
    MemorySource source({{"a.pak", "'a.gif', '1', '1', '1', 'A', ':a:',\n"},
                         {"b.pak", "'b.gif', '1', '1', '1', 'B', ':b:',\n"},
                         {"a.gif", std::string(kGif)},
                         {"b.gif", std::string(kGif)}},
                        "b.pak");
    EXPECT_EQ(FilesOf(ReadPack(source, kNoXml)), std::vector<std::string>{"b.gif"});
}

TEST(LooksLikePicture, KnowsTheFourFormatsByTheirFirstBytes) {
    EXPECT_TRUE(LooksLikePicture(kGif));
    EXPECT_TRUE(LooksLikePicture("\x89PNG\r\n\x1a\n...."sv));
    EXPECT_TRUE(LooksLikePicture("\xFF\xD8\xFF\xE0"));
    // RIFF is a container shared with other formats, so the tag after the four size bytes must be
    // checked as well; the next line has the same start but WAVE there. Both need the sv suffix
    // because of the zero bytes.
    EXPECT_TRUE(LooksLikePicture("RIFF\x10\x00\x00\x00WEBPVP8 "sv));
    EXPECT_FALSE(LooksLikePicture("RIFF\x10\x00\x00\x00WAVE"sv));
    EXPECT_FALSE(LooksLikePicture("<html>"));
    // Input shorter than any signature has to give false.
    EXPECT_FALSE(LooksLikePicture(""));
}

}  // namespace
}  // namespace zelvor::core

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "TestWriter.h"
#include "core/SmileUsage.h"

namespace zelvor::core {
namespace {

using Names = std::vector<std::string>;
constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kNow = 1'800'000'000;

TEST(SmileUsage, FavouritesKeepOrderRefuseDoublesAndStayBounded) {
    SmileUsage usage;
    EXPECT_TRUE(usage.AddFavourite("a/1.gif"));
    EXPECT_TRUE(usage.AddFavourite("a/2.gif"));
    EXPECT_FALSE(usage.AddFavourite("a/1.gif"));
    EXPECT_EQ(usage.Favourites(), (Names{"a/1.gif", "a/2.gif"}));
    EXPECT_TRUE(usage.IsFavourite("a/2.gif"));
    EXPECT_TRUE(usage.RemoveFavourite("a/1.gif"));
    EXPECT_FALSE(usage.RemoveFavourite("a/1.gif"));
    EXPECT_EQ(usage.Favourites(), Names{"a/2.gif"});

    for (std::size_t i = 0; i < kMaxFavourites + 5; ++i)
        usage.AddFavourite("b/" + std::to_string(i));
    EXPECT_EQ(usage.Favourites().size(), kMaxFavourites);
    // Names the file could not give back as they are never enter.
    SmileUsage other;
    for (const std::string& name :
         Names{"", "a/x\ny.gif", "a/\xe2\x98\xba.gif", std::string(3000, 'a')}) {
        EXPECT_FALSE(other.AddFavourite(name)) << name.size();
        other.RecordUse(name, kNow);
    }
    EXPECT_TRUE(other.Favourites().empty());
    EXPECT_TRUE(other.Uses().empty());
}

TEST(SmileUsage, MostUsedWeighsCountsByRecency) {
    SmileUsage usage;
    // Used often a long time ago, against a little lately.
    for (int i = 0; i < 8; ++i) usage.RecordUse("old/often.gif", kNow - 90 * kDay);
    for (int i = 0; i < 2; ++i) usage.RecordUse("new/lately.gif", kNow - kDay);
    usage.RecordUse("new/once.gif", kNow);
    usage.RecordUse("new/once-before.gif", kNow - 10);
    EXPECT_EQ(usage.MostUsed(kNow, 10),
              (Names{"new/lately.gif", "new/once.gif", "new/once-before.gif", "old/often.gif"}));
    // Within the same days the count decides.
    EXPECT_EQ(usage.MostUsed(kNow - 89 * kDay, 1), Names{"old/often.gif"});
    EXPECT_EQ(usage.MostUsed(kNow, 2).size(), 2u);
    // A last use after "now" (the clock set back) counts as now rather than weighing more.
    EXPECT_DOUBLE_EQ(SmileUsage::Weight({"x", 3, kNow + 100 * kDay}, kNow), 3.0);
    EXPECT_DOUBLE_EQ(SmileUsage::Weight({"x", 4, kNow - kUseHalfLifeSeconds}, kNow), 2.0);
}

TEST(SmileUsage, FullCountMakesRoomByDroppingTheLightest) {
    SmileUsage usage;
    for (std::size_t i = 0; i < kMaxUsedSmileys; ++i) {
        usage.RecordUse("s/" + std::to_string(i), kNow);
        usage.RecordUse("s/" + std::to_string(i), kNow);
    }
    // A new smiley always comes in, in the place of the lightest; the next new one, being
    // heavier than it, makes it go again.
    usage.RecordUse("s/light", kNow - 400 * kDay);
    usage.RecordUse("s/fresh", kNow);
    EXPECT_EQ(usage.Uses().size(), kMaxUsedSmileys);
    const Names top = usage.MostUsed(kNow, kMaxUsedSmileys);
    EXPECT_NE(std::find(top.begin(), top.end(), "s/fresh"), top.end());
    EXPECT_EQ(std::find(top.begin(), top.end(), "s/light"), top.end());
}

TEST(SmileUsage, ReadsBackWhatItWroteAndClearsWhatItNoLongerKeeps) {
    testing::TempDir dir;
    testing::TestWriter writer;
    ProfileFile file(writer, dir / "Zelvor.ini");
    file.WriteString("Nastroyki", "Maska", "[img]*[/img]");

    SmileUsage usage;
    usage.AddFavourite(" smiles/пробел и, запятая.gif ");
    usage.AddFavourite("smiles/b.gif");
    usage.RecordUse("smiles/b.gif", kNow);
    usage.RecordUse("smiles/b.gif", kNow + 5);
    usage.RecordUse("smiles/c,d.gif", kNow - 3);
    usage.Write(file);
    SmileUsage back = SmileUsage::Read(file);
    EXPECT_EQ(back.Favourites(), usage.Favourites());
    EXPECT_EQ(back.Uses(), usage.Uses());
    EXPECT_EQ(file.ReadString("Nastroyki", "Maska", ""), "[img]*[/img]");

    // Fewer kept: the keys beyond them are emptied, not left to come back.
    back.RemoveFavourite("smiles/b.gif");
    back.Write(file);
    EXPECT_EQ(SmileUsage::Read(file).Favourites(), Names{" smiles/пробел и, запятая.gif "});
    EXPECT_EQ(file.ReadString(kFavouritesSection, "2", "gone"), "");
}

TEST(SmileUsage, ReadPassesOverDamagedValues) {
    testing::TempDir dir;
    testing::TestWriter writer;
    ProfileFile file(writer, dir / "Zelvor.ini");
    const std::pair<const char*, const char*> values[] = {
        {"1", "3,1700000000,a/ok.gif"},    {"2", "x,1,a/bad.gif"},       {"3", "2,a/short.gif"},
        {"4", "0,1,a/zero.gif"},           {"5", "4,1,a/ok.gif"},        {"6", "-1,1,a/neg.gif"},
        {"7", "99999999999,1,a/huge.gif"}, {"9", "5000000,7,a/big.gif"},
    };
    for (const auto& [key, value] : values) file.WriteString(kUsageSection, key, value);
    const SmileUsage usage = SmileUsage::Read(file);
    // An entry past a gap counts; a doubled name keeps its first entry; a count is capped.
    EXPECT_EQ(usage.Uses(),
              (std::vector<SmileUse>{{"a/ok.gif", 3, 1700000000}, {"a/big.gif", kMaxUseCount, 7}}));
}

}  // namespace
}  // namespace zelvor::core

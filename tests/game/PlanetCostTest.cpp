// The planet's costs and effects, the constellation, museum and exhibit prices, and the
// owned planet and constellation maps with their files.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/save/SaveStore.h"
#include "game/economy/DataMgr.h"
#include "game/economy/PlntFormula.h"
#include "game/economy/UtilityMgr.h"
#include "tests/game/EconomyScene.h"
#include "tests/support/TempDir.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using testing::EconomyScene;
using testing::TempDir;

// Holds the cost and the base effect fixed, 20 at level 1 and 1 more per level, so that a case
// varies only in its special step and the bonus that step adds.
PlntMst planet(int spEachLv, int spRatePlus) {
    PlntMst p;
    p.id = "normal";
    p.costFirst = 2800;
    p.costRateUp = 1.28f;
    p.effectFirst = 20;
    p.effectRatePlus = 1;
    p.spEachLv = spEachLv;
    p.spRatePlus = spRatePlus;
    return p;
}

// The expected effect is 20 + (level - 1) + (level / spEachLv) * spRatePlus, with the division in
// whole numbers. At level 14 with a step of 5 and a bonus of 2 that is 33 + 2 * 2 = 37, and level
// 15 completes a third step for 34 + 6 = 40. A step of 0 must skip the division and give no bonus.
TEST(PlanetFormula, ShardEffectWithItsSpecialSteps) {
    struct Case {
        int spEachLv, spRatePlus, level, effect;
    };
    for (const Case& c : {Case{5, 2, 1, 20}, Case{5, 2, 4, 23}, Case{5, 2, 5, 24 + 2},
                          Case{5, 2, 9, 28 + 2}, Case{5, 2, 10, 29 + 4}, Case{5, 2, 14, 33 + 4},
                          Case{5, 2, 15, 34 + 6}, Case{0, 2, 10, 29},  // no special bonus
                          Case{1, 3, 1, 20 + 3}}) {
        EXPECT_EQ(PlntFormula::effectShard(planet(c.spEachLv, c.spRatePlus), c.level), c.effect)
            << "step " << c.spEachLv << ", level " << c.level;
    }
    // Far beyond any planet: the most an int holds, not a wrapped negative.
    PlntMst steep = planet(1, std::numeric_limits<int>::max());
    // A step of 1 counts ten bonuses at level 10, so the sum is about ten times what an int holds
    // and has to be capped.
    EXPECT_EQ(PlntFormula::effectShard(steep, 10), std::numeric_limits<int>::max());
}

TEST(PlanetFormula, MoneyEffectGrowsByTheCoefficient) {
    struct Case {
        double coefficient;
        int base, level, effect;
    };
    // The effect is coefficient^(level - 1) * level + base with the fraction dropped. Level 10
    // gives 1.15^9 * 10 + 99 = 134.18, so 134, and a base of 0 with a coefficient of 2 gives 2^2 *
    // 3 = 12 at level 3. At level 400 the power is far past the int range, so the result stops at
    // the largest int.
    for (const Case& c :
         {Case{1.15, 99, 1, 100}, Case{1.15, 99, 2, 101}, Case{1.15, 99, 10, 134},
          Case{2.0, 0, 3, 12}, Case{1.15, 99, 400, std::numeric_limits<int>::max()}}) {
        EXPECT_EQ(PlntFormula::effectMoney(c.coefficient, c.base, c.level), c.effect)
            << "level " << c.level;
    }
}

TEST(PlanetFormula, CostIsTheDoubleFormulaTruncated) {
    EXPECT_EQ(PlntFormula::upgradeCost(2800, 1.28f, 1), 2800);
    // The float 1.28f lies slightly below 1.28, so the product falls just short of 3584 and
    // truncation gives 3583. Rounding, or multiplying in single precision, would give 3584 and
    // change the price.
    EXPECT_EQ(PlntFormula::upgradeCost(2800, 1.28f, 2), 3583);  // 3583.99992
    EXPECT_EQ(PlntFormula::upgradeCost(2800, 1.28f, 10), 25825);
    EXPECT_EQ(PlntFormula::upgradeCost(2800, 1.28f, 0),
              2187);  // a level below the first: 2800 / 1.28
}

// cost(L) = 2800 * 1.28f^(L-1) exactly: the float 1.28f is 10737418 / 2^23.
BigInt exactCost(int level) {
    BigInt numerator(2800);
    BigInt denominator(1);
    // Multiplies level - 1 times, so level 1 leaves 2800 / 1. The two products stay apart until
    // one final division, because dividing on each turn would drop a fraction every time and the
    // losses would compound.
    for (int i = 1; i < level; ++i) {
        numerator *= BigInt(10737418);
        denominator *= BigInt(8388608);
    }
    return numerator / denominator;
}

TEST(PlanetFormula, CostStaysExactAndGrowingPastTheDoubleRange) {
    // 2800 * 1.28^(L-1) leaves the double range at level 2845.
    EXPECT_TRUE(std::isinf(std::pow(1.28f * 1.0, 2844.0) * 2800));
    // The walk starts ten levels before the double overflows and ends well after it, so a drop or
    // a repeated price where the calculation changes over would break the strict growth. Equality
    // with the exact cost is asked only from 2845 on, since a double below that carries rounding
    // error.
    BigInt previous = PlntFormula::upgradeCost(2800, 1.28f, 2835);
    for (int level = 2836; level <= 2860; ++level) {
        const BigInt cost = PlntFormula::upgradeCost(2800, 1.28f, level);
        EXPECT_GT(cost, previous) << "level " << level;
        if (level >= 2845) {
            EXPECT_EQ(cost, exactCost(level)) << "level " << level;
        }
        previous = cost;
    }
    // Below the limit the double result agrees with the exact one to its 15-16 digits.
    const BigInt nearLimit = PlntFormula::upgradeCost(2800, 1.28f, 2844);
    const BigInt exact = exactCost(2844);
    // Scales the gap by 10^15 instead of dividing by the exact cost, because a whole-number
    // quotient would lose the tiny ratio. A surplus passes while it is under one part in 10^15.
    EXPECT_LT((nearLimit - exact) * BigInt(1000000000) * BigInt(1000000), exact);
    // The cost is about 2.25 * 10^308, or 225 * 10^306. Each suffix stands for three more digits,
    // from a for 10^3 through z to aa, which makes cx the 102nd suffix and so 10^306.
    EXPECT_EQ(UtilityMgr::ToReadableString(PlntFormula::upgradeCost(2800, 1.28f, 2845),
                                           engine::NumberCulture::invariant()),
              "225.00cx");
    EXPECT_EQ(UtilityMgr::ToReadableString(PlntFormula::upgradeCost(2800, 1.28f, 20000),
                                           engine::NumberCulture::invariant()),
              "3.46E2147");
}

// The member order matters: the world needs the directory's path and the reference needs the
// world. Destruction runs the other way, so the directory outlives the world that saves into it.
struct PlanetTest : ::testing::Test {
    TempDir dir;
    EconomyScene world{dir.path()};
    DataMgr& data = world.data();
    void SetUp() override { world.load(); }
    const PlntMst& plnt() { return world.mst().GetPlntData("normal"); }
};

TEST_F(PlanetTest, FirstLevelValues) {
    EXPECT_EQ(data.GetMyPlnt("normal")->lv, 1);
    // The argument is an offset from the current level, 0 for this one and 1 for the next. At
    // level 1 the power of the coefficient is 1, which leaves 1 plus the base.
    EXPECT_EQ(data.getPlntEffectMoney(0), 1 + data.visitorPayBase);
    EXPECT_EQ(data.getPlntEffectShard(0),
              plnt().effectFirst + (plnt().spEachLv ? 1 / plnt().spEachLv : 0) * plnt().spRatePlus);
    EXPECT_EQ(data.getPlntUpgradeCost(0), plnt().costFirst);
    EXPECT_EQ(data.getPlntUpgradeCostString(), "2.80a");
}

TEST_F(PlanetTest, LevelUpIsSavedAndPublishedAndTheNextValuesBecomeCurrent) {
    // The next level's values are read before the level-up and compared afterwards with offset 0,
    // so the preview a player sees must equal what the purchase brings.
    const int nextMoney = data.getPlntEffectMoney(1);
    const int nextShard = data.getPlntEffectShard(1);
    const BigInt nextCost = data.getPlntUpgradeCost(1);
    std::vector<int> levels;
    auto sub = data.OnPlntLvChanged().subscribe([&](const int& lv) { levels.push_back(lv); });

    EXPECT_TRUE(data.updatePlntLvup("normal"));
    EXPECT_EQ(levels, std::vector<int>{2});
    EXPECT_EQ(data.getPlntEffectMoney(0), nextMoney);
    EXPECT_EQ(data.getPlntEffectShard(0), nextShard);
    EXPECT_EQ(data.getPlntUpgradeCost(0), nextCost);

    std::string error;
    // Reads through a second store on the same directory, so the level must have reached the disk
    // and not just the running game's memory.
    auto disk = engine::SaveStore::open(dir.path(), error);
    auto saved = disk->load<std::map<std::string, MyPlnt>>("MyPlnt", "");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->at("normal").lv, 2);

    // Levelling a planet that is not owned returns false, publishes nothing and does not add the
    // planet.
    EXPECT_FALSE(data.updatePlntLvup("big"));
    EXPECT_EQ(levels.size(), 1u);
    EXPECT_EQ(data.GetMyPlnt("big"), nullptr);
    // The callback holds a reference to the local list, while the world lives on past this body,
    // so the subscription ends here.
    sub.dispose();
}

TEST_F(PlanetTest, TutorialSumsTheFirstFourCostsFromAnyLevel) {
    for (int i = 0; i < 6; ++i) data.updatePlntLvup("normal");
    const int level = data.GetMyPlnt("normal")->lv;
    BigInt sum(0);
    // Six level-ups lead to level 7, so the offsets run from -6 to -3 and reach back to the costs
    // of levels 1 to 4. The sum must not depend on the level the planet has now.
    for (int target = 1; target <= 4; ++target) sum += data.getPlntUpgradeCost(target - level);
    EXPECT_EQ(sum, 16842);  // 2800 + 3583 + 4587 + 5872
}

TEST_F(PlanetTest, ConstellationPriceRisesWithEachProjection) {
    struct Step {
        const char* project;  // nullptr: unlock only
        int price;
    };
    EXPECT_EQ(data.getZodiacCreateCost(), 50);
    data.insertZodiac({data.CreateInitMyZodiac("Cassiopeia"), data.CreateInitMyZodiac("Capricorn"),
                       data.CreateInitMyZodiac("Virgo"), data.CreateInitMyZodiac("Orion"),
                       data.CreateInitMyZodiac("Lyra")});
    EXPECT_EQ(data.getZodiacCreateCost(), 50);  // unlocked but not projected
    std::vector<int> prices;
    // The price follows the number of projected constellations, not the unlocked ones: 50 with
    // none, 5000 after one, 20000 after two, and 100000 from the third on.
    for (const char* id : {"Cassiopeia", "Capricorn", "Virgo", "Orion", "Lyra"}) {
        data.updateZodiac(id, true);
        prices.push_back(data.getZodiacCreateCost().toInt());
    }
    EXPECT_EQ(prices, (std::vector<int>{5000, 20000, 100000, 100000, 100000}));
    EXPECT_EQ(data.getZodiacUpgradeCost(3), 1000);
    EXPECT_EQ(data.getZodiacUpgradeCostString(3), "1000");
}

TEST_F(PlanetTest, MuseumAndExhibitPrices) {
    EXPECT_EQ(data.getExhibitUpgradeCost(3), 3000);
    EXPECT_EQ(data.getExhibitUpgradeCostString(3), "3.00a");
    EXPECT_EQ(data.getMuseumUpgradeCost(), 1000);
    // 1000 is still written in plain digits, while the 3000 above already takes a suffix.
    EXPECT_EQ(data.getMuseumUpgradeCostString(), "1000");
    data.museumMoneyBoostLv = 2;
    data.museumShardBoostLv = 0.5f;
    // The rates work out at 5 per boost level, with the argument added to the level first: 5 * 2 =
    // 10, then 5 * 3 = 15. A fractional level counts too, as 5 * (0.5 + 1) = 7.5 shows for the
    // shards.
    EXPECT_FLOAT_EQ(data.getMuseumMoneyBoostRate(0), 10);
    EXPECT_FLOAT_EQ(data.getMuseumMoneyBoostRate(1), 15);
    EXPECT_FLOAT_EQ(data.getMuseumShardBoostRate(1), 7.5f);
    const int before = data.museumLv;
    data.lvupMuseum();
    EXPECT_EQ(data.museumLv, before + 1);
}

TEST_F(PlanetTest, CalcTestLogsTheFiftyDigitExample) {
    engine::LogCapture log;
    data.calcTest();
    EXPECT_TRUE(log.has("12.30p"));
}

TEST(OwnedConstellations, KeepTheirUnlockingOrderAcrossARestart) {
    TempDir dir;
    {
        EconomyScene world(dir.path());
        world.load();
        DataMgr& data = world.data();
        const MyZodiac fresh = data.CreateInitMyZodiac("Virgo");
        EXPECT_FALSE(fresh.isProjected);
        EXPECT_EQ(fresh.storyOpenCount, 0);
        EXPECT_EQ(data.GetMyZodiac("Virgo"), nullptr);  // creating does not add

        data.insertZodiac({fresh, data.CreateInitMyZodiac("Cassiopeia")});
        data.insertZodiac({data.CreateInitMyZodiac("Lyra")});
        data.updateZodiac("Cassiopeia", true);
        // Projecting a constellation that is not owned throws instead of adding it.
        EXPECT_THROW(data.updateZodiac("Orion", true), std::out_of_range);
        // An id owned already ends the insertion before its save.
        EXPECT_THROW(
            data.insertZodiac({data.CreateInitMyZodiac("Orion"), data.CreateInitMyZodiac("Lyra")}),
            std::invalid_argument);
    }
    EconomyScene world(dir.path());
    world.load();
    std::vector<std::string> order;
    world.data().ForEachZodiac(
        [&](MyZodiac& z) { order.push_back(z.id + (z.isProjected ? "*" : "")); });
    // This is the order of unlocking, which a map sorted by id would turn into Cassiopeia, Lyra,
    // Virgo. The star marks the projection saved with its record, and Orion is absent because the
    // insertion that failed on Lyra was never saved.
    EXPECT_EQ(order, (std::vector<std::string>{"Virgo", "Cassiopeia*", "Lyra"}));
}

TEST_F(PlanetTest, AConstellationRecordStaysPutWhileMoreAreUnlocked) {
    data.insertZodiac({data.CreateInitMyZodiac("Virgo")});
    // The pointer leads to the stored record itself, so callers may keep it across later unlocks.
    // The projection made by id further down has to show through it, which a stale copy would not
    // do.
    MyZodiac* virgo = data.GetMyZodiac("Virgo");
    ASSERT_NE(virgo, nullptr);
    // Enough unlocks to outgrow any first allocation of the records.
    std::vector<MyZodiac> more;
    for (int i = 0; i < 100; ++i)
        more.push_back(data.CreateInitMyZodiac("Star" + std::to_string(i)));
    data.insertZodiac(more);
    EXPECT_EQ(data.GetMyZodiac("Virgo"), virgo);
    data.updateZodiac("Virgo", true);
    EXPECT_TRUE(virgo->isProjected);
    EXPECT_EQ(virgo->id, "Virgo");
}

TEST_F(PlanetTest, UnlockingDuringTheWalkIsRefusedBeforeAnythingChanges) {
    data.insertZodiac({data.CreateInitMyZodiac("Virgo"), data.CreateInitMyZodiac("Lyra")});
    std::vector<std::string> walked;
    auto unlockWhileWalking = [&](MyZodiac& z) {
        walked.push_back(z.id);
        data.insertZodiac({data.CreateInitMyZodiac("Orion")});
    };
    // The exception from the insertion passes out through the walk and ends it at the first
    // record, so Lyra is not visited. Neither the map in memory nor the file may have gained
    // Orion.
    EXPECT_THROW(data.ForEachZodiac(unlockWhileWalking), std::logic_error);
    EXPECT_EQ(walked, std::vector<std::string>{"Virgo"});
    EXPECT_EQ(data.GetMyZodiac("Orion"), nullptr);
    std::string error;
    auto disk = engine::SaveStore::open(dir.path(), error);
    auto saved = disk->load<OrderedMap<std::string, MyZodiac>>("myZodiac", "");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 2u);

    // The refused walk is over: unlocking works again, and a walk may change the records.
    data.insertZodiac({data.CreateInitMyZodiac("Orion")});
    // The walk hands out references, so a change to a record's fields lands in the map. Only
    // adding records is refused meanwhile.
    data.ForEachZodiac([](MyZodiac& z) { z.storyOpenCount += 1; });
    EXPECT_EQ(data.GetMyZodiac("Orion")->storyOpenCount, 1);
}

TEST_F(PlanetTest, PlanetValuesWithoutTheMasterManagerAreAnError) {
    world.runtime().destroy(world.mst());
    world.frames(1);  // destruction is swept at the end of the frame
    engine::LogCapture log;
    // Cost and shard effect both draw on the master data, so its absence has to throw; a default
    // of zero would pass for a free level-up.
    EXPECT_THROW(data.getPlntUpgradeCost(0), std::logic_error);
    EXPECT_THROW(data.getPlntEffectShard(0), std::logic_error);
    EXPECT_TRUE(log.has("MstMgr is nothing"));
}

TEST(OwnedPlanets, AStoredMapWithoutTheGamesPlanetGetsItAtLevelOne) {
    TempDir dir;
    {
        // The store is written and closed before the world opens the directory, so loading meets a
        // map that exists but lacks the planet the game needs. Loading must add that planet and
        // leave the stored one at level 7.
        std::string error;
        auto store = engine::SaveStore::open(dir.path(), error);
        store->save("MyPlnt", "", std::map<std::string, MyPlnt>{{"big", MyPlnt{"big", 7}}});
    }
    EconomyScene world(dir.path());
    world.load();
    ASSERT_NE(world.data().GetMyPlnt("normal"), nullptr);
    EXPECT_EQ(world.data().GetMyPlnt("normal")->lv, 1);
    EXPECT_EQ(world.data().GetMyPlnt("big")->lv, 7);
}

}  // namespace
}  // namespace lumenhall

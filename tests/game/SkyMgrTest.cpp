// The sky manager: meteors that fall on their period and pay shards when they land (shown
// where they came down), the offline shards, the constellation unlock rule, the constellation
// states, and the star layers and slow turns of the sky.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/Skybox.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/DataMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/sky/MeteorFx.h"
#include "game/sky/SkyMgr.h"
#include "game/ui/EntityMgr.h"
#include "game/ui/PopupTextCtrlUI.h"
#include "game/ui/ViewMgr.h"
#include "tests/game/ShownPanels.h"
#include "tests/support/GameData.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using testing::GameWorld;

// The current shard balance. Needs a started world, and asks the data manager afresh on each call.
BigInt shards() {
    return DataMgr::Instance()->myItemMap.at(ItemType::Shard).num;
}

// With period P, meteors appear at P, 2P, 3P and so on, each paying 8.33 s after it appears. The
// test steps to just before and just after each of these moments, so a payment that comes early
// fails as well as one that comes late.
TEST(SkyMgr, AMeteorFallsEachPeriodAndPaysItsShardsWhenItLands) {
    GameWorld world;
    world.start();
    SkyMgr* sky = SkyMgr::Instance();
    const BigInt perMeteor = sky->CalcGetShardNum(true);
    // With a reward of zero the balance checks below would pass without a payment.
    ASSERT_GT(perMeteor, 0);
    const double period = sky->meteorAppearSec;
    // Starting the world has already used up some time, which has to come off the first wait.
    const double sinceFirstFrame = world.runtime().time().time;

    // The first meteor appears one period after the manager's first frame.
    world.seconds(period - sinceFirstFrame - 0.1);
    EXPECT_TRUE(EntityMgr::Instance()->fxObjs.empty());
    world.seconds(0.2);
    EXPECT_EQ(EntityMgr::Instance()->fxObjs.size(), 1u);
    EXPECT_EQ(shards(), 0);
    // It pays when it lands, 8.33 s later, and not before.
    world.seconds(SkyMgr::kMeteorPaySec - 0.2);
    EXPECT_EQ(shards(), 0);
    world.seconds(0.2);
    EXPECT_EQ(shards(), perMeteor);
    // And one more per period from then on.
    world.seconds(2 * period);
    EXPECT_EQ(shards(), perMeteor * 3);
}

// When the shards are paid their amount floats up on the screen where the meteor came down.
TEST(SkyMgr, AMeteorsShardsShowWhereItCameDownWhenTheyArePaid) {
    GameWorld world;
    world.start();
    SkyMgr* sky = SkyMgr::Instance();
    EntityMgr* entity = EntityMgr::Instance();
    engine::Object& root = entity->MainPopupRoot->object();
    // Searches the tree again on each call, since popups come and go while the test runs.
    auto shardPopups = [&root] { return root.getComponentsInChildren<PopupTextCtrlUI>(); };
    // Creates the meteor directly, so the wait for its payment starts now and not after a period.
    sky->createMeteor();
    ASSERT_FALSE(entity->fxObjs.empty());
    // The landing point is worked out from the meteor's starting position, so it is read before a
    // frame can move the meteor.
    const engine::Vec3 landing =
        MeteorFx::landing(entity->fxObjs.back().get()->transform().position());

    world.seconds(SkyMgr::kMeteorPaySec - 0.1);
    EXPECT_TRUE(shardPopups().empty());
    world.seconds(0.2);
    const auto popups = shardPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->thisText->text(),
              "<sprite=1>" + UtilityMgr::ToReadableString(sky->CalcGetShardNum(true)));
    // Where the meteor's light went out, kept clear of the screen's edges and bars.
    const engine::Vec3 drawn = entity->WorldToUI(landing, {});
    const engine::Rect r = entity->MainPopupRoot->rect();
    // x is the margin at both sides, y the one at the bottom and z the one at the top. With a
    // right edge at 500 and a side margin of 100, a landing drawn at 480 is shown at 400.
    const engine::Vec3 clear = SkyMgr::kShardPopupClear;
    const engine::Vec3 at = popups[0]->object().transform().localPosition();
    EXPECT_NEAR(at.x, std::clamp(drawn.x, r.x + clear.x, r.xMax() - clear.x), 1e-3f);
    EXPECT_NEAR(at.y, std::clamp(drawn.y, r.y + clear.y, r.yMax() - clear.z), 1e-3f);
    // The lifetime is read before the wait begins, as the popup is gone when it ends.
    world.seconds(popups[0]->lifeTime + 0.1);
    EXPECT_TRUE(shardPopups().empty());
}

TEST(SkyMgr, AMeteorPaysItsPercentageOfThePlanetsShardEffect) {
    GameWorld world;
    world.start();
    SkyMgr* sky = SkyMgr::Instance();
    const int base = DataMgr::Instance()->getPlntEffectShard(0);
    struct Case {
        int percent;
        BigInt meteor;
    };
    // The expected amounts use integer division, so fractions are dropped: a base of 10 at 33
    // percent gives 3. The plain shard effect, asked for with false, must ignore the percentage.
    for (Case c : {Case{100, base}, Case{150, base * 150 / 100}, Case{33, base * 33 / 100}}) {
        sky->meteorUpPercentage = c.percent;
        EXPECT_EQ(sky->CalcGetShardNum(true), c.meteor) << c.percent;
        EXPECT_EQ(sky->CalcGetShardNum(false), base) << c.percent;
    }
    // The multiplication comes first: 7 x 150 / 100 = 10, not 7 x 1 = 7.
    sky->meteorUpPercentage = 150;
    EXPECT_EQ(BigInt(7) * sky->meteorUpPercentage / 100, 10);
}

// An absence and the number of meteors it should pay for.
struct Absence {
    const char* name;
    double seconds;
    int meteors;  // at a meteor every 20 s
};

class OfflineShards : public ::testing::TestWithParam<Absence> {};

// The game goes to the background, the clock moves on, the game comes back: the meteors that
// fell meanwhile (at most an hour of them, none for less than five minutes) are paid at once
// and told in the comeback dialog.
TEST_P(OfflineShards, PayTheMeteorsOfAtMostAnHourAway) {
    GameWorld world;
    world.start();
    SkyMgr* sky = SkyMgr::Instance();
    // The meteor counts in the table hold only for this period.
    sky->meteorAppearSec = 20;
    const BigInt perMeteor = sky->CalcGetShardNum(true);
    engine::Application& app = world.runtime().app();

    // Pausing marks the start of the absence, so it has to come before the clock is moved.
    app.setPaused(true);
    world.clock().advance(GetParam().seconds);
    // Working out the amount pays nothing: the balance after the return is exactly one such
    // amount, although it was computed here already.
    EXPECT_EQ(sky->CalcOfflineShard(), perMeteor * GetParam().meteors);
    ASSERT_FALSE(testing::shownDialog());
    app.setPaused(false);
    world.frames(1);
    EXPECT_EQ(shards(), perMeteor * GetParam().meteors);
    EXPECT_EQ(testing::shownDialog().has_value(), GetParam().meteors > 0);
}

// Counts are whole periods: 619.9 / 20 is 30.995 and pays 30. From an hour on the count stays at
// 3600 / 20 = 180, 299 s falls just short of the five-minute minimum, and a clock set back pays
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Absences, OfflineShards,
    ::testing::Values(Absence{"JustUnderFiveMinutes", 299, 0}, Absence{"FiveMinutes", 300, 15},
                      Absence{"TenMinutesAndABit", 619.9, 30}, Absence{"AnHour", 3600, 180},
                      Absence{"TwoDays", 2 * 86400, 180}, Absence{"ClockMovedBack", -3 * 3600, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// The game has not been paused since its first start, so there is no moment to count from.
TEST(SkyMgr, NoBackgroundTimeStoredPaysNoOfflineShards) {
    GameWorld world;
    world.start();
    EXPECT_EQ(SkyMgr::Instance()->CalcOfflineShard(), 0);
}

TEST(SkyMgr, AConstellationUnlocksExactlyAtItsLevelAndOnlyOnce) {
    GameWorld world;
    world.start();
    SkyMgr* sky = SkyMgr::Instance();
    // Returns the ids of the constellations that the given level would unlock now. The level is
    // passed as text, so input that is not a number has to be handled too.
    auto unlockAt = [&](const char* level) {
        std::vector<std::string> ids;
        for (const MyZodiac& z : sky->GetUnlockZodiacList(ZodiacLockCondType::PlntLv, {level}))
            ids.push_back(z.id);
        return ids;
    };
    EXPECT_EQ(unlockAt("10"), std::vector<std::string>{"Cassiopeia"});
    // The level must match exactly: Cassiopeia unlocks at 10 and is not offered at 11, even though
    // it is still locked.
    EXPECT_EQ(unlockAt("11"), std::vector<std::string>{});
    EXPECT_EQ(unlockAt("20"), std::vector<std::string>{"Capricorn"});
    EXPECT_EQ(unlockAt("not a level"), std::vector<std::string>{});

    const auto records = sky->GetUnlockZodiacList(ZodiacLockCondType::PlntLv, {"10"});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].isProjected);
    EXPECT_EQ(records[0].storyOpenCount, 0);
    // Asking for the list does not unlock anything; only inserting the records does, after which
    // the same level offers nothing.
    DataMgr::Instance()->insertZodiac(records);
    EXPECT_EQ(unlockAt("10"), std::vector<std::string>{});
}

TEST(SkyMgr, StateRequestsReachTheConstellationByIndexOrId) {
    GameWorld world;
    world.start();
    SkyMgr* sky = SkyMgr::Instance();
    // Fatal if the list is shorter, because index 2 is read next.
    ASSERT_GE(sky->zodiacList.size(), 3u);
    // Virgo stands at index 2, so the request by id and the later one by index must reach the same
    // object.
    ZodiacObjCtrl* virgo = sky->zodiacList[2].get();
    EXPECT_FALSE(virgo->object().activeSelf());

    sky->changeStarStateTo("Virgo", ZodiacStateType::Idle);
    EXPECT_EQ(virgo->crntState, ZodiacStateType::Idle);
    EXPECT_TRUE(virgo->object().activeSelf());
    sky->changeStarStateTo("Unknown", ZodiacStateType::Highlight);  // addresses none
    for (const auto& zodiac : sky->zodiacList)
        EXPECT_NE(zodiac->crntState, ZodiacStateType::Highlight);
    // One past the last valid index.
    sky->changeStarStateTo(static_cast<int>(sky->zodiacList.size()), ZodiacStateType::Idle);
    sky->changeStarStateTo(-1, ZodiacStateType::Idle);  // outside the list: nothing
    sky->changeStarStateTo(2, ZodiacStateType::None);
    EXPECT_FALSE(virgo->object().activeSelf());
}

// Each projected constellation comes back as itself, wherever it stands in the list, and
// the unprojected ones stay out of the sky.
TEST(SkyMgr, ProjectedConstellationsAreBackInTheSkyAfterARestart) {
    GameWorld world;
    world.start();
    DataMgr* data = DataMgr::Instance();
    const std::vector<std::string> projected = {"Capricorn", "Orion", "Leo", "Sagittarius"};
    // Owned but not projected, so it must stay hidden just like the constellations that were never
    // unlocked.
    data->insertZodiac({data->CreateInitMyZodiac("Cassiopeia")});
    for (const std::string& id : projected) {
        data->insertZodiac({data->CreateInitMyZodiac(id)});
        // The flag is changed on the stored record after its insertion, so the save holds it only
        // once a later insert writes the map.
        data->GetMyZodiac(id)->isProjected = true;
    }
    data->insertZodiac({});  // saves the map
    world.restart();
    world.start();
    // Fetched after the restart; the data pointer from above belongs to the earlier run and is not
    // used again.
    SkyMgr* sky = SkyMgr::Instance();
    const auto& list = testing::gameMaster().zodiacMstAsset.items;
    // The sky's list follows the order of the master data, which lets the loop compare them index
    // by index.
    ASSERT_EQ(sky->zodiacList.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const bool shown =
            std::find(projected.begin(), projected.end(), list[i].id) != projected.end();
        EXPECT_EQ(sky->zodiacList[i]->crntState,
                  shown ? ZodiacStateType::Idle : ZodiacStateType::None)
            << list[i].id;
        EXPECT_EQ(sky->zodiacList[i]->object().activeSelf(), shown) << list[i].id;
    }
}

// The sky material and the two turning transforms, on a bare scene.
class SkyTurns : public ::testing::Test {
protected:
    // Builds the smallest scene the manager needs. Its references are set while the scene is being
    // built, before the step that runs its first frame. The lambda keeps a pointer to the fixture,
    // which owns the runtime and so outlives the registration.
    void SetUp() override {
        runtime_.scenes().registerScene("Sky", [this](engine::Scene& scene) {
            material_ = std::make_shared<engine::Material>("Sky");
            scene.createObject("Sky").addComponent<engine::Skybox>(material_);
            engine::Object& field = scene.createObject("Field");
            engine::Object& container = scene.createObject("ZodiacContainer");
            SkyMgr& sky = scene.createObject("SkyMgr").addComponent<SkyMgr>();
            sky.Field = &field;
            sky.ZodiacContainer = &container;
            // Far longer than these tests run, so no meteor falls in a scene that has nothing else
            // set up.
            sky.meteorAppearSec = 1000;
        });
        runtime_.scenes().loadScene("Sky");
        runtime_.step(kFrame);
        sky_ = SkyMgr::Instance();
        ASSERT_NE(sky_, nullptr);
    }

    static constexpr float kFrame = 1.0f / 30;
    engine::Runtime runtime_;
    std::shared_ptr<engine::Material> material_;
    // Not owned: the manager belongs to the scene inside runtime_.
    SkyMgr* sky_ = nullptr;
};

// Keyword n is on when n is at most the layer; 7 lights all three and -1 none. The cases run on
// the same material and jump up and down, so lowering the layer must also switch off keywords an
// earlier case turned on.
TEST_F(SkyTurns, StarLayersUpToTheGivenOneAreLit) {
    struct Case {
        int layer;
        bool lit[3];
    };
    for (Case c : {Case{2, {true, true, false}}, Case{0, {false, false, false}},
                   Case{3, {true, true, true}}, Case{1, {true, false, false}},
                   Case{7, {true, true, true}}, Case{-1, {false, false, false}}}) {
        sky_->setStarrySkyLayer(c.layer);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(material_->isKeywordEnabled("STAR_LAYER_" + std::to_string(i + 1)), c.lit[i])
                << "layer " << c.layer << ", keyword " << i + 1;
        }
    }
}

TEST_F(SkyTurns, TheSkyTurnsBackwardsAndWrapsAroundZero) {
    sky_->FieldIsRotating = true;
    // Half a second at 0.4 degrees a second takes off 0.2, and 0.1 - 0.2 = -0.1 wraps to 359.9.
    // The material must receive the wrapped angle too.
    sky_->skyboxDegree = 0.1f;
    runtime_.step(0.5f);
    EXPECT_NEAR(sky_->skyboxDegree, 359.9f, 1e-3);
    EXPECT_NEAR(material_->getFloat("_Rotation"), 359.9f, 1e-3);
}

TEST_F(SkyTurns, TheContainerTurnsOnceAConstellationHasAppearedAndResetsToItsFirstTurn) {
    engine::Transform& container = sky_->ZodiacContainer->transform();
    // A whole second passes without a turn, because no constellation has appeared yet.
    runtime_.step(1.0f);
    EXPECT_TRUE(container.rotation().approxEquals(engine::Quat::identity()));

    sky_->OnZodiacAppeared();
    EXPECT_TRUE(sky_->ZodiacIsRotating);
    // Thirty steps of 1/30 s make one second, hence 0.4 degrees.
    for (int i = 0; i < 30; ++i) runtime_.step(kFrame);
    EXPECT_NEAR(container.localEulerAngles().y, 0.4f, 1e-3);  // 0.4 degrees a second

    sky_->resetSkyboxRotation();
    EXPECT_TRUE(container.rotation().approxEquals(engine::Quat::identity()));
}

}  // namespace
}  // namespace lumenhall

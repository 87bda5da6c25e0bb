/*
 * Turns the night sky, drops the meteors that pay shards and works out which constellations
 * unlock. Init records the first rotations, and start sets up the two turns, each behind its own
 * flag, and the meteor interval. OnLoad works on the master table and the player's records, so
 * both must be in place by then. State requests by id go through the master list to an index in
 * zodiacList, so the two must keep the same order. The other managers are looked up at each use
 * and may be absent.
 */
#include "game/sky/SkyMgr.h"

#include <charconv>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"
#include "engine/reactive/TimeStreams.h"
#include "engine/render/Material.h"
#include "engine/render/Skybox.h"
#include "game/economy/DataMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MstMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/save/SaveMgr.h"
#include "game/sky/MeteorFx.h"
#include "game/ui/EntityMgr.h"

namespace lumenhall {

namespace {

// The sky and the constellation container each turn 0.4 degrees a second.
constexpr float kDegreesPerSecondDivisor = 2.5f;

// The tutorial step that waits for the first constellation to appear, and the step it leads to.
constexpr int kTutorialWaitsForAppearance = 3;
constexpr int kTutorialAfterAppearance = 4;

// This is the y component of the quaternion, not an angle in degrees; a missing object gives 0.
float worldRotationY(const engine::Ref<engine::Object>& target) {
    engine::Object* object = target.get();
    return object ? object->transform().rotation().y : 0.0f;
}

// Keeps x, z and w of the world rotation and puts y back to `firstY`.
void restoreRotationY(const engine::Ref<engine::Object>& target, float firstY) {
    engine::Object* object = target.get();
    if (!object) return;
    engine::Quat q = object->transform().rotation();
    q.y = firstY;
    // Replacing y alone changes the quaternion's length, so it is normalized again. With firstY 0,
    // a quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, 0, 0, 0.707) and then (0, 0, 0,
    // 1), which is no turn.
    object->transform().setRotation(q.normalized());
}

}  // namespace

// Has to run before anything turns the container or the field, because resetSkyboxRotation goes
// back to the values read here.
void SkyMgr::Init() {
    skybox = engine::Skybox::current(runtime());
    firstZodiacRotationY = worldRotationY(ZodiacContainer);
    firstFieldRotationY = worldRotationY(Field);
}

void SkyMgr::start() {
    auto everyFrame = engine::everyUpdate().share();
    everyFrame
        .subscribe([this](const int64_t&) {
            engine::Object* container = ZodiacContainer.get();
            if (!ZodiacIsRotating || !container) return;
            // Scaling by the frame time keeps the pace at any frame rate: a full turn takes 900 s.
            const float degrees = engine::timeOf(runtime()).deltaTime / kDegreesPerSecondDivisor;
            engine::Transform& t = container->transform();
            t.setLocalRotation(t.localRotation() *
                               engine::Quat::angleAxis(degrees, engine::Vec3::up()));
        })
        .addTo(*this);
    everyFrame
        .subscribe([this](const int64_t&) {
            if (!FieldIsRotating) return;
            // The sky material's angle counts down, so it wraps at the bottom: from 0, a frame of
            // 0.5 s gives -0.2, which becomes 359.8.
            skyboxDegree += engine::timeOf(runtime()).deltaTime / -kDegreesPerSecondDivisor;
            if (skyboxDegree < 0) skyboxDegree += 360;
            if (engine::Material* sky = engine::Skybox::current(runtime())) {
                sky->setFloat("_Rotation", skyboxDegree);
            }
        })
        .addTo(*this);
    if (meteorAppearSec > 0) {
        engine::interval(meteorAppearSec)
            .subscribe([this](const int64_t&) { createMeteor(); })
            .addTo(*this);
    } else {
        // A period of zero would fire every frame forever: no meteors rather than a storm.
        engine::Log::error("SkyMgr: meteorAppearSec must be greater than 0; no meteors fall");
    }
}

void SkyMgr::OnLoad() {
    // Missed unlocks are inserted before the walk over the player's records. Constellations
    // already projected then go straight to Idle, without the show.
    restoreMissedUnlocks();
    if (DataMgr* data = DataMgr::Instance()) {
        data->ForEachZodiac([this](MyZodiac& zodiac) {
            if (zodiac.isProjected) changeStarStateTo(zodiac.id, ZodiacStateType::Idle);
        });
    }
}

void SkyMgr::setStarrySkyLayer(int layer) {
    if (!skybox) return;
    // Every layer is set one way or the other, so lowering the count also puts lights out: layer 2
    // enables 1 and 2 and disables 3.
    for (int i = 1; i <= LayerCount; ++i) {
        const std::string keyword = "STAR_LAYER_" + std::to_string(i);
        if (i <= layer) {
            skybox->enableKeyword(keyword);
        } else {
            skybox->disableKeyword(keyword);
        }
    }
}

void SkyMgr::createMeteor() {
    engine::Random& random = engine::randomOf(runtime());
    const float x = random.range(-30.0f, 0.0f);
    const float y = random.range(18.0f, 25.0f);
    const float z = random.range(20.0f, 40.0f);
    if (EntityMgr* entities = EntityMgr::Instance()) entities->createFx(0, {x, y, z});
    // Taken now, because the flight's direction depends on how the view is turned at its start.
    // The light goes out 1.6 - 0.25 = 1.35 s into the flight, 24 * 1.35 = 32.4 units along, well
    // before the payment.
    const engine::Vec3 landing = MeteorFx::landing({x, y, z});
    // The payment outlives this manager: it is looked up when the meteor lands, and a sky or
    // wallet that is gone by then simply pays nothing.
    engine::timer(kMeteorPaySec).subscribe([landing](const int64_t&) {
        SkyMgr* sky = SkyMgr::Instance();
        DataMgr* data = DataMgr::Instance();
        if (!sky || !data) return;
        // Worked out on payment, so a change to the planet's shard effect during the wait counts.
        const engine::BigInt amount = sky->CalcGetShardNum(true);
        data->addShard(amount);
        // The amount where the meteor's light went out, as the screen shows that spot now.
        EntityMgr* entities = EntityMgr::Instance();
        // The shards are already added here; without an EntityMgr, or for an amount of 0, just the
        // popup is left out.
        if (entities && amount > 0) {
            entities->createPopupOver(EntityMgr::kShardPopup, landing,
                                      "<sprite=1>" + UtilityMgr::ToReadableString(amount),
                                      kShardPopupClear);
        }
    });
}

void SkyMgr::changeStarStateTo(int zodiacIndex, ZodiacStateType state) {
    // The -1 that zodiacIndexOf returns for an unknown id ends here and changes nothing.
    if (zodiacIndex < 0 || zodiacIndex >= static_cast<int>(zodiacList.size())) return;
    if (ZodiacObjCtrl* zodiac = zodiacList[static_cast<std::size_t>(zodiacIndex)].get()) {
        zodiac->changeStateTo(state);
    }
}

void SkyMgr::changeStarStateTo(std::string_view zodiacId, ZodiacStateType state) {
    changeStarStateTo(zodiacIndexOf(zodiacId), state);
}

int SkyMgr::zodiacIndexOf(std::string_view zodiacId) {
    // The sky holds one constellation object per master record, in the table's order.
    if (const MstMgr* mst = MstMgr::Instance()) {
        const std::vector<ZodiacMst>& list = mst->GetZodiacMstList();
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The first match wins if an id occurs twice.
            if (list[i].id == zodiacId) return static_cast<int>(i);
        }
    }
    engine::Log::error("SkyMgr: no constellation \"" + std::string(zodiacId) + "\" in the sky");
    return -1;
}

void SkyMgr::resetSkyboxRotation() {
    restoreRotationY(ZodiacContainer, firstZodiacRotationY);
    restoreRotationY(Field, firstFieldRotationY);
}

void SkyMgr::OnZodiacAppeared() {
    SkyMgr* self = Instance();
    if (!self) return;
    self->ZodiacIsRotating = true;
    MuseumMgr* museum = MuseumMgr::Instance();
    // Later appearances find another flag here and leave the tutorial alone.
    if (museum && museum->crntTutorialFlag == kTutorialWaitsForAppearance) {
        museum->doTutorial(kTutorialAfterAppearance);
    }
}

engine::BigInt SkyMgr::CalcGetShardNum(bool isMeteor) const {
    DataMgr* data = DataMgr::Instance();
    engine::BigInt base(data ? data->getPlntEffectShard(0) : 0);
    if (!isMeteor) return base;
    // Multiplying before dividing keeps the fraction's loss below one shard: 7 at 150 percent is
    // 1050 / 100 = 10, while 7 / 100 first would give 0.
    return base * meteorUpPercentage / 100;
}

// Pays for whole meteors at the present meteor rate. With one every 20 s, 310 s away counts 15
// meteors, and an hour or more counts 180. Without a saved time of leaving it pays nothing.
engine::BigInt SkyMgr::CalcOfflineShard() const {
    SaveMgr* save = SaveMgr::Instance();
    engine::DateTime wentAway;
    if (!save || !save->loadGoBgAppTime(wentAway)) return 0;
    const double away = engine::clockOf(runtime()).now().secondsSince(wentAway);
    // A clock moved back reads as a negative absence and pays nothing.
    if (!(away >= kOfflineMinSec) || meteorAppearSec <= 0) return 0;
    // The cap is compared as a double before the cast, so a very long absence cannot overflow the
    // int.
    const int seconds = away >= kOfflineMaxSec ? kOfflineMaxSec : static_cast<int>(away);
    const engine::BigInt meteors(std::trunc(static_cast<float>(seconds) / meteorAppearSec));
    return CalcGetShardNum(true) * meteors;
}

// A constellation unlocks at one exact level; one missing although the planet is past that
// level (a save from before purchases were written as one, or a lost file) would never unlock.
void SkyMgr::restoreMissedUnlocks() {
    MstMgr* mst = MstMgr::Instance();
    DataMgr* data = DataMgr::Instance();
    const MyPlnt* plnt = data ? data->GetMyPlnt(DataMgr::kPlanetId) : nullptr;
    if (!mst || !plnt) return;
    std::vector<MyZodiac> missed;
    std::string names;
    for (const ZodiacMst& zodiac : mst->GetZodiacMstList()) {
        const std::optional<int> level = unlockLevelOf(zodiac);
        // A level equal to the planet's counts as passed too. Constellations with another kind of
        // condition have no level and are skipped, as are those the player owns.
        if (!level || *level > plnt->lv || data->GetMyZodiac(zodiac.id)) continue;
        missed.push_back(data->CreateInitMyZodiac(zodiac.id));
        names += (names.empty() ? "" : ", ") + zodiac.id;
    }
    // Leaves early on an ordinary load, so the error line appears just when something was
    // restored.
    if (missed.empty()) return;
    engine::Log::error("SkyMgr: the planet is at level " + std::to_string(plnt->lv) + " but " +
                       names + " had not been unlocked; unlocked now");
    data->insertZodiac(missed);
}

std::optional<int> SkyMgr::unlockLevelOf(const ZodiacMst& zodiac) {
    if (zodiac.lockCondType != ZodiacLockCondType::PlntLv || zodiac.lockCondParam.empty())
        return std::nullopt;
    int unlockLevel = 0;
    const std::string& text = zodiac.lockCondParam[0];
    // Only a failed parse is refused, and text after the number is ignored: "12a" gives 12, while
    // "a12" or an empty string gives none.
    if (std::from_chars(text.data(), text.data() + text.size(), unlockLevel).ec != std::errc())
        return std::nullopt;
    return unlockLevel;
}

// Builds the records without storing them; inserting them is left to the caller.
std::vector<MyZodiac> SkyMgr::GetUnlockZodiacList(ZodiacLockCondType type,
                                                  const std::vector<std::string>& param) const {
    std::vector<MyZodiac> unlocked;
    MstMgr* mst = MstMgr::Instance();
    DataMgr* data = DataMgr::Instance();
    if (type != ZodiacLockCondType::PlntLv || param.empty() || !mst || !data) return unlocked;
    int level = 0;
    if (std::from_chars(param[0].data(), param[0].data() + param[0].size(), level).ec !=
        std::errc()) {
        return unlocked;
    }
    for (const ZodiacMst& zodiac : mst->GetZodiacMstList()) {
        // The match is exact: a call for level 10 does not return a constellation of level 9. One
        // passed over that way is picked up by restoreMissedUnlocks at the next load. A
        // constellation without an unlock level compares unequal to any number.
        if (unlockLevelOf(zodiac) == level && !data->GetMyZodiac(zodiac.id)) {
            unlocked.push_back(data->CreateInitMyZodiac(zodiac.id));
        }
    }
    return unlocked;
}

}  // namespace lumenhall

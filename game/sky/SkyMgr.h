#pragma once
// The night sky over the museum: which star layers are lit and the sky's slow
// turn, the container of the constellations and its turn once one has been
// projected, the meteors that fall every meteorAppearSec seconds and pay
// shards, the shard formulas (a meteor, the income display, the offline
// reward) and the rule that unlocks constellations as the planet levels up.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/util/BigInt.h"
#include "game/core/Enums.h"
#include "game/core/SingletonBehaviour.h"
#include "game/economy/MyZodiac.h"
#include "game/master/ZodiacMst.h"
#include "game/sky/ZodiacObjCtrl.h"

namespace engine {
class Material;
}

namespace lumenhall {

class SkyMgr : public SingletonBehaviour<SkyMgr> {
public:
    static constexpr int LayerCount = 3;
    // A meteor pays this long after it appears (its fall across the sky).
    static constexpr double kMeteorPaySec = 8.333333;
    // Root units a meteor's shard popup keeps from the screen's sides, from its bottom (the
    // menu buttons) and from its top (the currency bar and the goal).
    static constexpr engine::Vec3 kShardPopupClear{190, 430, 420};
    // Offline shards: nothing for a shorter absence, no more than this much of one.
    static constexpr int kOfflineMinSec = 300;
    static constexpr int kOfflineMaxSec = 3600;

    // Set by the scene.
    std::vector<engine::Ref<ZodiacObjCtrl>> zodiacList;  // in master-table order
    engine::Ref<engine::Object> Skysample_dome;          // switched on by the tutorial
    engine::Ref<engine::Object> ZodiacContainer;         // parent of the constellations
    engine::Ref<engine::Object> Field;                   // reset with the container
    bool FieldIsRotating = false;                        // the sky material turns
    float meteorAppearSec = 20;                          // seconds between meteors (> 0)
    int meteorUpPercentage = 100;                        // a meteor pays this percent

    engine::Material* skybox = nullptr;  // the scene's sky, taken in Init
    bool ZodiacIsRotating = false;       // from the first appearance on
    float firstZodiacRotationY = 0;      // y of the container's world quaternion at Init
    float firstFieldRotationY = 0;
    float skyboxDegree = 0;  // written to the sky's "_Rotation", in [0, 360)

    void OnLoad();

    // Lights layers 1..layer and puts out the rest (0 or less: all out; 3 or more: all lit).
    void setStarrySkyLayer(int layer);
    // A meteor crosses the sky now and pays its shards kMeteorPaySec later.
    void createMeteor();
    void changeStarStateTo(int zodiacIndex, ZodiacStateType state);
    void changeStarStateTo(std::string_view zodiacId, ZodiacStateType state);
    // Turns the container and the field back to their first turn about the vertical axis.
    void resetSkyboxRotation();
    // A constellation has finished appearing: the container starts turning.
    void OnZodiacAppeared();

    // The planet's shard effect; for a meteor, meteorUpPercentage percent of it.
    engine::BigInt CalcGetShardNum(bool isMeteor) const;
    // The meteors that fell while the game was away, up to an hour of them.
    engine::BigInt CalcOfflineShard() const;
    // New records for the constellations the condition unlocks that the player does not own.
    std::vector<MyZodiac> GetUnlockZodiacList(ZodiacLockCondType type,
                                              const std::vector<std::string>& param) const;

    // The planet level that unlocks the constellation; none for another condition.
    static std::optional<int> unlockLevelOf(const ZodiacMst& zodiac);

    // The constellation's place in the master list (and in zodiacList); -1, with an error
    // line, for an id the list does not hold.
    static int zodiacIndexOf(std::string_view zodiacId);

protected:
    void Init() override;
    void start() override;

private:
    // Unlocks, at load, the constellations whose level the planet has passed but which are
    // missing from the player's records.
    void restoreMissedUnlocks();
};

}  // namespace lumenhall

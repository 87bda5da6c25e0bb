#pragma once
// The museum's economy rules: how many visitors it holds at the planet's level, what one
// visitor pays, the income per second the currency bar shows (a full museum's visitor money
// and the meteors' shards), and the money earned while the game was closed. A planet
// level-up announces the larger capacity and the constellations it opens, and refreshes the
// rates. The manager also carries the tutorial's progress and starts its steps.

#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "engine/util/BigInt.h"
#include "game/camera/PlntZoomCamCtrl.h"
#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class MuseumMgr : public SingletonBehaviour<MuseumMgr> {
public:
    // Visitor capacity: the first row whose level bound is above the planet's level.
    struct VisitorCapacity {
        int lvBound;
        int capacity;
    };
    static constexpr std::array<VisitorCapacity, 5> kVisitorCapacityTable{
        {{5, 3}, {10, 6}, {20, 9}, {30, 12}, {40, 15}}};
    static constexpr int kDefaultVisitorCapacity = 15;
    // Offline money: nothing for a shorter absence, no more than this much of one.
    static constexpr int kOfflineMinSec = 300;
    static constexpr int kOfflineMaxSec = 3600;

    // Scene settings.
    engine::Ref<engine::Object> PlntTrans;  // the planet; visitors enter the floor beside it
    float msgInterval = 4.0f;               // seconds between tutorial messages
    int crntTutorialFlag = 0;               // tutorial step reached; saved in the slots
    int crntTutorialBackFlag = 0;  // step to resume from after a restart; saved in the slots
    // The planet's projection effect, played by the tutorial.
    engine::Ref<engine::Animator> plntProjectStarFx;
    // The planet close-up camera; the planet menu switches its object on and off.
    engine::Ref<PlntZoomCamCtrl> plntZoomCam;

    // At start: resumes the tutorial, then shows the income rates.
    void OnLoad();

    // Visitors the museum holds at the planet's current level (3 to 15).
    int CalcMaxVisitorCount() const;
    // The same at any planet level.
    static int CalcMaxVisitorCount(int plntLv);
    // Money one visitor pays each visitorPaySec.
    int CalcOneVisitorMoney() const;
    // DataMgr.moneyGainNum <- a full museum's money per second, DataMgr.shardGainNum <- the
    // meteors' shards per second (both truncated), then the currency labels show them.
    void UpdateGainCurrency();
    // A full museum's money for every whole payment period since the game went to the
    // background, counting at most an hour; 0 for less than five minutes, for a clock moved
    // back, and when no background time is stored.
    engine::BigInt CalcOfflineMoney() const;

    // ---- the tutorial (MuseumTutorial.cpp) ----
    // Starts step `flag`: closes the goal, cuts off whatever step is still running, then runs
    // doTutorialAsync(flag) as this manager's task.
    void doTutorial(int flag);
    // Records step `flag` (and its resume point when it is a step, 0 to 5), saves a slot,
    // waits 2 s and runs the step.
    engine::Task doTutorialAsync(int flag);
    // At load, once the slot is restored: carries on where crntTutorialBackFlag says the chain
    // stopped (a step that was running starts again from its beginning).
    void doTutorialBack();
    // The six steps: 0 the first goal, 1 the money for level 5 saved, 2 the first projection
    // at level 5, 3 the first constellation at level 10, 4 after it has appeared, 5 the full
    // sky at level 15.
    engine::Task tutorial0();
    engine::Task tutorial1();
    engine::Task tutorial2();
    engine::Task tutorial3();
    engine::Task tutorial4();
    engine::Task tutorial5();
    // The money of the level-ups from level 1 to level 5, whatever the current level.
    engine::BigInt fullCostToLv5() const;

protected:
    void start() override;

private:
    void onMoneyChanged(const engine::BigInt& money);
    void onPlntLvChanged(int lv);
    // The planet level triggers of the tutorial steps 2, 3 and 5.
    void checkTutorialLvTrigger(int lv);
    // Money still needed for the level-ups from the current level up to level 5.
    engine::BigInt moneyNeededForLv5() const;
    void showVisitorAddMsg() const;
    void showZodiacOpenDialog(const char* zodiacId) const;
    // The tutorial's pieces of the scene.
    void showGoal(const std::string& text) const;
    void showGoalFromId(const char* textId) const;
    void setProjection(bool on) const;
    void setStarView(bool on) const;
    void restoreSkyAfterLv5() const;
    void showSkyDome() const;
};

}  // namespace lumenhall

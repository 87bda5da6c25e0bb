// The tutorial on the real scenes. A new player plays the first hour the way a player would
// (buys a planet level as soon as the money is there, projects Cassiopeia when it unlocks,
// answers every dialog) and is guided through the six steps; a restart at each resume point
// that matters carries on where the chain stopped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/VirtualCamera.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiGroup.h"
#include "game/camera/CameraMgr.h"
#include "game/economy/DataMgr.h"
#include "game/master/MstMgr.h"
#include "game/museum/MuseumMgr.h"
#include "game/save/SaveMgr.h"
#include "game/sky/SkyMgr.h"
#include "game/ui/BtnBase.h"
#include "game/ui/DialogPnlCtrl.h"
#include "game/ui/EntityMgr.h"
#include "game/ui/MainMenuBtnCtrl.h"
#include "game/ui/MainMenuPnlCtrl.h"
#include "game/ui/MissionPnlCtrl.h"
#include "game/ui/PlntMenuPnlCtrl.h"
#include "game/ui/UpgradeBtnCtrl.h"
#include "game/ui/ViewMgr.h"
#include "game/ui/ZodiacMenuCell.h"
#include "game/ui/ZodiacMenuPnlCtrl.h"
#include "game/ui/ZodiacMenuScrollView.h"
#include "tests/game/ShownPanels.h"
#include "tests/support/GameWorld.h"
#include "tests/support/Touch.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using testing::GameWorld;
using testing::shownDialog;

// The first hour writes the wallet every second: on a memory file system when there is one,
// so the test waits on the game and not on the disk.
struct FastTempDir {
    FastTempDir() {
        if (const char* old = std::getenv("TMPDIR")) saved = old;
        if (std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
    }
    ~FastTempDir() {
        if (saved) {
            setenv("TMPDIR", saved->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    std::optional<std::string> saved;
};

MuseumMgr& museum() {
    return *MuseumMgr::Instance();
}
ViewMgr& view() {
    return *ViewMgr::Instance();
}
const MstMgr& mst() {
    return *MstMgr::Instance();
}

std::optional<std::string> shownGoal() {
    const MissionPnlCtrl* pnl = view().missionPnl.get();
    if (!pnl || !pnl->object().activeInHierarchy() || !pnl->missionText) return std::nullopt;
    return pnl->missionText->text();
}

bool starLayerLit(int layer) {
    const engine::Material* sky = SkyMgr::Instance()->skybox;
    return sky && sky->isKeywordEnabled("STAR_LAYER_" + std::to_string(layer));
}

bool domeShown() {
    return SkyMgr::Instance()->Skysample_dome->activeSelf();
}

bool starViewOn() {
    return CameraMgr::Instance()->vcamStar->object().activeSelf();
}

int meteorsInTheSky() {
    return EntityMgr::Instance()->VFX->transform().childCount();
}

std::string goal1(const std::string& amount) {
    return mst().GetTextFormat("tutorial_1", {amount});
}

// Frames and taps on the real widgets at a given frame length.
struct Finger {
    GameWorld& world;
    float dt;

    // The wall clock moves with the play, as it does for a player.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.clock().advance(dt);
            world.runtime().step(dt);
        }
    }
    void tap(const engine::Object& o) {
        world.clock().advance(2 * dt);
        testing::tap(world.runtime(), o, dt);
    }
};

// What the player does and what the test sees, frame by frame.
class Player {
public:
    Player(GameWorld& world, float dt) : finger_{world, dt} {
        stepStartedAt[0] = 0;  // at load
        sinkId_ = engine::Log::addSink([this](const engine::LogLine& line) {
            // "<color=red>SLOT1 SAVED!!! </color> ..." -> slot 1
            if (line.text.starts_with("<color=red>SLOT")) slotsSaved.push_back(line.text[15] - '0');
        });
    }
    ~Player() { engine::Log::removeSink(sinkId_); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    double playTime = 0;
    std::map<int, double> stepStartedAt;  // tutorial step -> play time it started
    std::vector<int> backFlags;           // every resume point, in order
    std::vector<std::string> goals;       // every goal posted, in order
    std::vector<std::string> dialogs;     // every dialog answered, in order
    std::vector<int> slotsSaved;          // slots written, in order
    std::optional<double> layer3LitAt, domeShownAt;

    void setFrameSeconds(float dt) { finger_.dt = dt; }
    // The player looks at the screen every `glanceSec` and does what there is to do.
    void playUntil(double until, double glanceSec = 0.5) {
        const int framesPerGlance = std::max(1, static_cast<int>(glanceSec / finger_.dt + 0.5));
        while (playTime < until) {
            step(framesPerGlance);
            act();
        }
    }

private:
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            finger_.frames(1);
            playTime += finger_.dt;
            observe();
        }
    }

    void observe() {
        const MuseumMgr& m = museum();
        if (backFlags.empty() || backFlags.back() != m.crntTutorialBackFlag) {
            backFlags.push_back(m.crntTutorialBackFlag);
            const int b = m.crntTutorialBackFlag;
            if (b % 2 == 1) stepStartedAt.emplace(b / 2, playTime);
        }
        const std::optional<std::string> goal = shownGoal();
        if (goal && (goals.empty() || goals.back() != *goal)) goals.push_back(*goal);
        if (!layer3LitAt && starLayerLit(3)) layer3LitAt = playTime;
        if (!domeShownAt && domeShown()) domeShownAt = playTime;
    }

    void act() {
        if (std::optional<std::string> dialog = shownDialog()) {
            dialogs.push_back(*dialog);
            tap(view().dialogPnl->okBtn->object());
            return;
        }
        if (aShowIsOn()) return;
        DataMgr& data = *DataMgr::Instance();
        const MyZodiac* cassiopeia = data.GetMyZodiac("Cassiopeia");
        if (cassiopeia && !cassiopeia->isProjected &&
            data.myItemMap.at(ItemType::Shard).num >= data.getZodiacCreateCost()) {
            if (!openMenu(MenuType::Zodiac)) return;
            auto& menu = static_cast<ZodiacMenuPnlCtrl&>(*view().zodiacMenuPnl);
            tap(menu.scrollView->cells().at(0)->button->object());
            tap(menu.projectZodiacBtn->object());
            return;
        }
        // A human's second between seeing the money and buying with it.
        if (!data.checkMoney(data.getPlntUpgradeCost(0))) {
            affordableSince_.reset();
            return;
        }
        if (!affordableSince_) affordableSince_ = playTime;
        if (playTime - *affordableSince_ >= kReactionSec) {
            if (!openMenu(MenuType::Plnt)) return;
            tap(static_cast<PlntMenuPnlCtrl&>(*view().plntMenuPnl).upgradeBtn->object());
        }
    }

    // The tutorial's projections and a constellation's show keep the player watching.
    bool aShowIsOn() const {
        if (starViewOn()) return true;
        for (const auto& zodiac : SkyMgr::Instance()->zodiacList) {
            if (zodiac && zodiac->crntState == ZodiacStateType::Appear) return true;
        }
        return false;
    }

    // Through the main menu: its button opens the group of menus, then the menu's button.
    bool openMenu(MenuType type) {
        if (view().crntMenu == type) return true;
        auto* mainMenu = dynamic_cast<MainMenuPnlCtrl*>(view().mainMenuPnl.get());
        if (!mainMenu || !mainMenu->object().activeInHierarchy()) return false;
        tap(mainMenu->menuBtn->object());
        step(static_cast<int>(0.3f / finger_.dt) + 1);  // the group settles
        if (!mainMenu->subMenuCG->interactable) return false;
        tap((type == MenuType::Plnt ? mainMenu->plntBtn : mainMenu->starBtn)->object());
        return view().crntMenu == type;
    }

    void tap(const engine::Object& o) {
        finger_.tap(o);
        playTime += 2 * finger_.dt;
        observe();
    }

    static constexpr double kReactionSec = 1;
    Finger finger_;
    int sinkId_ = -1;
    std::optional<double> affordableSince_;
};

// The first hour: the chain of steps 0 to 5 with their resume points, the goals, the sky the
// steps leave, and the slots written after each step, which a restart then resumes from.
TEST(Tutorial, TheFirstHourGuidesANewPlayerThroughEveryStepAndARestartResumesFromTheSlot) {
    FastTempDir fast;
    GameWorld world;
    world.start();
    ASSERT_TRUE(world.started());
    // Two frames a second: every wait of the tutorial is a whole number of them, and the
    // hour takes seconds.
    constexpr float kDt = 0.5f;
    Player player(world, kDt);
    ASSERT_EQ(museum().crntTutorialBackFlag, 0);
    const std::string firstGoal = goal1("16842");  // levels 2 to 5: 2800 + 3583 + 4587 + 5872

    // Step 0 at once, its goal after its three messages.
    player.playUntil(11);
    EXPECT_EQ(shownGoal(), std::nullopt);
    player.playUntil(13);
    EXPECT_EQ(shownGoal(), firstGoal);
    EXPECT_EQ(museum().crntTutorialBackFlag, 2);
    EXPECT_FALSE(starLayerLit(3));

    while (museum().crntTutorialBackFlag < 12 && player.playTime < 3600)
        player.playUntil(player.playTime + 60);
    // The rest of the hour at one-second frames: nothing of the tutorial is left to time.
    player.setFrameSeconds(1);
    player.playUntil(3600, 1);
    // Step 1 starts when the money covers level 5, and the player buys level 5 at once:
    // step 2 cuts it off before its goal and dialog.
    const std::vector<int> chain{0, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(player.backFlags, chain);
    EXPECT_EQ(museum().crntTutorialFlag, 5);
    const std::vector<std::string> goals{firstGoal, mst().GetText("tutorial_7"),
                                         mst().GetText("tutorial_9")};
    EXPECT_EQ(player.goals, goals);
    // Step 3's dialogs were answered first (Capricorn's announcement at level 20 may follow);
    // the second one's OK opened the constellation menu, where the player projected Cassiopeia.
    const std::string cassiopeia =
        mst().GetTextFormat("tutorial_8", {mst().getZodiacName("Cassiopeia")});
    ASSERT_GE(player.dialogs.size(), 2u);
    EXPECT_EQ(player.dialogs[0], cassiopeia);
    EXPECT_EQ(player.dialogs[1], mst().GetText("tutorial_10"));
    EXPECT_TRUE(DataMgr::Instance()->GetMyZodiac("Cassiopeia")->isProjected);
    EXPECT_GE(DataMgr::Instance()->GetMyPlnt(DataMgr::kPlanetId)->lv, 15);

    // Star layer 3 lights during step 2 (10.5 s into it), the dome during step 5 (12.5 s).
    ASSERT_TRUE(player.layer3LitAt && player.domeShownAt);
    EXPECT_NEAR(*player.layer3LitAt - player.stepStartedAt.at(2), 12.5, 0.5);
    EXPECT_NEAR(*player.domeShownAt - player.stepStartedAt.at(5), 14.5, 0.5);
    EXPECT_TRUE(starLayerLit(3));
    EXPECT_TRUE(domeShown());
    EXPECT_FALSE(starViewOn());

    // One slot per save, in turn from slot 1: a save as each step starts (but step 0, which
    // starts at load) and one as each ends (but step 1, cut off).
    ASSERT_EQ(player.slotsSaved.size(), 10u) << ::testing::PrintToString(player.slotsSaved);
    for (std::size_t i = 0; i < player.slotsSaved.size(); ++i)
        EXPECT_EQ(player.slotsSaved[i], static_cast<int>((i + 1) % 3)) << "save " << i;
    for (const char* slot : {"save00", "save01", "save02"})
        EXPECT_TRUE(std::filesystem::exists(world.dataDir() / slot)) << slot;

    for (const auto& [stepNo, at] : player.stepStartedAt) {
        std::printf("tutorial step %d started at %d:%02d of play\n", stepNo,
                    static_cast<int>(at) / 60, static_cast<int>(at) % 60);
    }

    // A restart resumes from the newest slot: the tutorial is complete, the sky stays full.
    world.restart();
    world.start();
    ASSERT_TRUE(world.started());
    EXPECT_EQ(museum().crntTutorialFlag, 5);
    EXPECT_EQ(museum().crntTutorialBackFlag, 12);
    EXPECT_EQ(SaveMgr::Instance()->crntSlot, (player.slotsSaved.back() + 1) % 3);
    world.seconds(1);
    EXPECT_TRUE(starLayerLit(3));
    EXPECT_TRUE(domeShown());
    EXPECT_EQ(shownGoal(), std::nullopt);
}

// A restart at a resume point: what runs, the goal shown, the sky as the chain left it.
struct ResumeCase {
    int backFlag;
    int flag;              // crntTutorialFlag saved beside it
    const char* firstMsg;  // the step's first message, or none when no step runs
    const char* goalId;    // the goal shown at once, or none
    bool projects;         // step 2 runs again: the star view and the projection
    bool skyAfterLv5;      // star layer 3 lit and a meteor falling at once
    bool dome;
};

class TutorialResume : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(TutorialResume, ARestartCarriesOnWhereTheChainStopped) {
    const ResumeCase& c = GetParam();
    GameWorld world;
    engine::SaveStore& store = world.store();
    ASSERT_TRUE(store.save("save01", "crntTutorialFlag", c.flag));
    ASSERT_TRUE(store.save("save01", "crntTutorialBackFlag", c.backFlag));
    ASSERT_TRUE(store.save("save01", "timeStamp", int64_t{1000}));
    store.save("save04", "crntLang", LangType::en);
    engine::LogCapture log;
    world.start();
    ASSERT_TRUE(world.started());
    world.frames(2);

    EXPECT_EQ(log.count("doTutorialBack : " + std::to_string(c.backFlag)), 1);
    EXPECT_EQ(log.countContaining("doTutorial : "), 0);  // a resumed step starts directly
    EXPECT_EQ(museum().crntTutorialFlag, c.flag);
    EXPECT_EQ(SaveMgr::Instance()->crntSlot, 2);
    EXPECT_EQ(SaveMgr::Instance()->crntLang, LangType::en);

    std::optional<std::string> msg = testing::shownMsg();
    if (c.firstMsg) {
        const std::string expected = std::string(c.firstMsg) == "tutorial_1"
                                         ? goal1(museum().fullCostToLv5().toString())
                                     : std::string(c.firstMsg) == "tutorial_visitor_add"
                                         ? mst().GetTextFormat("tutorial_visitor_add", {"3"})
                                         : mst().GetText(c.firstMsg);
        EXPECT_EQ(msg, expected);
    } else if (!c.projects) {
        EXPECT_EQ(msg, std::nullopt);
    }
    if (c.goalId) {
        const std::string expected = std::string(c.goalId) == "tutorial_1"
                                         ? goal1(museum().fullCostToLv5().toString())
                                         : mst().GetText(c.goalId);
        EXPECT_EQ(shownGoal(), expected);
    } else {
        EXPECT_EQ(shownGoal(), std::nullopt);
    }
    EXPECT_EQ(starLayerLit(3), c.skyAfterLv5);
    EXPECT_EQ(meteorsInTheSky() > 0, c.skyAfterLv5);
    EXPECT_EQ(domeShown(), c.dome);

    world.seconds(1);
    EXPECT_EQ(starViewOn(), c.projects);
    if (c.projects) {
        EXPECT_EQ(museum().plntProjectStarFx->currentState(), "Projection_common");
        world.seconds(10);
        EXPECT_TRUE(starLayerLit(3));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialResume,
    ::testing::Values(ResumeCase{0, 0, "tutorial_1", nullptr, false, false, false},
                      ResumeCase{2, 0, nullptr, "tutorial_1", false, false, false},
                      ResumeCase{5, 2, nullptr, nullptr, true, false, false},
                      ResumeCase{6, 2, nullptr, "tutorial_7", false, true, false},
                      ResumeCase{7, 3, "tutorial_visitor_add", nullptr, false, true, false},
                      ResumeCase{10, 4, nullptr, nullptr, false, true, true},
                      ResumeCase{12, 5, nullptr, nullptr, false, true, true}),
    [](const auto& p) { return "ResumePoint" + std::to_string(p.param.backFlag); });

// A trigger while a step runs cuts it off; a flag outside the steps is recorded and saved,
// and runs nothing.
TEST(Tutorial, ANewStepCutsOffTheOneRunningAndAFlagOutsideTheStepsRunsNothing) {
    GameWorld world;
    world.start();
    world.seconds(5);  // step 0 is showing its messages
    museum().doTutorial(2);
    EXPECT_EQ(museum().crntTutorialBackFlag, 5);
    world.seconds(8);  // past where step 0 would have posted its goal
    EXPECT_EQ(shownGoal(), std::nullopt);
    EXPECT_TRUE(starViewOn());

    const int nextSlot = SaveMgr::Instance()->crntSlot;
    museum().doTutorial(7);
    EXPECT_EQ(museum().crntTutorialFlag, 7);
    EXPECT_EQ(museum().crntTutorialBackFlag, 5);
    EXPECT_EQ(SaveMgr::Instance()->crntSlot, (nextSlot + 1) % 3);
    world.seconds(20);
    EXPECT_EQ(shownGoal(), std::nullopt);
    EXPECT_FALSE(starLayerLit(3));  // step 2 was cut off before it lit the sky
}

}  // namespace
}  // namespace lumenhall

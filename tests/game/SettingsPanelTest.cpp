// The settings panel on the real scenes, driven by taps: it opens from the common menu's
// settings button and closes by its button or a tap beside it; its controls reach the audio
// manager, the save and the text tables, and what they set is there at the next start.
// Every button clicks.

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/notification/LocalNotifications.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/util/BigInt.h"
#include "game/audio/AudioMgr.h"
#include "game/core/GameMgr.h"
#include "game/economy/DataMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MstMgr.h"
#include "game/save/SaveMgr.h"
#include "game/ui/CommonMenuPnlCtrl.h"
#include "game/ui/SettingPnlCtrl.h"
#include "game/ui/ViewMgr.h"
#include "tests/support/GameWorld.h"
#include "tests/support/Touch.h"

namespace lumenhall {
namespace {

using engine::Vec2;

// Each test starts from a running game in which one simulated second has passed. The helpers look
// the panel up again through the view manager on each call, so they keep working after a test
// restarts the world and boots it anew, whereas a reference a test took before the restart must
// not be used after it.
struct SettingsPanel : ::testing::Test {
    testing::GameWorld world;

    void SetUp() override { boot(); }
    // The last test switches the process to Native notation; without this reset, tests that run
    // later would see their amounts written that way.
    void TearDown() override {
        UtilityMgr::setNotation(NotationType::Letters);  // shared by every amount of the process
    }
    // Also called after a restart. ASSERT_TRUE leaves only this helper: a failure during SetUp
    // keeps the test body from running, but one after a restart is recorded and the calling test
    // goes on.
    void boot() {
        world.start();
        ASSERT_TRUE(world.started());
        world.seconds(1);
    }
    engine::Runtime& rt() { return world.runtime(); }
    // Needs a booted world: neither the cast nor the component lookup is checked before it is
    // dereferenced.
    SettingPnlCtrl& pnl() {
        auto* common = dynamic_cast<CommonMenuPnlCtrl*>(ViewMgr::Instance()->commonMenuPnl.get());
        return *common->settingPnl->getComponent<SettingPnlCtrl>();
    }
    bool shown() { return pnl().object().activeInHierarchy(); }
    void open() {
        auto* common = dynamic_cast<CommonMenuPnlCtrl*>(ViewMgr::Instance()->commonMenuPnl.get());
        testing::tap(rt(), common->setupBtn->object());
        world.frames(1);
        ASSERT_TRUE(shown());
    }
    void tap(const engine::Ref<engine::Button>& btn) { testing::tap(rt(), btn->object()); }
    std::string text(const char* id) { return MstMgr::Instance()->GetText(id); }
    // Counts the one-shot requests for the "click" clip recorded so far. The count is a running
    // total, so tests compare it with an earlier reading.
    int clicks() {
        int n = 0;
        for (const auto& r :
             rt().audio().recording()->requestsOf(engine::RecordingAudioDevice::Kind::OneShot)) {
            n += r.clip == "click";
        }
        return n;
    }
};

TEST_F(SettingsPanel, OpensFromTheSettingsButtonAndClosesByItsButtonOrATapBesideIt) {
    EXPECT_FALSE(shown());
    open();
    EXPECT_EQ(GameMgr::Instance()->settingPnl.get(), &pnl().object());
    const auto* title = pnl().object().find("Frame/Plate/Title")->getComponent<engine::Label>();
    EXPECT_EQ(title->text(), text("setting_title"));
    EXPECT_EQ(pnl().versionText->text(),
              MstMgr::Instance()->GetTextFormat("setting_version", {pnl().version}));
    tap(pnl().closeBtn);
    EXPECT_FALSE(shown());

    open();
    testing::tap(rt(), Vec2{20, 20});  // the dimmed screen above the plate
    EXPECT_FALSE(shown());
    open();
    testing::tap(rt(), testing::centreOf(rt(), *pnl().object().find("Frame/Plate/Title")));
    EXPECT_TRUE(shown()) << "a tap on the plate itself keeps it open";
}

TEST_F(SettingsPanel, EveryButtonClicks) {
    const int before = clicks();
    open();
    world.frames(2);
    EXPECT_EQ(clicks(), before + 1) << "the settings button";
    tap(pnl().notationBtns[1]);
    world.frames(2);
    tap(pnl().closeBtn);
    world.frames(2);
    // One click each for the settings button, the notation button and the close button.
    EXPECT_EQ(clicks(), before + 3);
}

TEST_F(SettingsPanel, AVolumeFollowsTheDragAndIsSavedWhenLetGoThenRestored) {
    open();
    engine::Slider& bar = *pnl().bgmSlider;
    AudioMgr& audio = *AudioMgr::Instance();
    EXPECT_FLOAT_EQ(bar.value(), audio.bgmVol) << "the bar shows the restored volume";
    // Brings the canvas layout up to date before screenRect() is read, so that the touch lands on
    // the bar of the panel just opened.
    engine::Canvas::updateAll(rt());
    const engine::Rect r = bar.object().getComponent<engine::RectTransform>()->screenRect();
    // Four fifths along the bar at half its height: a bar starting at x 100 and 400 wide is
    // touched at 420, which should read as 0.8.
    const Vec2 at{r.x + r.width * 0.8f, r.y + r.height * 0.5f};
    rt().input().push(engine::PointerEvent{engine::PointerEvent::Type::Down, 0, at});
    world.frames(1);
    EXPECT_NEAR(audio.bgmVol, 0.8f, 0.01f) << "changed while the finger is down";
    // No volume is negative, so a value left untouched by the load cannot pass for a saved one.
    float stored = -1;
    world.store().load("save04", "bgmVol", stored);
    EXPECT_NE(stored, audio.bgmVol) << "not saved before it is let go";
    // Released exactly where it was pressed, so the value stays put and only the saving is tested.
    rt().input().push(engine::PointerEvent{engine::PointerEvent::Type::Up, 0, at});
    world.frames(1);
    world.store().load("save04", "bgmVol", stored);
    EXPECT_NEAR(stored, 0.8f, 0.01f);

    world.restart();
    boot();
    EXPECT_NEAR(AudioMgr::Instance()->bgmVol, 0.8f, 0.01f);
    open();
    EXPECT_NEAR(pnl().bgmSlider->value(), 0.8f, 0.01f);
}

TEST_F(SettingsPanel, LanguageNotationAndReminderReachTheTextsTheAmountsAndTheSave) {
    DataMgr& data = *DataMgr::Instance();
    // Adding the difference brings the money to exactly 123456789, whatever the new game began
    // with.
    data.addMoney(engine::BigInt(123456789) - data.myItemMap.at(ItemType::Money).num);
    world.seconds(1);  // the counting display has caught up
    open();
    // The language and notation buttons stand in the order of their enum values, so the value
    // serves as the index.
    tap(pnl().langBtns[static_cast<int>(LangType::ko)]);
    EXPECT_EQ(MstMgr::Instance()->crntLang(), LangType::ko);
    EXPECT_EQ(pnl().object().find("Frame/Plate/Title")->getComponent<engine::Label>()->text(),
              "설정");
    tap(pnl().notationBtns[static_cast<int>(NotationType::Native)]);
    // 억 is 10^8, so 123456789 is 1.2345 of them and shows as 1.23.
    EXPECT_EQ(ViewMgr::Instance()->moneyTexts.back(), "1.23억") << "the currency bar follows";
    EXPECT_EQ(pnl().notationTexts[2]->text(), text("notation_native") + "\n1.23억");
    tap(pnl().reminderBtn);
    EXPECT_EQ(pnl().reminderText->text(), text("setting_off"));

    // Leaving the game with the reminder off schedules none.
    rt().app().setPaused(true);
    world.frames(1);
    EXPECT_TRUE(rt().notifications().scheduled().empty());
    rt().app().setPaused(false);
    world.frames(1);

    world.restart();
    boot();
    EXPECT_EQ(MstMgr::Instance()->crntLang(), LangType::ko);
    EXPECT_EQ(UtilityMgr::numberStyle().notation, NotationType::Native);
    // Compares only the four ASCII characters of the number, leaving out the multi-byte unit
    // behind them.
    EXPECT_EQ(ViewMgr::Instance()->moneyTexts.back().substr(0, 4), "1.23");
    EXPECT_FALSE(SaveMgr::Instance()->loadReminderSetting());
    open();
    // The reminder came back switched off, so one tap turns it on, and the next pause must
    // schedule exactly one notification.
    tap(pnl().reminderBtn);
    rt().app().setPaused(true);
    world.frames(1);
    EXPECT_EQ(rt().notifications().scheduled().size(), 1u);
}

}  // namespace
}  // namespace lumenhall

// The currency bar as the player sees it: money and shards with their gains
// per second, counting with the wallet, sliding out and back in with the top
// UI; and the two-layer stat bar with its coloured trails.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/ui/CurrencyPnlCtrl.h"
#include "game/ui/StatsBarCtrl.h"
#include "game/ui/ViewMgr.h"
#include "tests/engine/SceneTestBed.h"
#include "tests/game/EconomyScene.h"
#include "tests/support/TempDir.h"

namespace lumenhall {
namespace {

using Texts = std::vector<std::string>;
using testing::EconomyScene;

struct CurrencyBar : ::testing::Test {
    testing::TempDir dir;
    EconomyScene world{dir.path()};
    ViewMgr& view = world.view();
    CurrencyPnlCtrl* bar = nullptr;

    void SetUp() override {
        world.load();
        view.OnLoad();
        bar = view.currencyBar();
        ASSERT_NE(bar, nullptr);
    }
    std::string money() const { return bar->moneyText->text(); }
    // The bar's rectangle on screen, in game-view pixels.
    engine::Rect onScreen() {
        engine::Canvas::updateAll(world.runtime());
        return bar->thisRT->screenRect();
    }
};

TEST_F(CurrencyBar, IsTheViewManagersCurrencyPanelAndShowsBothAmountsWithTheirGainsPerSecond) {
    EXPECT_EQ(view.currencyPnl.get(), bar);
    world.data().addShard(40);
    world.data().moneyGainNum = 1500;
    world.data().shardGainNum = 3;
    view.updateMoneyText();
    world.seconds(1.2);  // the shards count up to 40
    view.updateShardText();
    EXPECT_EQ(money(), "0");
    EXPECT_EQ(bar->moneyGainText->text(), world.mst().GetTextFormat("unit_sec", {"1.50a"}));
    EXPECT_EQ(bar->shardText->text(), "40");
    EXPECT_EQ(bar->shardGainText->text(), world.mst().GetTextFormat("unit_sec", {"3"}));
    EXPECT_NE(bar->shardGainText->text(), "3");  // worded per second, not the bare amount
}

TEST_F(CurrencyBar, CountsUpWithTheWalletAndEndsOnTheRealAmount) {
    world.data().addMoney(12345);
    Texts shown;
    for (int frame = 0; frame < 36; ++frame) {
        world.frames(1);
        if (shown.empty() || shown.back() != money()) shown.push_back(money());
        // What the view manager records is what the bar shows.
        if (!view.moneyTexts.empty()) {
            EXPECT_EQ(view.moneyTexts.back(), money());
        }
    }
    EXPECT_EQ(shown, (Texts{"0", "1.23a", "2.47a", "3.70a", "4.94a", "6.17a", "7.40a", "8.64a",
                            "9.87a", "11.10a", "12.30a"}));
}

// The counting shows as a beat: the amount swells while it changes and settles at its size.
TEST_F(CurrencyBar, ACountingAmountSwellsAndSettles) {
    const auto scale = [this] { return bar->moneyText->transform().localScale().x; };
    world.frames(30);
    EXPECT_EQ(scale(), 1.0f);  // the first amount shown does not swell
    world.data().addMoney(12345);
    float largest = 1;
    for (int frame = 0; frame < 45; ++frame) {
        world.frames(1);
        largest = std::max(largest, scale());
        EXPECT_LE(scale(), 1 + CurrencyPnlCtrl::kSwell + 1e-4f);
    }
    EXPECT_GT(largest, 1 + CurrencyPnlCtrl::kSwell * 0.8f);
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_EQ(bar->shardText->transform().localScale().x, 1.0f);  // the shards did not change
    EXPECT_EQ(money(), "12.30a");
}

TEST_F(CurrencyBar, SlidesOffTheScreenAndBackStayingActiveAndKeepingItsTexts) {
    const engine::Rect shown = onScreen();
    EXPECT_GT(shown.x, 0);
    EXPECT_LT(shown.xMax(), 540);

    view.showTopUI(false);
    world.seconds(SlideX::kSeconds + 0.1);
    EXPECT_FLOAT_EQ(bar->thisRT->anchoredPosition().x, bar->hidePosX);
    EXPECT_LT(onScreen().xMax(), 0);  // wholly off to the left
    EXPECT_TRUE(bar->object().activeInHierarchy());

    view.showTopUI(true);
    world.seconds(SlideX::kSeconds + 0.1);
    EXPECT_FLOAT_EQ(bar->thisRT->anchoredPosition().x, 0);
    EXPECT_EQ(money(), "0");
}

TEST_F(CurrencyBar, ANewSlideTakesOverFromWhereTheLastOneGotTo) {
    bar->setPnl(false);
    world.seconds(0.2);
    const float midway = bar->thisRT->anchoredPosition().x;
    EXPECT_LT(midway, 0);
    EXPECT_GT(midway, bar->hidePosX);
    bar->setPnl(true);
    world.frames(1);
    EXPECT_GT(bar->thisRT->anchoredPosition().x, midway);  // already heading back
    world.seconds(SlideX::kSeconds);
    EXPECT_FLOAT_EQ(bar->thisRT->anchoredPosition().x, 0);
    world.seconds(1);
    EXPECT_FLOAT_EQ(bar->thisRT->anchoredPosition().x, 0);  // the old slide is gone for good
}

// ---- the stat bar ----

constexpr engine::Color kUntouched{0.2f, 0.2f, 0.2f, 1};

struct StatsBar : enginetest::SceneTestBed {
    StatsBarCtrl* ctrl = nullptr;
    engine::Image* backFill = nullptr;

    void SetUp() override {
        SceneTestBed::SetUp();
        engine::Object& root = screenCanvas();
        engine::Object& bar = rect("Stats", root, {0, 0}, {400, 40});
        engine::Object& back = rect("rBar", bar, {0, 0}, {400, 40});
        back.addComponent<engine::Slider>();
        engine::Object& area = rect("Fill Area", back, {0, 0}, {400, 40});
        backFill = &rect("Fill", area, {0, 0}, {400, 40}).addComponent<engine::Image>();
        backFill->color = kUntouched;
        rect("fBar", bar, {0, 0}, {400, 40}).addComponent<engine::Slider>();
        rect("infoText", bar, {0, 0}, {400, 40}).addComponent<engine::Label>();
        ctrl = &bar.addComponent<StatsBarCtrl>();
        ctrl->bindWidgets();
        ctrl->setMaxVal(100);
        ctrl->resetVal(50, 100);
    }
    float front() const { return ctrl->frontBar->value(); }
    float back() const { return ctrl->backBar->value(); }
};

TEST_F(StatsBar, BindsItsWidgetsFromItsChildrenAndResetsBothBarsWithoutATrail) {
    ASSERT_TRUE(ctrl->backBar && ctrl->backFill && ctrl->frontBar && ctrl->infoText);
    EXPECT_EQ(ctrl->backFill.get(), backFill);
    EXPECT_FLOAT_EQ(ctrl->frontBar->maxValue(), 100);
    EXPECT_FLOAT_EQ(ctrl->backBar->maxValue(), 100);
    EXPECT_FLOAT_EQ(front(), 50);
    EXPECT_FLOAT_EQ(back(), 50);
    ctrl->setCrntVal(20, false);
    EXPECT_FLOAT_EQ(front(), 20);
    EXPECT_FLOAT_EQ(back(), 20);
    EXPECT_EQ(backFill->color, kUntouched);
    ctrl->setInfo("HP");
    EXPECT_EQ(ctrl->infoText->text(), "HP");
}

// A value above the range set first is kept inside it: resetVal sets the values, then the maxima.
TEST_F(StatsBar, AResetAboveTheOldRangeIsClampedByTheOldRangeFirst) {
    ctrl->resetVal(150, 200);
    EXPECT_FLOAT_EQ(front(), 100);
    EXPECT_FLOAT_EQ(ctrl->frontBar->maxValue(), 200);
}

struct TrailCase {
    const char* name;
    float to;
    bool green;         // the increase colour, else the decrease colour
    float frontAtOnce;  // right after the call
    float backAtOnce;
};

class StatsBarTrail : public StatsBar, public ::testing::WithParamInterface<TrailCase> {};

TEST_P(StatsBarTrail, JumpsTheBarAheadOfTheChangeAndTweensTheOtherInCubically) {
    const TrailCase& c = GetParam();
    ctrl->setCrntVal(c.to, true);
    EXPECT_EQ(backFill->color, c.green ? ctrl->incCol : ctrl->decCol);
    EXPECT_FLOAT_EQ(front(), c.frontAtOnce);
    EXPECT_FLOAT_EQ(back(), c.backAtOnce);
    frames(6);  // 0.2 s of 0.4: an in-cubic curve has gone an eighth of the way
    const float follower = c.green ? front() : back();
    EXPECT_NEAR(follower, 50 + (c.to - 50) * 0.125f, 1.0f);
    frames(7);
    EXPECT_FLOAT_EQ(front(), c.to);
    EXPECT_FLOAT_EQ(back(), c.to);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatsBarTrail,
                         ::testing::Values(TrailCase{"Increase", 90, true, 50, 90},
                                           TrailCase{"Decrease", 10, false, 10, 50},
                                           TrailCase{"NoChangeTakesTheDecrease", 50, false, 50,
                                                     50}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(StatsBar, ASecondChangeCompletesTheFirstTrailThenStartsFromItsEnd) {
    ctrl->setCrntVal(90, true);
    frames(3);
    ctrl->setCrntVal(70, true);  // the first trail lands: both at 90; then a decrease
    EXPECT_FLOAT_EQ(front(), 70);
    EXPECT_FLOAT_EQ(back(), 90);
    EXPECT_EQ(backFill->color, ctrl->decCol);
    frames(13);
    EXPECT_FLOAT_EQ(back(), 70);
}

}  // namespace
}  // namespace lumenhall

// The constellation menu on the real scenes: browsing the list, what a locked,
// an unlocked and a projected constellation show, and projecting one with
// shards, which hands over to the sky's projection show and, when that ends,
// brings the top UI back and sets the container turning.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/DataMgr.h"
#include "game/master/MstMgr.h"
#include "game/sky/SkyMgr.h"
#include "game/ui/BtnBase.h"
#include "game/ui/CurrencyPnlCtrl.h"
#include "game/ui/FadePnlCtrl.h"
#include "game/ui/PnlBase.h"
#include "game/ui/ViewMgr.h"
#include "game/ui/ZodiacMenuCell.h"
#include "game/ui/ZodiacMenuPnlCtrl.h"
#include "game/ui/ZodiacMenuScrollView.h"
#include "tests/game/ShownPanels.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::BigInt;
using engine::Vec2;
using testing::GameWorld;
using testing::shownDialog;

// Each test starts the real game and opens the constellation menu in SetUp. The accessors look the
// singletons up on every call instead of keeping pointers, so the tests that call world.restart()
// don't go on using objects from before it.
class ZodiacMenu : public ::testing::Test {
protected:
    void SetUp() override {
        world.start();
        ViewMgr& v = view();
        v.showStarMenu();
        world.frames(2);
    }

    ViewMgr& view() { return *ViewMgr::Instance(); }
    DataMgr& data() { return *DataMgr::Instance(); }
    const MstMgr& mst() { return *MstMgr::Instance(); }
    // The panel is held through a more general type and the cast is unchecked, so zodiacMenuPnl
    // must really hold a ZodiacMenuPnlCtrl.
    ZodiacMenuPnlCtrl& menu() {
        return *static_cast<ZodiacMenuPnlCtrl*>(view().zodiacMenuPnl.get());
    }
    CurrencyPnlCtrl& bar() { return *static_cast<CurrencyPnlCtrl*>(view().currencyPnl.get()); }
    float currencyBarX() { return bar().thisRT->anchoredPosition().x; }
    BigInt shards() { return data().myItemMap.at(ItemType::Shard).num; }
    // The wallet as a save would leave it, the counting display at rest.
    void setShards(int num) {
        // The stored number and the displayed one are set together. Setting only the stored one
        // would leave the menu judging the price by an older count, since the overlay on the
        // project button follows the counted display.
        data().myItemMap.at(ItemType::Shard).num = num;
        data().dispShardNum = num;
        data().updateItemAllImmediate();
    }
    // Adds a fresh record: the constellation is unlocked but not projected. Tests that change data
    // while the menu is open call reopen() afterwards, before they check what the menu shows.
    void unlock(const std::string& id) { data().insertZodiac({data().CreateInitMyZodiac(id)}); }
    void reopen() {
        view().setMenuUI(MenuType::None);
        view().showStarMenu();
        world.frames(2);
    }

    // Returns nullopt for a label that is absent or hidden, itself or through a parent. One
    // comparison with a string therefore checks visibility and text together, while a visible
    // label with no text still gives "" and not nullopt.
    static std::optional<std::string> shownText(const engine::Ref<engine::Label>& label) {
        if (!label || !label->object().activeInHierarchy()) return std::nullopt;
        return label->text();
    }
    static bool shown(const engine::Ref<engine::Image>& image) {
        return image && image->object().activeInHierarchy();
    }

    void tap(const engine::Object& o) { world.tap(o); }
    // The index counts the list's cells from the left end of the data, not from what is on screen.
    // The cell must be within reach of a tap, so one further along has to be scrolled closer
    // first.
    void tapCell(int index) {
        tap(menu().scrollView->cells().at(static_cast<std::size_t>(index))->button->object());
    }
    void tapProject() { tap(menu().projectZodiacBtn->object()); }

    GameWorld world;
};

TEST_F(ZodiacMenu, ItListsEveryConstellationAndShowsTheFirstOnesUnlockCondition) {
    const auto& list = mst().GetZodiacMstList();
    ASSERT_EQ(menu().scrollView->cells().size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(menu().scrollView->cells()[i]->nameText->text(), mst().getZodiacName(list[i].id));
    }
    // Nothing is unlocked yet, so the first constellation shows only its name and condition;
    // description, price and the button's overlay stay hidden.
    EXPECT_EQ(menu().crntSelectedZodiacIndex, 0);
    EXPECT_EQ(shownText(menu().zodiacNameText), mst().getZodiacName("Cassiopeia"));
    // The expected text is built from the master data's own parameter, so the test holds when the
    // required level is changed there.
    EXPECT_EQ(shownText(menu().zodiacCondText),
              mst().GetTextFormat("zodiac_cond_plntlv", list[0].lockCondParam));
    EXPECT_EQ(shownText(menu().zodiacDesText), std::nullopt);
    EXPECT_EQ(shownText(menu().zodiacCostText), std::nullopt);
    EXPECT_FALSE(shown(menu().projectBtnEnableImage));
    EXPECT_EQ(shownText(menu().switchText), mst().GetText("other"));
    // Dereferencing needs the label to be visible. Comparing the last two characters, space
    // included, tells a level of 0 from one such as 10, whatever words come before it.
    const std::string research = *shownText(menu().researchLvText);
    EXPECT_EQ(research.substr(research.size() - 2), " 0");

    // The button can be tapped without its overlay; for a locked constellation it opens a dialog
    // naming the condition and leaves the wallet alone.
    tapProject();
    EXPECT_EQ(shownDialog(), mst().GetText("zodiac_project_cond"));
    EXPECT_EQ(shards(), 0);
}

TEST_F(ZodiacMenu, TappingACellSelectsItAndScrollsItToTheMiddle) {
    tapCell(1);
    EXPECT_EQ(menu().crntSelectedZodiacIndex, 1);
    // The selection changes at once but the list moves over time, so the position is read only
    // after 0.4 s. It is measured in cells: cell 1 in the middle means position 1.
    world.seconds(0.4);
    EXPECT_FLOAT_EQ(menu().scrollView->scrollPosition(), 1);
    tapCell(2);  // came into reach with the scroll
    EXPECT_EQ(menu().crntSelectedZodiacIndex, 2);
    EXPECT_EQ(shownText(menu().zodiacNameText), mst().getZodiacName("Virgo"));
    world.seconds(0.4);
    EXPECT_FLOAT_EQ(menu().scrollView->scrollPosition(), 2);
    // A cell's own position runs across the view, with 0.5 as the middle. The list's position 2
    // and cell 2's 0.5 describe the same resting place.
    EXPECT_FLOAT_EQ(menu().scrollView->cells()[2]->currentPosition, 0.5f);
    // The pictured constellations show their own picture.
    const ZodiacMenuCell& virgo = *menu().scrollView->cells()[2];
    EXPECT_EQ(virgo.mainImg->sprite, virgo.sprites[2]);
    EXPECT_EQ(virgo.menuImg->sprite, virgo.sprites[2]);

    // The selection stays while the menu is closed.
    reopen();
    EXPECT_EQ(shownText(menu().zodiacNameText), mst().getZodiacName("Virgo"));
}

TEST_F(ZodiacMenu, ADragSettlesOnTheNearestConstellationAndSelectsIt) {
    // The drag is aimed with screen coordinates, so the canvases are laid out first; otherwise
    // screenRect() and scaleFactor() could be read before the layout is current.
    engine::Canvas::updateAll(world.runtime());
    const engine::Object& list = menu().scrollView->object();
    const Vec2 from = list.getComponent<engine::RectTransform>()->screenRect().center();
    // Pointer events are in screen pixels while cellInterval is in canvas units. With an interval
    // of 200 and a scale of 1.5, for example, one cell would be 300 pixels wide.
    const float cell =
        menu().scrollView->cellInterval * engine::Canvas::rootOf(list)->scaleFactor();
    auto& input = world.runtime().input();
    input.push(engine::PointerEvent{engine::PointerEvent::Type::Down, 0, from});
    world.frames(1);
    // Moves left by 1.2 cells in ten steps of 0.12, one per frame, as a finger would. Dragging
    // left raises the position, and 1.2 is nearer to 1 than to 2, so the list has to settle on
    // index 1.
    for (int i = 1; i <= 10; ++i) {
        input.push(engine::PointerEvent{engine::PointerEvent::Type::Move, 0,
                                        from - Vec2{cell * 1.2f * i / 10, 0}});
        world.frames(1);
    }
    // The release is at the same point as the last move, so it adds no distance of its own.
    input.push(
        engine::PointerEvent{engine::PointerEvent::Type::Up, 0, from - Vec2{cell * 1.2f, 0}});
    world.seconds(0.5);
    EXPECT_EQ(menu().crntSelectedZodiacIndex, 1);
    EXPECT_FLOAT_EQ(menu().scrollView->scrollPosition(), 1);
    EXPECT_EQ(shownText(menu().zodiacNameText), mst().getZodiacName("Capricorn"));
}

TEST_F(ZodiacMenu, AShortageTellsThePlayerAndSpendsNothing) {
    unlock("Cassiopeia");
    // One shard short of the price of 50, the closest a shortage can get.
    setShards(49);
    reopen();
    EXPECT_EQ(shownText(menu().zodiacDesText), mst().GetText("need_item"));
    EXPECT_EQ(shownText(menu().zodiacCostText), "<sprite=1> 50");
    EXPECT_EQ(shownText(menu().zodiacCondText), std::nullopt);
    EXPECT_FALSE(shown(menu().projectBtnEnableImage));

    tapProject();
    EXPECT_EQ(shownDialog(), mst().GetText("shard_not_enough"));
    EXPECT_EQ(shards(), 49);
    EXPECT_FALSE(data().GetMyZodiac("Cassiopeia")->isProjected);
    EXPECT_TRUE(menu().IsActive());
    // The refusal must also leave the sky untouched: no show has been started for the first
    // constellation.
    EXPECT_EQ(SkyMgr::Instance()->zodiacList[0]->crntState, ZodiacStateType::None);
}

TEST_F(ZodiacMenu, TheOverlayWaitsForTheCountedShardsToCoverThePrice) {
    unlock("Cassiopeia");
    reopen();
    data().addShard(BigInt(60));  // counts up over 0.8 s
    // The wallet holds all 60 at once, but the display has counted for a single frame and is still
    // below 50. After another second the count has finished and the overlay appears.
    world.frames(1);
    EXPECT_FALSE(shown(menu().projectBtnEnableImage));
    world.seconds(1);
    EXPECT_TRUE(shown(menu().projectBtnEnableImage));
}

// The shards a player had are there at once after a restart, on the label and in the menu.
TEST_F(ZodiacMenu, AfterARestartTheStoredShardsOfferTheProjectionAtOnce) {
    unlock("Cassiopeia");
    setShards(60);
    // The restart ends the running game, so the world has to be started and the menu opened again,
    // just as SetUp did.
    world.restart();
    world.start();
    view().showStarMenu();
    world.frames(2);
    EXPECT_EQ(view().shardTexts.back(), "60");
    EXPECT_TRUE(shown(menu().projectBtnEnableImage));
}

TEST_F(ZodiacMenu, ProjectingSpendsShardsSavesItAndStartsTheShowWhoseEndBringsTheTopUiBack) {
    unlock("Cassiopeia");
    setShards(120);
    reopen();
    EXPECT_TRUE(shown(menu().projectBtnEnableImage));

    tapProject();
    // 120 less the price of 50.
    EXPECT_EQ(shards(), 70);
    EXPECT_TRUE(data().GetMyZodiac("Cassiopeia")->isProjected);
    EXPECT_EQ(view().crntMenu, MenuType::None);
    EXPECT_FALSE(menu().IsActive());
    world.seconds(1);
    EXPECT_FLOAT_EQ(currencyBarX(), bar().hidePosX);  // slid out for the show
    EXPECT_EQ(view().shardTexts.back(), "70");        // the label followed the spend
    SkyMgr& sky = *SkyMgr::Instance();
    EXPECT_EQ(sky.zodiacList[0]->crntState, ZodiacStateType::Appear);

    // With the second already waited this makes 14.2 s, just past the end of the 14-second show.
    // The fade is still running at this point, and the top bar needs another second to slide in.
    world.seconds(13.2);
    EXPECT_EQ(sky.zodiacList[0]->crntState, ZodiacStateType::Idle);
    EXPECT_TRUE(view().fadePnl->fadeSeq.isActive());
    EXPECT_TRUE(sky.ZodiacIsRotating);
    world.seconds(1);
    EXPECT_FLOAT_EQ(currencyBarX(), 0);  // back in

    // Saved at once: a new process finds the wallet and the projection, and the sky shows it.
    world.restart();
    world.start();
    EXPECT_EQ(shards(), 70);
    EXPECT_TRUE(DataMgr::Instance()->GetMyZodiac("Cassiopeia")->isProjected);
    // The sky is fetched anew because the reference above belongs to the game before the restart.
    // A constellation already projected starts in Idle and doesn't play its show again.
    EXPECT_EQ(SkyMgr::Instance()->zodiacList[0]->crntState, ZodiacStateType::Idle);
}

TEST_F(ZodiacMenu, AProjectedConstellationShowsItsBonusAndCannotBeProjectedAgain) {
    unlock("Cassiopeia");
    // Marks the constellation as projected directly in the data, without spending shards or
    // running the show.
    data().updateZodiac("Cassiopeia", true);
    // Far more than the price, so the refusal below can only come from the projection already made
    // and not from a shortage.
    setShards(500);
    reopen();
    EXPECT_EQ(shownText(menu().zodiacDesText), mst().getZodiacDescription("Cassiopeia"));
    // The label that held the price now holds the bonus, with the same shard icon in front.
    EXPECT_EQ(shownText(menu().zodiacCostText), "<sprite=1> +5%");
    EXPECT_FALSE(shown(menu().projectBtnEnableImage));
    tapProject();
    EXPECT_EQ(shownDialog(), mst().GetText("zodiac_projected"));
    EXPECT_EQ(shards(), 500);
}

// The tap opens a dialog and changes neither the menu's selection nor the list's.
TEST_F(ZodiacMenu, TheSwitchButtonOnlyAnnouncesOtherListsForLater) {
    tap(menu().switchScrollBtn->object());
    EXPECT_EQ(shownDialog(), mst().GetText("prepare_content"));
    EXPECT_EQ(menu().crntSelectedZodiacIndex, 0);
    EXPECT_EQ(menu().scrollView->selectedIndex(), 0);
}

}  // namespace
}  // namespace lumenhall

// The main menu and the common menu on the real scenes: the menu button
// switches the main and sub groups, a press slid onto a sub button chooses it,
// the sub group closes itself, the sub buttons open the menus through the view
// manager, and the features for later answer with their dialog. Pointer input
// goes through the runtime like a finger's.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"
#include "game/master/MstMgr.h"
#include "game/ui/CommonMenuPnlCtrl.h"
#include "game/ui/DialogPnlCtrl.h"
#include "game/ui/MainMenuBtnCtrl.h"
#include "game/ui/MainMenuPnlCtrl.h"
#include "game/ui/SlideX.h"
#include "game/ui/ViewMgr.h"
#include "tests/game/ShownPanels.h"
#include "tests/support/GameWorld.h"

namespace lumenhall {
namespace {

using engine::PointerEvent;
using engine::Vec2;
using testing::shownDialog;

constexpr double kGroupSettled = 0.3;  // the groups' open and close animations are over

struct MainMenu : ::testing::Test {
    testing::GameWorld world;
    ViewMgr* view = nullptr;
    MainMenuPnlCtrl* menu = nullptr;
    CommonMenuPnlCtrl* common = nullptr;

    void SetUp() override {
        world.start();
        ASSERT_TRUE(world.started());
        world.frames(1);
        view = ViewMgr::Instance();
        menu = dynamic_cast<MainMenuPnlCtrl*>(view->mainMenuPnl.get());
        common = dynamic_cast<CommonMenuPnlCtrl*>(view->commonMenuPnl.get());
        ASSERT_TRUE(menu && common);
    }

    engine::Runtime& rt() { return world.runtime(); }
    Vec2 centreOf(const engine::Object& o) { return testing::centreOf(rt(), o); }
    Vec2 menuBtn() { return centreOf(menu->menuBtn->object()); }
    void push(PointerEvent::Type type, Vec2 at) {
        rt().input().push(PointerEvent{type, 0, at});
        world.frames(1);
    }
    void tap(Vec2 at) { world.tap(at); }
    void tap(const engine::Ref<engine::Button>& btn) { world.tap(btn->object()); }
    // Press at `from`, slide to where `target` is once the sub group has opened, in a few
    // moves, and release there.
    void slide(Vec2 from, const std::function<Vec2()>& target) {
        push(PointerEvent::Type::Down, from);
        world.seconds(kGroupSettled);
        const Vec2 to = target();
        for (int step = 1; step <= 4; ++step) {
            push(PointerEvent::Type::Move, from + (to - from) * (static_cast<float>(step) / 4));
        }
        push(PointerEvent::Type::Up, to);
    }
    void closeDialog() {
        if (DialogPnlCtrl* dialog = view->dialogPnl.get()) tap(centreOf(dialog->okBtn->object()));
    }

    bool mainShown() const { return menu->mainMenuCG->interactable; }
    bool subShown() const { return menu->subMenuCG->interactable; }
    std::string prepared(const std::string& textId) const {
        const MstMgr* mst = MstMgr::Instance();
        return mst->GetText("prepare_content") + "\n" + mst->GetText(textId);
    }
    void openSub() {
        tap(menuBtn());
        world.seconds(kGroupSettled);
        ASSERT_TRUE(subShown());
    }
};

TEST_F(MainMenu, ATapOnTheMenuButtonSwitchesTheGroupsAndTheSubGroupClosesItselfAfterTwoSeconds) {
    EXPECT_TRUE(mainShown());
    EXPECT_FALSE(subShown());
    EXPECT_EQ(menu->mainMenuCG->alpha, 1);
    EXPECT_EQ(menu->subMenuCG->alpha, 0);

    tap(menuBtn());
    world.seconds(kGroupSettled);
    EXPECT_FALSE(mainShown());
    EXPECT_TRUE(subShown());
    EXPECT_FALSE(menu->isMain);
    EXPECT_EQ(menu->mainMenuCG->alpha, 0);  // the animations show which group is up
    EXPECT_EQ(menu->subMenuCG->alpha, 1);
    EXPECT_FALSE(view->MenuIsOpen());

    tap(menuBtn());  // back to the main group
    EXPECT_TRUE(mainShown());
    EXPECT_FALSE(subShown());

    tap(menuBtn());
    world.seconds(1.5);
    tap(menuBtn());  // main again, then sub again: the wait starts afresh
    tap(menuBtn());
    world.seconds(1.5);
    EXPECT_TRUE(subShown());
    world.seconds(0.6);
    EXPECT_FALSE(subShown());
    EXPECT_TRUE(mainShown());
    EXPECT_TRUE(menu->isMain);
    EXPECT_FALSE(shownDialog());
}

TEST_F(MainMenu, PressingTheMenuButtonAndSlidingOntoThePlanetButtonOpensThePlanetMenu) {
    slide(menuBtn(), [&] { return centreOf(menu->plntBtn->object()); });
    EXPECT_EQ(view->crntMenu, MenuType::Plnt);
    EXPECT_FALSE(subShown());
    EXPECT_FALSE(mainShown());
    world.seconds(2.5);  // the auto-hide finds the group closed by the choice
    EXPECT_FALSE(mainShown());
    EXPECT_EQ(view->crntMenu, MenuType::Plnt);
}

TEST_F(MainMenu, EveryMenuStandsClearOfTheRowBelowWithEitherGroupUp) {
    struct Shown {
        MenuType type;
        engine::Ref<PnlBase>& pnl;
    };
    const Shown menus[] = {{MenuType::Plnt, view->plntMenuPnl},
                           {MenuType::Museum, view->museumMenuPnl},
                           {MenuType::Exhibit, view->exhibitMenuPnl},
                           {MenuType::Zodiac, view->zodiacMenuPnl}};
    const engine::Object* rowButtons[] = {&menu->menuBtn->object(),   &menu->shopBtn->object(),
                                          &menu->layoutBtn->object(), &menu->starBtn->object(),
                                          &menu->plntBtn->object(),   &menu->homeBtn->object(),
                                          &menu->exhibitBtn->object()};
    for (bool subGroup : {false, true}) {
        for (const Shown& shown : menus) {
            SCOPED_TRACE(static_cast<int>(shown.type));
            view->setMenuUI(shown.type);
            if (subGroup) menu->showSubMenu();  // as when the group was just opened
            world.seconds(kGroupSettled);
            engine::Canvas::updateAll(rt());
            const engine::Object* frame = shown.pnl->object().find("Frame");
            ASSERT_NE(frame, nullptr);
            const float frameBottom = frame->getComponent<engine::RectTransform>()->screenRect().y;
            for (const engine::Object* btn : rowButtons) {
                SCOPED_TRACE(btn->name());
                EXPECT_LT(btn->getComponent<engine::RectTransform>()->screenRect().yMax(),
                          frameBottom);
            }
            view->setMenuUI(MenuType::None);
        }
    }
}

TEST_F(MainMenu, ASlideOntoEmptySpaceOnlyOpensTheSubGroupWhichThenClosesItself) {
    const Vec2 start = menuBtn();
    slide(start, [&] { return start + Vec2{-60, 400}; });  // well clear of both columns
    EXPECT_FALSE(view->MenuIsOpen());
    EXPECT_TRUE(subShown());
    world.seconds(2);
    EXPECT_TRUE(mainShown());
    EXPECT_FALSE(subShown());
}

// A slide back onto the menu button itself is a tap for the choice: nothing is chosen.
TEST_F(MainMenu, ASlideThatEndsWithinFifteenPixelsChoosesNothing) {
    const Vec2 start = menuBtn();
    slide(start, [&] { return start + Vec2{-10, 8}; });
    EXPECT_FALSE(view->MenuIsOpen());
    EXPECT_TRUE(subShown());
}

struct SubButtonCase {
    const char* name;
    engine::Ref<engine::Button> MainMenuPnlCtrl::*button;
    MenuType opens;
    const char* prepareId;  // the dialog over the menu, or none
};

class SubButton : public MainMenu, public ::testing::WithParamInterface<SubButtonCase> {};

TEST_P(SubButton, ATapClosesTheSubGroupAndOpensItsMenu) {
    const SubButtonCase& c = GetParam();
    openSub();
    tap(menu->*c.button);
    EXPECT_EQ(view->crntMenu, c.opens);
    EXPECT_FALSE(subShown());
    if (c.prepareId) {
        EXPECT_EQ(shownDialog(), prepared(c.prepareId));
    } else {
        EXPECT_FALSE(shownDialog());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubButton,
    ::testing::Values(SubButtonCase{"Stars", &MainMenuPnlCtrl::starBtn, MenuType::Zodiac, nullptr},
                      SubButtonCase{"Planet", &MainMenuPnlCtrl::plntBtn, MenuType::Plnt, nullptr},
                      SubButtonCase{"Museum", &MainMenuPnlCtrl::homeBtn, MenuType::Museum,
                                    "prepare_museum_lvup"},
                      SubButtonCase{"Exhibits", &MainMenuPnlCtrl::exhibitBtn, MenuType::Exhibit,
                                    "prepare_exhibit"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MainMenu, WithAMenuOpenAPressClosesItBringsTheCommonMenuBackAndOpensTheSubGroup) {
    openSub();
    tap(menu->plntBtn);
    world.seconds(SlideX::kSeconds + 0.1);
    EXPECT_FLOAT_EQ(common->thisRT->anchoredPosition().x, common->hidePosX);

    tap(menuBtn());
    EXPECT_FALSE(view->MenuIsOpen());
    EXPECT_TRUE(subShown());
    world.seconds(SlideX::kSeconds + 0.1);
    EXPECT_FLOAT_EQ(common->thisRT->anchoredPosition().x, 0);
}

// The tutorial may open a menu while the main group shows: the press then opens the sub
// group over it, and the auto-hide opens the main group once more.
TEST_F(MainMenu, AMenuOpenedFromElsewhereIsClosedByAPressThatLeavesTheMainGroupUp) {
    view->showPlntMenu();
    tap(menuBtn());
    EXPECT_FALSE(view->MenuIsOpen());
    EXPECT_TRUE(subShown());
    EXPECT_TRUE(mainShown());
    world.seconds(2.1);
    EXPECT_TRUE(mainShown());
    EXPECT_FALSE(subShown());
}

struct LaterCase {
    const char* name;
    bool common;  // a common menu button, else a main group button
    engine::Ref<engine::Button> MainMenuPnlCtrl::*mainButton;
    engine::Ref<engine::Button> CommonMenuPnlCtrl::*commonButton;
    const char* prepareId;
};

class FeatureForLater : public MainMenu, public ::testing::WithParamInterface<LaterCase> {};

TEST_P(FeatureForLater, AnswersWithTheDialogThatAnnouncesIt) {
    const LaterCase& c = GetParam();
    tap(c.common ? common->*c.commonButton : menu->*c.mainButton);
    EXPECT_EQ(shownDialog(), prepared(c.prepareId));
    EXPECT_FALSE(view->MenuIsOpen());
    closeDialog();
    EXPECT_FALSE(shownDialog());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeatureForLater,
    ::testing::Values(
        LaterCase{"Shop", false, &MainMenuPnlCtrl::shopBtn, nullptr, "prepare_shop"},
        LaterCase{"Layout", false, &MainMenuPnlCtrl::layoutBtn, nullptr, "prepare_interer"},
        LaterCase{"Quests", true, nullptr, &CommonMenuPnlCtrl::questBtn, "prepare_achieve"},
        LaterCase{"Collection", true, nullptr, &CommonMenuPnlCtrl::collectionBtn,
                  "prepare_collection"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MainMenu, TheHiddenSubGroupTakesNoTouchesAndItsButtonsCarryHiddenBadges) {
    tap(menu->plntBtn);  // under the closed sub group: the main group's layout or nothing
    EXPECT_FALSE(view->MenuIsOpen());
    closeDialog();
    for (auto field : {&MainMenuPnlCtrl::starBtn, &MainMenuPnlCtrl::plntBtn,
                       &MainMenuPnlCtrl::homeBtn, &MainMenuPnlCtrl::exhibitBtn}) {
        const engine::Object* badge = (menu->*field)->object().find("Badge");
        ASSERT_NE(badge, nullptr);
        EXPECT_FALSE(badge->activeSelf());
    }
}

TEST_F(MainMenu, BothMenusSlideOffTheirSidesWithTheTopUiAndStayActive) {
    view->showTopUI(false);
    world.seconds(SlideX::kSeconds + 0.1);
    EXPECT_FLOAT_EQ(menu->thisRT->anchoredPosition().x, menu->hidePosX);
    EXPECT_FLOAT_EQ(common->thisRT->anchoredPosition().x, common->hidePosX);
    engine::Canvas::updateAll(rt());
    EXPECT_GE(menu->thisRT->screenRect().x, 540);
    EXPECT_LE(common->thisRT->screenRect().xMax(), 0);
    EXPECT_TRUE(menu->object().activeInHierarchy() && common->object().activeInHierarchy());
    view->showTopUI(true);
    world.seconds(SlideX::kSeconds + 0.1);
    EXPECT_FLOAT_EQ(menu->thisRT->anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(common->thisRT->anchoredPosition().x, 0);
}

}  // namespace
}  // namespace lumenhall

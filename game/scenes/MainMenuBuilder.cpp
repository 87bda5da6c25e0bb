#include "game/scenes/MainMenuBuilder.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiGroup.h"
#include "game/scenes/UiLook.h"
#include "game/ui/BadgeImpl.h"
#include "game/ui/BtnAnim.h"
#include "game/ui/CommonMenuPnlCtrl.h"
#include "game/ui/GuidanceBadges.h"
#include "game/ui/MainMenuBtnCtrl.h"
#include "game/ui/MainMenuPnlCtrl.h"
#include "game/ui/SubMenuBtnCtrl.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

using engine::AnimatedProperty;
using engine::Object;
using engine::Vec2;
using namespace uilook;

// The bottom of the screen, below the museum floor: the main menu's row on the right with
// the menu button in the corner and its groups opening to the left of it, the common
// menu's row above the groups on the left.
constexpr Vec2 kMainRowSize{1080, 240};
constexpr Vec2 kCommonRowSize{660, 360};
constexpr float kHideRight = 1080;  // the main menu's row slides off to the right
constexpr float kHideLeft = -660;   // the common menu's to the left
constexpr Vec2 kMenuBtnSize{180, 180};
constexpr Vec2 kBtnSize{190, 150};
constexpr float kMargin = 30;
constexpr float kBtnStep = 200;     // left edge to left edge of buttons in a row
constexpr float kCommonRowY = 195;  // the common menu's buttons, from the bottom
constexpr float kGroupOpenSec = 0.2f;

// The sprite ids of the generated icons.
constexpr int kMoneySprId = 0;
constexpr int kPlanetSprId = 2;
constexpr int kZodiacSprId = 3;
constexpr int kMuseumSprId = 4;
constexpr int kExhibitSprId = 5;
constexpr int kStarSprId = 9;
constexpr int kCheckSprId = 14;
constexpr int kGearSprId = 15;

// A button of the corner columns: a face with its icon and caption (a fixed label).
engine::Button& iconButton(Object& parent, const char* name, Vec2 anchor, Vec2 pos, int sprId,
                           const char* captionId, ViewMgr& view) {
    Object& btn = child(parent, name);
    placed(btn, anchor, anchor, pos, kBtnSize);
    Object& face = buttonFaceOn(btn, Kit::Secondary);
    Object& icon = child(face, "Icon");
    placed(icon, {0.5f, 1}, {0.5f, 1}, {0, -10}, {kBtnSize.x, 84});
    label(icon, 72, kText, engine::TextAlignH::Center).setText(spriteTag(sprId));
    Object& caption = child(face, "Caption");
    placed(caption, {0.5f, 0}, {0.5f, 0}, {0, 8}, {kBtnSize.x - 8, 46});
    engine::Label& captionText = label(caption, 24, kText, engine::TextAlignH::Center, true);
    captionText.wrap = false;
    captionText.minFontSize = 16;
    view.uITextInfos.push_back({captionId, &captionText, {}});
    return btn.addComponent<engine::Button>();
}

// A sub button carries a badge in its top-right corner, hidden until something has news.
void addBadge(engine::Button& btn) {
    Object& badge = badgeOn(btn.object());
    badge.addComponent<BadgeImpl>();
    btn.object().addComponent<SubMenuBtnCtrl>().badge = &badge;
}

std::shared_ptr<engine::AnimationClip> groupClip(const std::string& name, float seconds,
                                                 float fromAlpha, float toAlpha, float fromScale,
                                                 float toScale) {
    auto clip = std::make_shared<engine::AnimationClip>(name, seconds);
    clip->track("", AnimatedProperty::GroupAlpha,
                {{0, engine::key1(fromAlpha)}, {seconds, engine::key1(toAlpha)}});
    clip->track("", AnimatedProperty::LocalScale,
                {{0, engine::key3({fromScale, fromScale, 1})},
                 {seconds, engine::key3({toScale, toScale, 1})}});
    return clip;
}

// A group of buttons that fades and grows in on "<prefix>Open" and out on "<prefix>Close".
// Its touch settings are the panel's to set; the look is the animator's.
struct Group {
    Object* object;
    engine::UiGroup* cg;
    engine::Animator* anim;
};

Group buttonGroup(Object& parent, const char* name, const std::string& prefix, bool shown) {
    Object& o = child(parent, name);
    auto& rect = stretched(o);
    rect.setPivot({1, 0});  // grows out of the menu button's side
    auto& cg = o.addComponent<engine::UiGroup>();
    cg.interactable = cg.blocksRaycasts = shown;
    cg.alpha = shown ? 1 : 0;
    auto& anim = o.addComponent<engine::Animator>();
    anim.addState({prefix + "Shown", groupClip(prefix + "Shown", 0.01f, 1, 1, 1, 1), 1, ""});
    anim.addState(
        {prefix + "Hidden", groupClip(prefix + "Hidden", 0.01f, 0, 0, 0.6f, 0.6f), 1, ""});
    anim.addState({prefix + "Open", groupClip(prefix + "Open", kGroupOpenSec, 0, 1, 0.6f, 1), 1,
                   prefix + "Shown"});
    anim.addState({prefix + "Close", groupClip(prefix + "Close", kGroupOpenSec, 1, 0, 1, 0.6f), 1,
                   prefix + "Hidden"});
    anim.addTransition("", prefix + "Open", prefix + "Open");
    anim.addTransition("", prefix + "Close", prefix + "Close");
    anim.defaultState = prefix + (shown ? "Shown" : "Hidden");
    return {&o, &cg, &anim};
}

// Three bars on the menu button's face.
void menuBars(Object& face) {
    for (int i = 0; i < 3; ++i) {
        Object& bar = child(face, "Bar");
        placed(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 36.0f - 36.0f * static_cast<float>(i)},
               {104, 16});
        fill(bar, kText, false);
    }
}

void buildMainMenuPnl(Object& layer, ViewMgr& view) {
    Object& pnl = child(layer, "MainMenuPnl");
    auto& thisRT = placed(pnl, {1, 0}, {1, 0}, {0, 0}, kMainRowSize);
    auto& ctrl = pnl.addComponent<MainMenuPnlCtrl>();
    ctrl.thisRT = &thisRT;
    ctrl.hidePosX = kHideRight;

    // The groups' buttons from the menu button leftwards, their bottoms level with it.
    const Vec2 corner{1, 0};
    auto groupBtnPos = [](int i) {
        return Vec2{-(kMargin + kMenuBtnSize.x + 15 + kBtnStep * static_cast<float>(i)), kMargin};
    };

    Group main = buttonGroup(pnl, "mainMenu", "Main", true);
    ctrl.mainMenu = main.object;
    ctrl.mainMenuCG = main.cg;
    ctrl.MainMenuAnim = main.anim;
    ctrl.shopBtn = &iconButton(*main.object, "shopBtn", corner, groupBtnPos(0), kMoneySprId,
                               "ui_menu_shop", view);
    ctrl.layoutBtn = &iconButton(*main.object, "layoutBtn", corner, groupBtnPos(1), kExhibitSprId,
                                 "ui_menu_layout", view);

    Group sub = buttonGroup(pnl, "subMenu", "Sub", false);
    ctrl.subMenu = sub.object;
    ctrl.subMenuCG = sub.cg;
    ctrl.SubMenuAnim = sub.anim;
    struct SubBtn {
        const char* name;
        int sprId;
        const char* captionId;
        engine::Ref<engine::Button>* field;
    };
    const SubBtn subBtns[] = {
        {"starBtn", kZodiacSprId, "ui_menu_zodiac", &ctrl.starBtn},
        {"plntBtn", kPlanetSprId, "ui_menu_plnt", &ctrl.plntBtn},
        {"homeBtn", kMuseumSprId, "ui_menu_museum", &ctrl.homeBtn},
        {"exhibitBtn", kExhibitSprId, "ui_menu_exhibit", &ctrl.exhibitBtn},
    };
    int i = 0;
    for (const SubBtn& b : subBtns) {
        engine::Button& btn =
            iconButton(*sub.object, b.name, corner, groupBtnPos(i++), b.sprId, b.captionId, view);
        addBadge(btn);
        *b.field = &btn;
    }

    // Last, so it draws over the groups that grow out of its side.
    Object& menu = child(pnl, "menuBtn");
    placed(menu, corner, corner, {-kMargin, kMargin}, kMenuBtnSize);
    menuBars(buttonFaceOn(menu, Kit::Primary));
    Object& menuBadge = badgeOn(menu, 60);
    auto& guidance = pnl.addComponent<GuidanceBadges>();
    guidance.menuBadge = &menuBadge.addComponent<BadgeImpl>();
    guidance.plntBtn = ctrl.plntBtn->object().getComponent<SubMenuBtnCtrl>();
    guidance.starBtn = ctrl.starBtn->object().getComponent<SubMenuBtnCtrl>();
    ctrl.menuBtn = &menu.addComponent<MainMenuBtnCtrl>();
    view.mainMenuPnl = &ctrl;
}

void buildCommonMenuPnl(Object& layer, ViewMgr& view) {
    Object& pnl = child(layer, "CommonMenuPnl");
    auto& thisRT = placed(pnl, {0, 0}, {0, 0}, {0, 0}, kCommonRowSize);
    auto& ctrl = pnl.addComponent<CommonMenuPnlCtrl>();
    ctrl.thisRT = &thisRT;
    ctrl.hidePosX = kHideLeft;
    auto pos = [](int i) { return Vec2{kMargin + kBtnStep * static_cast<float>(i), kCommonRowY}; };
    ctrl.setupBtn = &iconButton(pnl, "setupBtn", {0, 0}, pos(0), kGearSprId, "ui_menu_setup", view);
    ctrl.questBtn =
        &iconButton(pnl, "questBtn", {0, 0}, pos(1), kCheckSprId, "ui_menu_quest", view);
    ctrl.collectionBtn =
        &iconButton(pnl, "collectionBtn", {0, 0}, pos(2), kStarSprId, "ui_menu_collection", view);
    view.commonMenuPnl = &ctrl;
}

}  // namespace

void buildMainMenu(Object& topUiLayer, ViewMgr& view) {
    buildCommonMenuPnl(topUiLayer, view);
    buildMainMenuPnl(topUiLayer, view);
}

}  // namespace lumenhall

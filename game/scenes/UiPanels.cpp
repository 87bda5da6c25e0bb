#include "game/scenes/UiPanels.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"
#include "game/scenes/CurrencyBarBuilder.h"
#include "game/scenes/UiLook.h"
#include "game/ui/BtnAnim.h"
#include "game/ui/DialogPnlCtrl.h"
#include "game/ui/FadePnlCtrl.h"
#include "game/ui/MissionPnlCtrl.h"
#include "game/ui/MsgPnlCtrl.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

using namespace uilook;  // the palette, the kit and the ways of placing and filling

using engine::Color;
using engine::Object;
using engine::Vec2;

constexpr int kSortingOrder = 1;  // over the popups' root (0)

constexpr float kBodySize = 42;  // reading text, canvas units

// The sprite ids of the generated icons (the order of the sprite manager's list).
constexpr int kStarSprId = 9;

// ---- the goal ----

void buildMissionPnl(Object& root, ViewMgr& view) {
    constexpr Vec2 kSize{1000, 124};
    Object& pnl = child(root, "MissionPnl");
    placed(pnl, {0.5f, 1}, {0.5f, 1}, {0, -176 - kSafeTop}, kSize);
    Object& bg = child(pnl, "missionBgImg");
    auto& bgRect = placed(bg, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kSize);
    Object& plate = plateOn(bg);

    Object& star = child(plate, "Star");
    placed(star, {0, 0.5f}, {0, 0.5f}, {22, 0}, {64, 64});
    label(star, 56, kGold, engine::TextAlignH::Center).setText(spriteTag(kStarSprId));
    Object& caption = child(plate, "Caption");
    placed(caption, {0, 0.5f}, {0, 0.5f}, {94, 0}, {170, 80});
    engine::Label& captionText = label(caption, 34, kGold, engine::TextAlignH::Left, true);
    captionText.wrap = false;
    Object& text = child(plate, "missionText");
    placed(text, {0, 0.5f}, {0, 0.5f}, {268, 0}, {kSize.x - 268 - 28, kSize.y - 16});

    auto& ctrl = pnl.addComponent<MissionPnlCtrl>();
    ctrl.missionText = &label(text, 38, kText, engine::TextAlignH::Left);
    ctrl.missionBgImg = &bgRect;
    ctrl.hidePosY = 360;  // above the top of the screen, behind the currency labels on the way
    bgRect.setAnchoredPosition({0, ctrl.hidePosY});
    pnl.setActive(false);
    view.missionPnl = &ctrl;
    view.uITextInfos.push_back({"ui_mission", &captionText, {}});
}

// ---- the dialog ----

void buildDialogPnl(Object& root, ViewMgr& view) {
    // Room for seven lines of reading text between the title and OK: the longest
    // message (the welcome back with its amounts and the one-hour note) takes five in
    // Korean; shorter ones sit in the middle.
    constexpr Vec2 kSize{1000, 820};
    Object& pnl = child(root, "DialogPnl");
    stretched(pnl);
    // The dimmed screen takes every touch: nothing beneath answers until OK.
    Object& dim = child(pnl, "Dim");
    stretched(dim);
    fill(dim, kDim, true);

    Object& frame = child(pnl, "Frame");
    placed(frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, kSize);
    Object& plate = plateOn(frame);
    // The title: a star medallion over the top edge and the caption beside it.
    Object& medal = child(frame, "Medal");
    placed(medal, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {180, 180});
    kitImage(medal, Kit::Glow, false).color = kGold.withAlpha(0.55f);
    Object& icon = child(medal, "Icon");
    stretched(icon, 40);
    label(icon, 92, kText, engine::TextAlignH::Center).setText(spriteTag(kStarSprId));
    Object& title = child(plate, "dialogTitle");
    placed(title, {0.5f, 1}, {0.5f, 1}, {0, -96}, {kSize.x - 96, 72});
    engine::Label& titleText = label(title, 50, kGold, engine::TextAlignH::Center, true);
    titleText.wrap = false;
    Object& rule = child(plate, "Rule");
    placed(rule, {0.5f, 1}, {0.5f, 0.5f}, {0, -178}, {kSize.x - 200, 3});
    fill(rule, kRim, false);

    Object& text = child(plate, "dialogText");
    auto& textRect = text.addComponent<engine::RectTransform>();
    textRect.stretch(48, 204, 48, 200);  // under the title, above the OK button
    engine::Label& dialogText = label(text, kBodySize, kText, engine::TextAlignH::Center);
    dialogText.lineSpacing = 20;

    Object& ok = child(plate, "okBtn");
    placed(ok, {0.5f, 0}, {0.5f, 0}, {0, 56}, {400, 124});
    Object& face = buttonFaceOn(ok, Kit::Primary);
    Object& caption = child(face, "Caption");
    stretched(caption);
    engine::Label& okText = label(caption, 48, kText, engine::TextAlignH::Center, true);
    auto& okBtn = ok.addComponent<engine::Button>();

    auto& ctrl = pnl.addComponent<DialogPnlCtrl>();
    ctrl.dialogText = &dialogText;
    ctrl.okBtn = &okBtn;
    pnl.setActive(false);
    view.dialogPnl = &ctrl;
    view.uITextInfos.push_back({"ui_ok", &okText, {}});
    view.uITextInfos.push_back({"ui_dialog_title", &titleText, {}});
}

// ---- the passing message ----

void buildMsgPnl(Object& root, ViewMgr& view) {
    constexpr Vec2 kSize{940, 160};
    Object& pnl = child(root, "MsgPnl");
    placed(pnl, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 480}, kSize);  // between the goal and a dialog
    auto& group = pnl.addComponent<engine::UiGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    Object& bg = child(pnl, "bgImg");
    placed(bg, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kSize);
    plateOn(bg);
    Object& text = child(bg, "msgText");
    text.addComponent<engine::RectTransform>().stretch(40, 14, 40, 14);
    label(text, 42, kText, engine::TextAlignH::Center);

    auto& ctrl = pnl.addComponent<MsgPnlCtrl>();
    ctrl.bindWidgets();
    pnl.setActive(false);
    view.msgPnl = &ctrl;
}

// ---- the fade ----

void buildFadePnl(Object& root, ViewMgr& view) {
    Object& pnl = child(root, "FadePnl");
    stretched(pnl);
    fill(pnl, kCover, true);
    auto& group = pnl.addComponent<engine::UiGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    auto& ctrl = pnl.addComponent<FadePnlCtrl>();
    ctrl.thisCG = &group;
    pnl.setActive(false);
    view.fadePnl = &ctrl;
}

}  // namespace

UiPanels buildUiPanels(engine::Scene& scene, ViewMgr& view) {
    Object& root = scene.createObject("UiRoot");
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    buildMissionPnl(root, view);
    buildCurrencyBar(root, view);
    Object& menus = child(root, "Menus");
    stretched(menus);
    Object& topUi = child(root, "TopUi");
    stretched(topUi);
    buildDialogPnl(root, view);
    buildMsgPnl(root, view);
    buildFadePnl(root, view);
    return {&canvas, &menus, &topUi};
}

}  // namespace lumenhall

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
#include "game/ui/BtnAnim.h"
#include "game/ui/DialogPnlCtrl.h"
#include "game/ui/FadePnlCtrl.h"
#include "game/ui/MissionPnlCtrl.h"
#include "game/ui/MsgPnlCtrl.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

constexpr int kSortingOrder = 1;  // over the popups' root (0)

constexpr Color kPlate{0.035f, 0.045f, 0.13f, 0.84f};  // night blue, the sky showing through
constexpr Color kRim{0.55f, 0.66f, 1.0f, 0.38f};       // faint starlight edge
constexpr Color kText{0.93f, 0.95f, 1.0f, 1};
constexpr Color kGold{1.0f, 0.86f, 0.40f, 1};
constexpr Color kButtonFace{0.20f, 0.27f, 0.60f, 0.96f};
constexpr Color kButtonRim{1.0f, 0.86f, 0.40f, 0.75f};
constexpr Color kDim{0.0f, 0.0f, 0.03f, 0.55f};
constexpr Color kCover{0.005f, 0.008f, 0.03f, 1};
constexpr float kRimWidth = 3;

constexpr float kBodySize = 42;  // reading text, canvas units

// The sprite ids of the generated icons (the order of the sprite manager's list).
constexpr int kStarSprId = 9;

Object& child(Object& parent, const char* name) {
    return parent.scene().createObject(name, &parent);
}

// A rectangle of `size` whose `pivot` sits `pos` from the anchor point `anchor` of the parent.
engine::RectTransform& placed(Object& o, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    auto& rect = o.addComponent<engine::RectTransform>(size);
    rect.setAnchors(anchor, anchor);
    rect.setPivot(pivot);
    rect.setAnchoredPosition(pos);
    return rect;
}

engine::RectTransform& stretched(Object& o, float inset = 0) {
    auto& rect = o.addComponent<engine::RectTransform>();
    rect.stretch(inset, inset, inset, inset);
    return rect;
}

engine::Image& fill(Object& o, Color color, bool takesTouches) {
    auto& image = o.addComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = takesTouches;
    return image;
}

// A plate in `color` framed by a rim; its content goes on the returned inner object. The
// rim takes the touches, so nothing beneath the plate hears them.
Object& plateOn(Object& o, Color rim, Color color) {
    fill(o, rim, true);
    Object& inner = child(o, "Plate");
    stretched(inner, kRimWidth);
    fill(inner, color, false);
    return inner;
}

engine::Label& label(Object& o, float size, Color color, engine::TextAlignH alignH,
                     bool bold = false) {
    auto& text = o.addComponent<engine::Label>("", size);
    text.color = color;
    text.alignH = alignH;
    text.alignV = engine::TextAlignV::Middle;
    text.bold = bold;
    return text;
}

std::string spriteTag(int id) {
    return "<sprite=" + std::to_string(id) + ">";
}

// ---- the goal ----

void buildMissionPnl(Object& root, ViewMgr& view) {
    constexpr Vec2 kSize{1000, 124};
    Object& pnl = child(root, "MissionPnl");
    placed(pnl, {0.5f, 1}, {0.5f, 1}, {0, -176}, kSize);
    Object& bg = child(pnl, "missionBgImg");
    auto& bgRect = placed(bg, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kSize);
    Object& plate = plateOn(bg, kRim, kPlate);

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
    constexpr Vec2 kSize{960, 640};
    Object& pnl = child(root, "DialogPnl");
    stretched(pnl);
    // The dimmed screen takes every touch: nothing beneath answers until OK.
    Object& dim = child(pnl, "Dim");
    stretched(dim);
    fill(dim, kDim, true);

    Object& frame = child(pnl, "Frame");
    placed(frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, kSize);
    Object& plate = plateOn(frame, kRim, kPlate);
    Object& text = child(plate, "dialogText");
    auto& textRect = text.addComponent<engine::RectTransform>();
    textRect.stretch(48, 204, 48, 48);  // above the OK button
    engine::Label& dialogText = label(text, kBodySize, kText, engine::TextAlignH::Center);
    dialogText.lineSpacing = 20;

    Object& ok = child(plate, "okBtn");
    placed(ok, {0.5f, 0}, {0.5f, 0}, {0, 60}, {380, 116});
    Object& face = plateOn(ok, kButtonRim, kButtonFace);
    Object& caption = child(face, "Caption");
    stretched(caption);
    engine::Label& okText = label(caption, 46, kText, engine::TextAlignH::Center, true);
    auto& okBtn = ok.addComponent<engine::Button>();
    ok.addComponent<BtnAnim>();

    auto& ctrl = pnl.addComponent<DialogPnlCtrl>();
    ctrl.dialogText = &dialogText;
    ctrl.okBtn = &okBtn;
    pnl.setActive(false);
    view.dialogPnl = &ctrl;
    view.uITextInfos.push_back({"ui_ok", &okText, {}});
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
    fill(bg, kRim, true);
    Object& plate = child(bg, "Plate");
    stretched(plate, kRimWidth);
    fill(plate, kPlate, false);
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

#include "game/scenes/ExhibitMenuBuilder.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiGroup.h"
#include "game/scenes/UiLook.h"
#include "game/ui/BtnAnim.h"
#include "game/ui/BtnBase.h"
#include "game/ui/ExhibitMenuCell.h"
#include "game/ui/ExhibitMenuPnlCtrl.h"
#include "game/ui/ExhibitMenuScrollView.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;
using namespace uilook;

constexpr Color kCell{0.08f, 0.10f, 0.26f, 0.9f};
constexpr Color kDullFace{0.22f, 0.24f, 0.34f, 1};

constexpr Vec2 kFrameSize{1040, 940};
constexpr float kFrameBottom = 256;  // clear of the main menu row along the bottom edge
constexpr float kPad = 40;
constexpr Vec2 kCellSize{230, 280};
constexpr float kCellInterval = 260;

// Placed from the plate's top-left corner, x right, y down.
engine::RectTransform& fromTopLeft(Object& o, Vec2 pos, Vec2 size) {
    return placed(o, {0, 1}, {0, 1}, {pos.x, -pos.y}, size);
}

engine::Label& textAt(Object& parent, const char* name, Vec2 pos, Vec2 size, float fontSize,
                      Color color, engine::TextAlignH alignH, bool bold = false) {
    Object& o = child(parent, name);
    fromTopLeft(o, pos, size);
    engine::Label& text = label(o, fontSize, color, alignH, bold);
    text.wrap = false;
    return text;
}

// The cells' picture: a lit glass case on a dais, the exhibit inside a soft glow.
std::shared_ptr<engine::Sprite> caseSprite() {
    constexpr int kSize = 96;
    auto texture = std::make_shared<engine::Texture>("ExhibitCellCase", kSize, kSize);
    for (int row = 0; row < kSize; ++row) {
        const float y = 1 - static_cast<float>(row) / (kSize - 1);  // 0 at the bottom
        for (int x = 0; x < kSize; ++x) {
            const float fx = static_cast<float>(x) / (kSize - 1);
            Color c{0.03f, 0.05f + 0.05f * y, 0.16f + 0.12f * y, 1};
            const float dx = fx - 0.5f, dy = y - 0.52f;
            const float glow = std::exp(-(dx * dx + dy * dy) * 28);
            c = {c.r + 0.55f * glow, c.g + 0.5f * glow, c.b + 0.3f * glow, 1};
            const bool dais = y < 0.2f && y > 0.1f && std::abs(dx) < 0.38f;
            const bool glass = y >= 0.2f && y < 0.85f && std::abs(std::abs(dx) - 0.3f) < 0.015f;
            const bool lid = std::abs(y - 0.85f) < 0.015f && std::abs(dx) < 0.31f;
            if (dais) c = {0.45f, 0.5f, 0.7f, 1};
            if (glass || lid) c = {0.6f, 0.75f, 1, 1};
            texture->setPixel(x, row,
                              {std::fmin(c.r, 1.f), std::fmin(c.g, 1.f), std::fmin(c.b, 1.f), 1});
        }
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "ExhibitCellCase";
    sprite->texture = std::move(texture);
    return sprite;
}

// The cells' look along the list: small and faint towards the edges, full in the middle,
// gone (and untouchable) at the very ends.
std::shared_ptr<engine::AnimationClip> scrollClip() {
    using engine::AnimatedProperty;
    using engine::key1;
    using engine::key3;
    auto clip = std::make_shared<engine::AnimationClip>("scroll", 1, false);
    clip->track("Body", AnimatedProperty::LocalScale,
                {{0, key3(engine::Vec3::one() * 0.7f)},
                 {0.5f, key3(engine::Vec3::one())},
                 {1, key3(engine::Vec3::one() * 0.7f)}});
    clip->track(
        "", AnimatedProperty::GroupAlpha,
        {{0, key1(0)}, {0.2f, key1(0.55f)}, {0.5f, key1(1)}, {0.8f, key1(0.55f)}, {1, key1(0)}});
    clip->track("Body", AnimatedProperty::Active,
                {{0, key1(0)}, {0.03f, key1(1)}, {0.97f, key1(1)}, {1, key1(0)}});
    clip->tracks.back().step = true;
    return clip;
}

ExhibitMenuCell& buildCell(Object& content, int index, const std::shared_ptr<engine::Sprite>& pic,
                           const std::shared_ptr<engine::AnimationClip>& scroll) {
    const std::string name = "Cell" + std::to_string(index);
    Object& cellObj = content.scene().createObject(name, &content);
    placed(cellObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kCellSize);
    cellObj.addComponent<engine::UiGroup>();
    Object& body = child(cellObj, "Body");
    stretched(body);
    Object& inner = plateOn(body, kRim, kCell);
    Object& img = child(inner, "menuImg");
    placed(img, {0.5f, 1}, {0.5f, 1}, {0, -14}, {kCellSize.x - 40, kCellSize.x - 40});
    engine::Image& menuImg = fill(img, {1, 1, 1, 1}, false);
    menuImg.sprite = pic;
    Object& nameObj = child(inner, "nameText");
    placed(nameObj, {0.5f, 0}, {0.5f, 0}, {0, 8}, {kCellSize.x - 16, 60});
    engine::Label& nameText = label(nameObj, 32, kText, engine::TextAlignH::Center, true);
    nameText.wrap = false;

    auto& animator = cellObj.addComponent<engine::Animator>();
    animator.addState({"scroll", scroll, 0, ""});
    auto& cell = cellObj.addComponent<ExhibitMenuCell>();
    cell.animator = &animator;
    cell.nameText = &nameText;
    cell.menuImg = &menuImg;
    cell.button = &body.addComponent<BtnBase>();
    return cell;
}

void buildList(Object& plate, ExhibitMenuPnlCtrl& ctrl) {
    Object& listObj = child(plate, "scrollView");
    fromTopLeft(listObj, {0, 120}, {kFrameSize.x - 2 * kRimWidth, kCellSize.y + 20});
    fill(listObj, {0, 0, 0, 0}, true);  // takes the drags between the cells too
    Object& content = child(listObj, "Content");
    stretched(content);
    auto& list = listObj.addComponent<ExhibitMenuScrollView>();
    list.content = &content;
    list.cellInterval = kCellInterval;
    list.visibleItems = kFrameSize.x / kCellInterval;
    auto pic = caseSprite();
    auto scroll = scrollClip();
    int made = 0;
    list.makeCell = [pic, scroll, made](Object& parent) mutable -> ExhibitMenuCell& {
        return buildCell(parent, made++, pic, scroll);
    };
    ctrl.scrollView = &list;
}

void buildDetails(Object& plate, ExhibitMenuPnlCtrl& ctrl, ViewMgr& view) {
    constexpr float kTop = 440;
    const float width = kFrameSize.x - 2 * kPad;
    ctrl.exhibitNameText = &textAt(plate, "exhibitNameText", {kPad, kTop}, {width, 80}, 58, kText,
                                   engine::TextAlignH::Center, true);
    ctrl.exhibitDesText = &textAt(plate, "exhibitDesText", {kPad, kTop + 86}, {width, 50}, 34,
                                  kSoftText, engine::TextAlignH::Center);
    engine::Label& unlock = textAt(plate, "unlockExhibitLabel", {kPad, kTop + 146}, {width, 46}, 32,
                                   kSoftText, engine::TextAlignH::Center);
    ctrl.unlockExhibitLabel = &unlock;
    view.uITextInfos.push_back({"ui_exhibit_unlock", &unlock, {}});
    ctrl.exhibitCostText = &textAt(plate, "exhibitCostText", {kPad, kTop + 190}, {width, 70}, 50,
                                   kGold, engine::TextAlignH::Center, true);
    ctrl.researchLvText = &textAt(plate, "researchLvText", {kPad, kTop + 262}, {width / 2, 44}, 30,
                                  kSoftText, engine::TextAlignH::Left);
    ctrl.unravelLvText = &textAt(plate, "unravelLvText", {kPad + width / 2, kTop + 262},
                                 {width / 2, 44}, 30, kSoftText, engine::TextAlignH::Right);
}

BtnBase& buttonAt(Object& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size,
                  Color face) {
    Object& btnObj = child(parent, name);
    placed(btnObj, anchor, pivot, pos, size);
    fill(btnObj, kGold, true);
    Object& faceObj = child(btnObj, "Face");
    stretched(faceObj, kRimWidth);
    fill(faceObj, face, false);
    btnObj.addComponent<BtnAnim>();
    return btnObj.addComponent<BtnBase>();
}

void buildButtons(Object& plate, ExhibitMenuPnlCtrl& ctrl, ViewMgr& view) {
    engine::Label& area = textAt(plate, "areaLabel", {kPad, 26}, {600, 80}, 54, kGold,
                                 engine::TextAlignH::Left, true);
    ctrl.areaLabel = &area;
    view.uITextInfos.push_back({"ui_exhibit_area", &area, {}});

    BtnBase& other =
        buttonAt(plate, "switchScrollBtn", {1, 1}, {1, 1}, {-kPad, -26}, {300, 80}, kDullFace);
    Object& otherCaption = child(other.object(), "switchText");
    stretched(otherCaption);
    ctrl.switchText = &label(otherCaption, 34, kText, engine::TextAlignH::Center);
    ctrl.switchText->wrap = false;
    ctrl.switchScrollBtn = &other;

    BtnBase& put =
        buttonAt(plate, "putExhibitBtn", {0.5f, 0}, {0.5f, 0}, {0, 40}, {600, 130}, kButtonFace);
    Object& caption = child(put.object(), "Caption");
    stretched(caption);
    engine::Label& putLabel = label(caption, 50, kText, engine::TextAlignH::Center, true);
    putLabel.wrap = false;
    view.uITextInfos.push_back({"ui_exhibit_put", &putLabel, {}});
    ctrl.putExhibitBtn = &put;
}

}  // namespace

ExhibitMenuPnlCtrl& buildExhibitMenu(Object& menuLayer, ViewMgr& view) {
    // The panel spans the screen but shows and blocks only its plate.
    Object& pnl = child(menuLayer, "ExhibitMenuPnl");
    stretched(pnl);
    auto& ctrl = pnl.addComponent<ExhibitMenuPnlCtrl>();

    Object& frame = child(pnl, "Frame");
    placed(frame, {0.5f, 0}, {0.5f, 0}, {0, kFrameBottom}, kFrameSize);
    Object& plate = plateOn(frame, kRim, kPlate);
    buildList(plate, ctrl);
    buildDetails(plate, ctrl, view);
    buildButtons(plate, ctrl, view);

    pnl.setActive(false);
    view.exhibitMenuPnl = &ctrl;
    return ctrl;
}

}  // namespace lumenhall

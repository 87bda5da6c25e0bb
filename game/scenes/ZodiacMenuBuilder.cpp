#include "game/scenes/ZodiacMenuBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiGroup.h"
#include "game/scenes/UiLook.h"
#include "game/ui/BtnAnim.h"
#include "game/ui/BtnBase.h"
#include "game/ui/ViewMgr.h"
#include "game/ui/ZodiacMenuCell.h"
#include "game/ui/ZodiacMenuPnlCtrl.h"
#include "game/ui/ZodiacMenuScrollView.h"

namespace lumenhall {
namespace {

using namespace uilook;  // the palette and the ways of placing and filling

using engine::Color;
using engine::Object;
using engine::Vec2;

// The interface's night-sky look (as the other panels of the UI scene).
constexpr Color kCell{0.08f, 0.10f, 0.26f, 0.9f};
constexpr Color kDullFace{0.22f, 0.24f, 0.34f, 1};
constexpr Color kLitFace{0.30f, 0.42f, 0.95f, 1};

constexpr Vec2 kFrameSize{1040, 940};
constexpr float kFrameBottom = 256;  // clear of the main menu row along the bottom edge
constexpr float kPad = 40;
constexpr Vec2 kCellSize{250, 300};
constexpr float kCellInterval = 290;

// Placed from the plate's top-left corner, x right, y down.
engine::RectTransform& fromTopLeft(Object& o, Vec2 pos, Vec2 size) {
    return placed(o, {0, 1}, {0, 1}, {pos.x, -pos.y}, size);
}

engine::Label& label(Object& o, float size, Color color, engine::TextAlignH alignH,
                     bool bold = false) {
    auto& text = o.addComponent<engine::Label>("", size);
    text.color = color;
    text.alignH = alignH;
    text.alignV = engine::TextAlignV::Middle;
    text.bold = bold;
    text.wrap = false;
    return text;
}

engine::Label& textAt(Object& parent, const char* name, Vec2 pos, Vec2 size, float fontSize,
                      Color color, engine::TextAlignH alignH, bool bold = false) {
    Object& o = child(parent, name);
    fromTopLeft(o, pos, size);
    return label(o, fontSize, color, alignH, bold);
}

// A small star chart of a constellation for its cell: points on a deep blue ground,
// with faint lines between them. `stars` are 0..1 across the picture, y up.
std::shared_ptr<engine::Sprite> chartSprite(const char* name, std::vector<Vec2> stars,
                                            std::vector<std::pair<int, int>> lines) {
    constexpr int kSize = 96;
    auto texture = std::make_shared<engine::Texture>(name, kSize, kSize);
    auto blend = [&](int x, int y, Color c, float a) {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
        const int row = kSize - 1 - y;  // rows from the top of the picture
        const Color base = texture->pixel(x, row);
        texture->setPixel(x, row,
                          {base.r + (c.r - base.r) * a, base.g + (c.g - base.g) * a,
                           base.b + (c.b - base.b) * a, 1});
    };
    for (int y = 0; y < kSize; ++y) {
        const float t = static_cast<float>(y) / kSize;
        for (int x = 0; x < kSize; ++x) {
            texture->setPixel(x, kSize - 1 - y, {0.03f, 0.05f + 0.05f * t, 0.16f + 0.12f * t, 1});
        }
    }
    auto at = [&](Vec2 p) { return Vec2{10 + p.x * (kSize - 20), 10 + p.y * (kSize - 20)}; };
    for (const auto& [a, b] : lines) {
        const Vec2 from = at(stars[static_cast<std::size_t>(a)]);
        const Vec2 to = at(stars[static_cast<std::size_t>(b)]);
        const int steps = 64;
        for (int i = 0; i <= steps; ++i) {
            const float s = static_cast<float>(i) / steps;
            blend(static_cast<int>(from.x + (to.x - from.x) * s),
                  static_cast<int>(from.y + (to.y - from.y) * s), {0.5f, 0.7f, 1, 1}, 0.45f);
        }
    }
    for (const Vec2 star : stars) {
        const Vec2 c = at(star);
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                if (d > 3) continue;
                blend(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy, {1, 0.97f, 0.85f, 1},
                      1 - d / 3.5f);
            }
        }
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->texture = std::move(texture);
    return sprite;
}

// Pictures of the three constellations the cells know by name, in list order.
std::vector<std::shared_ptr<engine::Sprite>> cellSprites() {
    return {
        chartSprite("ZodiacCellCassiopeia",
                    {{0, 0.55f}, {0.3f, 0.2f}, {0.5f, 0.65f}, {0.72f, 0.45f}, {1, 0.85f}},
                    {{0, 1}, {1, 2}, {2, 3}, {3, 4}}),
        chartSprite("ZodiacCellCapricorn",
                    {{1, 0.95f},
                     {0.95f, 0.8f},
                     {0.7f, 0.15f},
                     {0.6f, 0},
                     {0.25f, 0.35f},
                     {0, 0.72f},
                     {0.1f, 0.68f},
                     {0.35f, 0.65f},
                     {0.6f, 0.63f}},
                    {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 1}}),
        chartSprite("ZodiacCellVirgo",
                    {{0.42f, 0},
                     {0.6f, 0.45f},
                     {0.72f, 0.5f},
                     {1, 0.6f},
                     {0.5f, 0.65f},
                     {0.45f, 1},
                     {0.3f, 0.5f},
                     {0.1f, 0.25f},
                     {0, 0.27f}},
                    {{3, 2}, {2, 1}, {1, 4}, {4, 5}, {1, 0}, {4, 6}, {6, 0}, {0, 7}, {7, 8}}),
    };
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

ZodiacMenuCell& buildCell(Object& content, int index,
                          const std::vector<std::shared_ptr<engine::Sprite>>& sprites,
                          const std::shared_ptr<engine::AnimationClip>& scroll) {
    const std::string name = "Cell" + std::to_string(index);
    Object& cellObj = content.scene().createObject(name, &content);
    placed(cellObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kCellSize);
    cellObj.addComponent<engine::UiGroup>();
    Object& body = child(cellObj, "Body");
    stretched(body);
    Object& inner = plateOn(body, kRim, kCell);
    Object& main = child(inner, "mainImg");
    placed(main, {0.5f, 1}, {0.5f, 1}, {0, -14}, {kCellSize.x - 40, kCellSize.x - 40});
    engine::Image& mainImg = fill(main, {1, 1, 1, 1}, false);
    mainImg.sprite = chartSprite("ZodiacCellStars", {{0.2f, 0.3f}, {0.5f, 0.7f}, {0.8f, 0.4f}},
                                 {{0, 1}, {1, 2}});
    Object& menu = child(inner, "menuImg");
    placed(menu, {0, 1}, {0, 1}, {10, -10}, {48, 48});
    engine::Image& menuImg = fill(menu, {1, 1, 1, 0.9f}, false);
    menuImg.sprite = mainImg.sprite;
    Object& nameObj = child(inner, "nameText");
    placed(nameObj, {0.5f, 0}, {0.5f, 0}, {0, 8}, {kCellSize.x - 16, 60});
    engine::Label& nameText = label(nameObj, 32, kText, engine::TextAlignH::Center, true);

    auto& animator = cellObj.addComponent<engine::Animator>();
    animator.addState({"scroll", scroll, 0, ""});
    auto& cell = cellObj.addComponent<ZodiacMenuCell>();
    cell.animator = &animator;
    cell.nameText = &nameText;
    cell.menuImg = &menuImg;
    cell.mainImg = &mainImg;
    cell.button = &body.addComponent<BtnBase>();
    cell.sprites = sprites;
    return cell;
}

void buildList(Object& plate, ZodiacMenuPnlCtrl& ctrl) {
    Object& listObj = child(plate, "scrollView");
    fromTopLeft(listObj, {0, 120}, {kFrameSize.x - 2 * kRimWidth, kCellSize.y + 20});
    fill(listObj, {0, 0, 0, 0}, true);  // takes the drags between the cells too
    Object& content = child(listObj, "Content");
    stretched(content);
    auto& list = listObj.addComponent<ZodiacMenuScrollView>();
    list.content = &content;
    list.cellInterval = kCellInterval;
    list.visibleItems = 2 * (kFrameSize.x / 2) / kCellInterval;
    auto sprites = cellSprites();
    auto scroll = scrollClip();
    int made = 0;
    list.makeCell = [sprites, scroll, made](Object& parent) mutable -> ZodiacMenuCell& {
        return buildCell(parent, made++, sprites, scroll);
    };
    ctrl.scrollView = &list;
}

void buildDetails(Object& plate, ZodiacMenuPnlCtrl& ctrl, ViewMgr& view) {
    constexpr float kTop = 450;
    const float width = kFrameSize.x - 2 * kPad;
    ctrl.zodiacNameText = &textAt(plate, "zodiacNameText", {kPad, kTop}, {width, 80}, 58, kText,
                                  engine::TextAlignH::Center, true);
    ctrl.zodiacCondText = &textAt(plate, "zodiacCondText", {kPad, kTop + 150}, {width, 70}, 44,
                                  kGold, engine::TextAlignH::Center, true);
    // The caption goes with the condition: shown only while the constellation is locked.
    engine::Label& unlock = textAt(ctrl.zodiacCondText->object(), "unlockZodiacLabel", {0, -54},
                                   {width, 50}, 34, kSoftText, engine::TextAlignH::Center);
    ctrl.unlockZodiacLabel = &unlock;
    view.uITextInfos.push_back({"ui_zodiac_unlock", &unlock, {}});
    ctrl.zodiacDesText = &textAt(plate, "zodiacDesText", {kPad, kTop + 96}, {width, 50}, 34,
                                 kSoftText, engine::TextAlignH::Center);
    ctrl.zodiacCostText = &textAt(plate, "zodiacCostText", {kPad, kTop + 150}, {width, 70}, 50,
                                  kGold, engine::TextAlignH::Center, true);
    ctrl.researchLvText = &textAt(plate, "researchLvText", {kPad, kTop + 240}, {width / 2, 44}, 30,
                                  kSoftText, engine::TextAlignH::Left);
    ctrl.unravelLvText = &textAt(plate, "unravelLvText", {kPad + width / 2, kTop + 240},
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

void buildButtons(Object& plate, ZodiacMenuPnlCtrl& ctrl, ViewMgr& view) {
    engine::Label& area = textAt(plate, "areaLabel", {kPad, 26}, {600, 80}, 54, kGold,
                                 engine::TextAlignH::Left, true);
    ctrl.areaLabel = &area;
    view.uITextInfos.push_back({"ui_zodiac_area", &area, {}});

    BtnBase& other =
        buttonAt(plate, "switchScrollBtn", {1, 1}, {1, 1}, {-kPad, -26}, {260, 80}, kDullFace);
    Object& otherCaption = child(other.object(), "switchText");
    stretched(otherCaption);
    ctrl.switchText = &label(otherCaption, 36, kText, engine::TextAlignH::Center);
    ctrl.switchScrollBtn = &other;

    constexpr Vec2 kSize{600, 150};
    BtnBase& project =
        buttonAt(plate, "projectZodiacBtn", {0.5f, 0}, {0.5f, 0}, {0, 40}, kSize, kDullFace);
    Object& lit = child(project.object(), "projectBtnEnableImage");
    stretched(lit, kRimWidth);
    ctrl.projectBtnEnableImage = &fill(lit, kLitFace, false);
    lit.setActive(false);
    Object& caption = child(project.object(), "Caption");
    stretched(caption);
    engine::Label& projectLabel = label(caption, 50, kText, engine::TextAlignH::Center, true);
    view.uITextInfos.push_back({"ui_zodiac_project", &projectLabel, {}});
    ctrl.projectZodiacBtn = &project;
}

}  // namespace

ZodiacMenuPnlCtrl& buildZodiacMenu(Object& menuLayer, ViewMgr& view) {
    // The panel spans the screen but shows and blocks only its plate: the sky above
    // stays in view and pinch zoom still reaches the camera.
    Object& pnl = child(menuLayer, "ZodiacMenuPnl");
    stretched(pnl);
    auto& ctrl = pnl.addComponent<ZodiacMenuPnlCtrl>();

    Object& frame = child(pnl, "Frame");
    placed(frame, {0.5f, 0}, {0.5f, 0}, {0, kFrameBottom}, kFrameSize);
    Object& plate = plateOn(frame, kRim, kPlate);
    buildList(plate, ctrl);
    buildDetails(plate, ctrl, view);
    buildButtons(plate, ctrl, view);

    pnl.setActive(false);
    view.zodiacMenuPnl = &ctrl;
    return ctrl;
}

}  // namespace lumenhall

#include "game/scenes/PlntMenuBuilder.h"

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "game/scenes/UiLook.h"
#include "game/ui/BtnAnim.h"
#include "game/ui/PlntMenuPnlCtrl.h"
#include "game/ui/UpgradeBtnCtrl.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

using namespace uilook;  // the palette and the ways of placing and filling

using engine::Color;
using engine::Object;
using engine::Vec2;

// The interface's night-sky look (as the other panels of the UI scene).
constexpr Color kNextGreen{0.62f, 1.0f, 0.70f, 1};
constexpr Color kBarBack{0.01f, 0.015f, 0.05f, 0.9f};
constexpr Color kRow{0.10f, 0.13f, 0.30f, 0.55f};

constexpr Vec2 kFrameSize{1040, 760};
constexpr float kFrameBottom = 40;  // above the bottom edge of the reference canvas
constexpr float kPad = 40;          // inner margin of the plate
constexpr float kNowX = 640;        // centre of the "now" column, from the plate's left
constexpr float kNextX = 870;       // centre of the "next" column
constexpr float kColumnWidth = 220;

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

// A button face: a vertical gradient from `top` to `bottom` with a thin light line
// under its upper edge, as a sprite the face image swaps.
std::shared_ptr<engine::Sprite> faceSprite(const char* name, Color top, Color bottom) {
    constexpr int kW = 4, kH = 64;
    auto texture = std::make_shared<engine::Texture>(name, kW, kH);
    for (int y = 0; y < kH; ++y) {
        const float t = static_cast<float>(y) / (kH - 1);
        Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                top.b + (bottom.b - top.b) * t, 1};
        if (y == 3 || y == 4) c = Color{c.r * 0.6f + 0.4f, c.g * 0.6f + 0.4f, c.b * 0.6f + 0.4f, 1};
        for (int x = 0; x < kW; ++x) texture->setPixel(x, y, c);
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->texture = std::move(texture);
    return sprite;
}

std::string spriteTag(int id) {
    return "<sprite=" + std::to_string(id) + ">";
}

// ---- the parts ----

void buildLevelRow(Object& plate, PlntMenuPnlCtrl& ctrl, ViewMgr& view) {
    engine::Label& area = textAt(plate, "areaLabel", {kPad, 26}, {560, 84}, 54, kGold,
                                 engine::TextAlignH::Left, true);
    engine::Label& lvCaption = textAt(plate, "LvCaption", {kFrameSize.x - kPad - 420, 34},
                                      {200, 76}, 40, kSoftText, engine::TextAlignH::Right);
    ctrl.plntLvText = &textAt(plate, "plntLvText", {kFrameSize.x - kPad - 210, 20}, {210, 96}, 76,
                              kText, engine::TextAlignH::Left, true);
    ctrl.areaLabel = &area;
    view.uITextInfos.push_back({"ui_plnt_area", &area, {}});
    view.uITextInfos.push_back({"ui_level", &lvCaption, {}});
}

// The bar from the last special level to the next; the player reads it, never drags it.
void buildLevelBar(Object& plate, PlntMenuPnlCtrl& ctrl) {
    Object& bar = child(plate, "plntLvBar");
    fromTopLeft(bar, {kPad, 132}, {kFrameSize.x - 2 * kPad - 2 * kRimWidth, 30});
    fill(bar, kRim, false);
    Object& back = child(bar, "Back");
    stretched(back, 2);
    fill(back, kBarBack, false);
    Object& area = child(bar, "FillArea");
    stretched(area, 5);
    Object& filled = child(area, "Fill");
    auto& fillRect = stretched(filled);
    fill(filled, kGold, false);
    auto& slider = bar.addComponent<engine::Slider>();
    slider.interactable = false;
    slider.setWholeNumbers(true);
    slider.fillRect = &fillRect;
    ctrl.plntLvBar = &slider;
}

struct EffectRow {
    const char* name;
    int sprId;
    const char* captionId;
    Color nowColor;
    float top;
};

void buildEffectRow(Object& plate, const EffectRow& row, engine::Ref<engine::Label>& now,
                    engine::Ref<engine::Label>& next, ViewMgr& view) {
    constexpr float kHeight = 96;
    Object& band = child(plate, row.name);
    fromTopLeft(band, {kPad - 12, row.top}, {kFrameSize.x - 2 * kPad + 18, kHeight});
    fill(band, kRow, false);
    textAt(plate, "Icon", {kPad, row.top}, {72, kHeight}, 62, kText, engine::TextAlignH::Center)
        .setText(spriteTag(row.sprId));
    engine::Label& caption = textAt(plate, "Caption", {kPad + 84, row.top},
                                    {kNowX - kColumnWidth / 2 - kPad - 90, kHeight}, 36, kSoftText,
                                    engine::TextAlignH::Left);
    caption.wrap = true;
    now = &textAt(plate, "Now", {kNowX - kColumnWidth / 2, row.top}, {kColumnWidth, kHeight}, 50,
                  row.nowColor, engine::TextAlignH::Center, true);
    textAt(plate, "Arrow", {(kNowX + kNextX) / 2 - 20, row.top}, {40, kHeight}, 44, kSoftText,
           engine::TextAlignH::Center)
        .setText(">");
    next = &textAt(plate, "Next", {kNextX - kColumnWidth / 2, row.top}, {kColumnWidth, kHeight}, 50,
                   kNextGreen, engine::TextAlignH::Center, true);
    view.uITextInfos.push_back({row.captionId, &caption, {}});
}

void buildEffects(Object& plate, PlntMenuPnlCtrl& ctrl, ViewMgr& view) {
    engine::Label& boost = textAt(plate, "boostLabel", {kPad, 190}, {460, 64}, 42, kGold,
                                  engine::TextAlignH::Left, true);
    engine::Label& nowHead = textAt(plate, "NowHead", {kNowX - kColumnWidth / 2, 190},
                                    {kColumnWidth, 64}, 34, kSoftText, engine::TextAlignH::Center);
    engine::Label& nextHead = textAt(plate, "NextHead", {kNextX - kColumnWidth / 2, 190},
                                     {kColumnWidth, 64}, 34, kSoftText, engine::TextAlignH::Center);
    ctrl.boostLabel = &boost;
    view.uITextInfos.push_back({"ui_plnt_boost", &boost, {}});
    view.uITextInfos.push_back({"ui_now", &nowHead, {}});
    view.uITextInfos.push_back({"ui_next", &nextHead, {}});

    Object& money = child(plate, "MoneyRow");
    stretched(money);
    buildEffectRow(money, {"Band", 0, "ui_money_per_visitor", kGold, 262}, ctrl.moneyBoostText,
                   ctrl.moneyNextText, view);
    Object& shard = child(plate, "ShardRow");
    stretched(shard);
    buildEffectRow(shard, {"Band", 1, "ui_shard_per_meteor", kShardBlue, 372}, ctrl.shardBoostText,
                   ctrl.shardNextText, view);
}

void buildUpgradeBtn(Object& plate, PlntMenuPnlCtrl& ctrl, ViewMgr& view) {
    constexpr Vec2 kSize{620, 196};
    Object& btnObj = child(plate, "upgradeBtn");
    placed(btnObj, {0.5f, 0}, {0.5f, 0}, {0, 44}, kSize);
    fill(btnObj, kButtonRim, true);
    Object& face = child(btnObj, "Face");
    stretched(face, kRimWidth);
    engine::Image& faceImg = fill(face, Color::white(), false);

    Object& caption = child(face, "upgradeLabel");
    placed(caption, {0.5f, 1}, {0.5f, 1}, {0, -14}, {kSize.x - 40, 76});
    engine::Label& upgradeLabel = label(caption, 48, kText, engine::TextAlignH::Center, true);
    Object& cost = child(face, "costText");
    placed(cost, {0.5f, 0}, {0.5f, 0}, {0, 16}, {kSize.x - 40, 84});
    engine::Label& costText = label(cost, 54, kGold, engine::TextAlignH::Center, true);

    auto& btn = btnObj.addComponent<UpgradeBtnCtrl>();
    btnObj.addComponent<BtnAnim>();
    btn.upgradeLabel = &upgradeLabel;
    btn.costText = &costText;
    btn.upgradeBtn = &faceImg;
    btn.enableSpr =
        faceSprite("PlntUpgradeEnable", {0.33f, 0.45f, 0.95f, 1}, {0.14f, 0.20f, 0.55f, 1});
    btn.disableSpr =
        faceSprite("PlntUpgradeDisable", {0.30f, 0.31f, 0.38f, 1}, {0.15f, 0.16f, 0.21f, 1});
    faceImg.sprite = btn.enableSpr;
    ctrl.upgradeBtn = &btn;
    view.uITextInfos.push_back({"ui_upgrade", &upgradeLabel, {}});
}

}  // namespace

PlntMenuPnlCtrl& buildPlntMenu(Object& menuLayer, ViewMgr& view) {
    // The panel spans the screen but shows and blocks only its plate: the planet above
    // stays in view and pinch zoom still reaches the camera.
    Object& pnl = child(menuLayer, "PlntMenuPnl");
    stretched(pnl);
    auto& ctrl = pnl.addComponent<PlntMenuPnlCtrl>();

    Object& frame = child(pnl, "Frame");
    placed(frame, {0.5f, 0}, {0.5f, 0}, {0, kFrameBottom}, kFrameSize);
    Object& plate = plateOn(frame, kRim, kPlate);
    buildLevelRow(plate, ctrl, view);
    buildLevelBar(plate, ctrl);
    buildEffects(plate, ctrl, view);
    buildUpgradeBtn(plate, ctrl, view);

    pnl.setActive(false);
    view.plntMenuPnl = &ctrl;
    return ctrl;
}

}  // namespace lumenhall

/*
 * Builds the constellation menu: a plate with a row of picture cells, the details of the selected
 * constellation, and the button that projects it. The entry point hands a frame description and
 * three builder functions to the shared menu layout. Each builder adds its own objects to the
 * plate and stores pointers to them in the panel's controller, which is how the controller reaches
 * its widgets. Captions with a fixed text key are also registered with the view. The cell pictures
 * are painted pixel by pixel here, so the list needs no image files for them.
 */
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
#include "game/scenes/MenuLayout.h"
#include "game/scenes/UiLook.h"
#include "game/ui/BtnAnim.h"
#include "game/ui/BtnBase.h"
#include "game/ui/ViewMgr.h"
#include "game/ui/ZodiacMenuCell.h"
#include "game/ui/ZodiacMenuPnlCtrl.h"
#include "game/ui/ZodiacMenuScrollView.h"

namespace lumenhall {
namespace {

using namespace uilook;  // the palette, the kit and the ways of placing and filling

using engine::Color;
using engine::Object;
using engine::Vec2;

using menulayout::kPad;

constexpr Vec2 kFrameSize{1040, 940};
constexpr Vec2 kCellSize{250, 300};
constexpr float kCellInterval = 290;

// A small star chart of a constellation for its cell: points on a deep blue ground,
// with faint lines between them. `stars` are 0..1 across the picture, y up.
std::shared_ptr<engine::Sprite> chartSprite(const char* name, std::vector<Vec2> stars,
                                            std::vector<std::pair<int, int>> lines) {
    constexpr int kSize = 96;
    auto texture = std::make_shared<engine::Texture>(name, kSize, kSize);
    // Mixes a colour into what is already painted, with y counted upwards: y = 0 lands in row 95,
    // the bottom one. Points outside the picture are dropped, and the result stays fully opaque.
    auto blend = [&](int x, int y, Color c, float a) {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
        const int row = kSize - 1 - y;  // rows from the top of the picture
        const Color base = texture->pixel(x, row);
        texture->setPixel(x, row,
                          {base.r + (c.r - base.r) * a, base.g + (c.g - base.g) * a,
                           base.b + (c.b - base.b) * a, 1});
    };
    // The ground has to be painted first, because blend reads the pixel below it. It brightens
    // upwards: blue goes from 0.16 at the bottom to nearly 0.28 at the top.
    for (int y = 0; y < kSize; ++y) {
        const float t = static_cast<float>(y) / kSize;
        for (int x = 0; x < kSize; ++x) {
            texture->setPixel(x, kSize - 1 - y, {0.03f, 0.05f + 0.05f * t, 0.16f + 0.12f * t, 1});
        }
    }
    // Leaves a margin of 10 pixels: 0 maps to 10, 0.5 to 48 and 1 to 86, so a star of radius 3 on
    // the edge of the chart is still drawn whole.
    auto at = [&](Vec2 p) { return Vec2{10 + p.x * (kSize - 20), 10 + p.y * (kSize - 20)}; };
    // The pairs index `stars` without a check, so each number must be below the star count. Lines
    // come before stars so that the stars cover their ends.
    for (const auto& [a, b] : lines) {
        const Vec2 from = at(stars[static_cast<std::size_t>(a)]);
        const Vec2 to = at(stars[static_cast<std::size_t>(b)]);
        // A fixed 65 samples per line, whatever its length. On a short line several samples hit
        // the same pixel and add up: two at 0.45 cover about 0.70, so short lines look stronger
        // than long ones.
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
                // A round dot that fades outwards: full strength at the centre, about 0.14 at
                // distance 3, and nothing in the corners, where d is about 4.2.
                const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                if (d > 3) continue;
                blend(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy, {1, 0.97f, 0.85f, 1},
                      1 - d / 3.5f);
            }
        }
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    // blend and the ground loop use this same pointer, so all painting must be finished before it
    // is moved away.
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

// The charts are painted once, outside the cell factory. The factory captures the shared pointers
// by value, so all cells show the same textures instead of painting their own.
void buildList(Object& plate, ZodiacMenuPnlCtrl& ctrl, ViewMgr&) {
    auto sprites = cellSprites();
    auto stars = chartSprite("ZodiacCellStars", {{0.2f, 0.3f}, {0.5f, 0.7f}, {0.8f, 0.4f}},
                             {{0, 1}, {1, 2}});
    ctrl.scrollView = &menulayout::cellList<ZodiacMenuScrollView>(
        plate, {120, kFrameSize.x, kCellSize, kCellInterval},
        [sprites, stars](menulayout::CellParts& parts) -> ZodiacMenuCell& {
            Object& main = child(*parts.inner, "mainImg");
            // A square picture, 250 - 40 = 210 units a side, hung from the middle of the top edge.
            placed(main, {0.5f, 1}, {0.5f, 1}, {0, -14}, {kCellSize.x - 40, kCellSize.x - 40});
            Object& menu = child(*parts.inner, "menuImg");
            placed(menu, {0, 1}, {0, 1}, {10, -10}, {48, 48});
            auto& cell = parts.cell->addComponent<ZodiacMenuCell>();
            cell.mainImg = &fill(main, {1, 1, 1, 1}, false);
            cell.mainImg->sprite = stars;
            cell.menuImg = &fill(menu, {1, 1, 1, 0.9f}, false);
            cell.menuImg->sprite = stars;
            cell.sprites = sprites;
            return cell;
        });
}

void buildDetails(Object& plate, ZodiacMenuPnlCtrl& ctrl, ViewMgr& view) {
    constexpr float kTop = 450;
    const float width = kFrameSize.x - 2 * kPad;
    ctrl.zodiacNameText = &textAt(plate, "zodiacNameText", {kPad, kTop}, {width, 80}, 58, kText,
                                  engine::TextAlignH::Center, true);
    // Shares its box with zodiacCostText below, so the two would overlap if both were shown with
    // text.
    ctrl.zodiacCondText = &textAt(plate, "zodiacCondText", {kPad, kTop + 150}, {width, 70}, 44,
                                  kGold, engine::TextAlignH::Center, true);
    ctrl.zodiacNameText->minFontSize = 34;
    ctrl.zodiacCondText->minFontSize = 28;
    // The caption goes with the condition: shown only while the constellation is locked.
    engine::Label& unlock = textAt(ctrl.zodiacCondText->object(), "unlockZodiacLabel", {0, -54},
                                   {width, 50}, 34, kSoftText, engine::TextAlignH::Center);
    ctrl.unlockZodiacLabel = &unlock;
    // The view receives the label's address together with its text key, so the label has to live
    // as long as the view uses that entry.
    view.uITextInfos.push_back({"ui_zodiac_unlock", &unlock, {}});
    // kTop + 96 is 546, the same height as the unlock caption, which sits 54 above the condition
    // text at 600. Only one of the two can be read there at a time.
    ctrl.zodiacDesText = &textAt(plate, "zodiacDesText", {kPad, kTop + 96}, {width, 50}, 34,
                                 kSoftText, engine::TextAlignH::Center);
    ctrl.zodiacCostText = &textAt(plate, "zodiacCostText", {kPad, kTop + 150}, {width, 70}, 50,
                                  kShardColor, engine::TextAlignH::Center, true);
    // Starts at 690, which leaves 20 units below the cost box that spans 600 to 670.
    menulayout::levelLines(plate, ctrl, kTop + 240, width);
}

void buildButtons(Object& plate, ZodiacMenuPnlCtrl& ctrl, ViewMgr& view) {
    menulayout::listMenuHeader(plate, ctrl, "ui_zodiac_area", {260, 80}, 36, view);

    // Dull until the selected constellation can be projected; then the lit face shows.
    constexpr Vec2 kSize{600, 150};
    Object& project = child(plate, "projectZodiacBtn");
    placed(project, {0.5f, 0}, {0.5f, 0}, {0, 40}, kSize);
    kitImage(project, Kit::Disabled, true);
    // The lit face is a child stretched over the dull one, so switching this one object changes
    // the look of the button. It is created before the caption to keep the text on top.
    Object& lit = child(project, "projectBtnEnableImage");
    stretched(lit);
    ctrl.projectBtnEnableImage = &kitImage(lit, Kit::Primary, false);
    lit.setActive(false);
    Object& caption = child(project, "Caption");
    stretched(caption);
    engine::Label& projectLabel = label(caption, 50, kText, engine::TextAlignH::Center, true);
    projectLabel.wrap = false;
    view.uITextInfos.push_back({"ui_zodiac_project", &projectLabel, {}});
    project.addComponent<BtnAnim>();
    ctrl.projectZodiacBtn = &project.addComponent<BtnBase>();
}

}  // namespace

// The member pointer names the ViewMgr field that belongs to this panel. The three builders must
// share one signature to fit the list, which is why buildList takes a view it does not use.
ZodiacMenuPnlCtrl& buildZodiacMenu(Object& menuLayer, ViewMgr& view) {
    // The sky above stays in view and pinch zoom still reaches the camera.
    return menulayout::menu(menuLayer, view, &ViewMgr::zodiacMenuPnl,
                            {"ZodiacMenuPnl", kFrameSize, menulayout::kAboveMainRow},
                            {buildList, buildDetails, buildButtons});
}

}  // namespace lumenhall

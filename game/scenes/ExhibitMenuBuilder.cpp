/*
 * Assembles the exhibit menu from three steps, the list, the details and the buttons, which are
 * passed together to the shared menu helper. Each step receives the same plate and controller and
 * stores the widgets it makes in the controller's fields, so the controller can reach them later.
 * Captions that stay the same are also pushed to the view manager's list with a text key, while
 * the name, description and cost labels go to the controller alone. The cells' picture is painted
 * in code, pixel by pixel, and shared between the cells.
 */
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
#include "game/scenes/MenuLayout.h"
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

using menulayout::kPad;

constexpr Vec2 kFrameSize{1040, 940};
constexpr Vec2 kCellSize{230, 280};
constexpr float kCellInterval = 260;

// The cells' picture: a lit glass case on a dais, the exhibit inside a soft glow.
std::shared_ptr<engine::Sprite> caseSprite() {
    constexpr int kSize = 96;
    auto texture = std::make_shared<engine::Texture>("ExhibitCellCase", kSize, kSize);
    for (int row = 0; row < kSize; ++row) {
        // Rows count down from the top, so y is flipped to let the shapes below be written from
        // the floor up: row 0 gives 1, row 95 gives 0.
        const float y = 1 - static_cast<float>(row) / (kSize - 1);  // 0 at the bottom
        for (int x = 0; x < kSize; ++x) {
            const float fx = static_cast<float>(x) / (kSize - 1);
            Color c{0.03f, 0.05f + 0.05f * y, 0.16f + 0.12f * y, 1};
            const float dx = fx - 0.5f, dy = y - 0.52f;
            // A Gaussian falloff around a point just above the middle: 1 at the centre and about
            // 0.08 at a distance of 0.3, where the glass walls stand, so the glow fades out inside
            // the case.
            const float glow = std::exp(-(dx * dx + dy * dy) * 28);
            c = {c.r + 0.55f * glow, c.g + 0.5f * glow, c.b + 0.3f * glow, 1};
            const bool dais = y < 0.2f && y > 0.1f && std::abs(dx) < 0.38f;
            // The nested abs mirrors one wall to both sides, at 0.3 left and right of the middle.
            // The band is 0.03 wide, about three of the 96 pixels; a much thinner one could fall
            // between pixels and vanish.
            const bool glass = y >= 0.2f && y < 0.85f && std::abs(std::abs(dx) - 0.3f) < 0.015f;
            const bool lid = std::abs(y - 0.85f) < 0.015f && std::abs(dx) < 0.31f;
            // The dais and then the glass overwrite the glow instead of adding to it, so they must
            // come after it.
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

// The sprite is painted once, before the list is made, and the cell maker captures the shared
// pointer by value, so every cell it makes shows the same texture and keeps it alive. The view
// manager is not needed here, but the parameter keeps the signature in line with the other two
// steps.
void buildList(Object& plate, ExhibitMenuPnlCtrl& ctrl, ViewMgr&) {
    auto pic = caseSprite();
    ctrl.scrollView = &menulayout::cellList<ExhibitMenuScrollView>(
        plate, {120, kFrameSize.x, kCellSize, kCellInterval},
        [pic](menulayout::CellParts& parts) -> ExhibitMenuCell& {
            Object& img = child(*parts.inner, "menuImg");
            // Both sides come from the cell's width, 230 - 40 = 190, so the square picture is not
            // distorted.
            placed(img, {0.5f, 1}, {0.5f, 1}, {0, -14}, {kCellSize.x - 40, kCellSize.x - 40});
            auto& cell = parts.cell->addComponent<ExhibitMenuCell>();
            cell.menuImg = &fill(img, {1, 1, 1, 1}, false);
            cell.menuImg->sprite = pic;
            return cell;
        });
}

void buildDetails(Object& plate, ExhibitMenuPnlCtrl& ctrl, ViewMgr& view) {
    // The lines below are offsets from this value: the name at 440, the description at 526, the
    // unlock caption at 586, the cost at 630 and the level lines from 702. Changing it moves the
    // whole block.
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
                                   kMoneyColor, engine::TextAlignH::Center, true);
    menulayout::levelLines(plate, ctrl, kTop + 262, width);
}

void buildButtons(Object& plate, ExhibitMenuPnlCtrl& ctrl, ViewMgr& view) {
    menulayout::listMenuHeader(plate, ctrl, "ui_exhibit_area", {300, 80}, 34, view);

    // Filled in by captionButton through its last argument, so the caption can be registered only
    // after that call; earlier the list would receive a null label.
    engine::Label* putLabel = nullptr;
    ctrl.putExhibitBtn =
        &menulayout::captionButton(plate, "putExhibitBtn", {0.5f, 0}, {0.5f, 0}, {0, 40},
                                   {600, 130}, Kit::Primary, 50, putLabel);
    view.uITextInfos.push_back({"ui_exhibit_put", putLabel, {}});
}

}  // namespace

// The member pointer tells the helper which of the view manager's fields belongs to this menu, so
// the helper itself needs no knowledge of exhibits.
ExhibitMenuPnlCtrl& buildExhibitMenu(Object& menuLayer, ViewMgr& view) {
    return menulayout::menu(menuLayer, view, &ViewMgr::exhibitMenuPnl,
                            {"ExhibitMenuPnl", kFrameSize, menulayout::kAboveMainRow},
                            {buildList, buildDetails, buildButtons});
}

}  // namespace lumenhall

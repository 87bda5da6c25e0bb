#pragma once
// The one layout every menu of the "UI" scene is built from: a panel standing on
// a shade that rises from the bottom edge, the area title along its top, buttons
// in the kit's faces, a sideways list of cells, and the level page the planet and
// museum menus share (level, labelled bar, two effect rows now and next, the
// upgrade button).

#include <initializer_list>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/scenes/UiLook.h"

namespace engine {
class Animator;
class AnimationClip;
class Label;
class Object;
class RectTransform;
class Slider;
}  // namespace engine

namespace lumenhall {

class BtnBase;
class PnlBase;
class UpgradeBtnCtrl;
class ViewMgr;

namespace menulayout {

inline constexpr float kPad = 40;            // inner margin of a menu's plate
inline constexpr float kAboveMainRow = 256;  // a frame bottom clear of the main menu row

struct MenuPanel {
    engine::Object* pnl;    // spans the screen; the menu's controller goes on it
    engine::Object* plate;  // the panel's content area
};

// A closed-for-touches screen-wide panel `name` under `menuLayer` with its shade and a
// panel of `frameSize` whose bottom sits `frameBottom` over the screen's bottom edge.
// Only the panel takes touches: what is above it stays in view and reachable.
MenuPanel menuPanel(engine::Object& menuLayer, const char* name, engine::Vec2 frameSize,
                    float frameBottom);

struct MenuShape {
    const char* name;        // the panel object's
    engine::Vec2 frameSize;  // the panel's
    float frameBottom;       // its bottom over the screen's bottom edge
};

// A step of building a menu's plate.
template <class Ctrl>
using PlateStep = void (*)(engine::Object& plate, Ctrl& ctrl, ViewMgr& view);

// The menu `Ctrl` on a menu panel (menuPanel) whose plate the `steps` fill in order,
// known to the view manager by `slot`; the panel starts closed.
template <class Ctrl>
Ctrl& menu(engine::Object& menuLayer, ViewMgr& view, engine::Ref<PnlBase> ViewMgr::*slot,
           const MenuShape& shape, std::initializer_list<PlateStep<Ctrl>> steps) {
    MenuPanel panel = menuPanel(menuLayer, shape.name, shape.frameSize, shape.frameBottom);
    auto& ctrl = panel.pnl->template addComponent<Ctrl>();
    for (PlateStep<Ctrl> step : steps) step(*panel.plate, ctrl, view);
    panel.pnl->setActive(false);
    view.*slot = &ctrl;
    return ctrl;
}

// The area title in gold along the plate's top-left.
engine::Label& areaTitle(engine::Object& plate, float width);

// A button of the kit's `face` with a centred caption; `caption` receives the label.
BtnBase& captionButton(engine::Object& parent, const char* name, engine::Vec2 anchor,
                       engine::Vec2 pivot, engine::Vec2 pos, engine::Vec2 size, uilook::Kit face,
                       float captionSize, engine::Label*& caption);

// ---- the sideways list ----

// A cell's look along the list: small and faint towards the edges, full in the middle,
// gone (and untouchable) at the very ends.
std::shared_ptr<engine::AnimationClip> cellScrollClip();

struct CellParts {
    engine::Object* cell;   // the cell component goes here
    engine::Object* inner;  // its content area (pictures)
    engine::Animator* animator;
    engine::Label* nameText;  // along the bottom
    BtnBase* button;          // on the cell's body: selects it
};
// A cell `index` of `size` under the list's content: an inset plate with a name line.
CellParts listCell(engine::Object& content, int index, engine::Vec2 size,
                   const std::shared_ptr<engine::AnimationClip>& scroll);

struct ListShape {
    float top;              // the strip's top, under the plate's top
    float plateWidth;       // the strip spans the plate inside its rim
    engine::Vec2 cellSize;  // canvas units
    float cellInterval;     // between cell centres
};

// The list's strip on the plate, cut at its edges and taking the drags between the
// cells too. Returns the strip (the list component goes on it); `content` receives
// the object the cells go under.
engine::Object& listStrip(engine::Object& plate, const ListShape& shape, engine::Object*& content);

// The list `View` (a MenuScrollView) on its strip. Its cells are shared cells
// (listCell) that `dress(CellParts&)` gives their own pictures and cell component,
// returning the component; the shared parts are handed to it here.
template <class View, class Dress>
View& cellList(engine::Object& plate, const ListShape& shape, Dress dress) {
    engine::Object* content = nullptr;
    auto& list = listStrip(plate, shape, content).template addComponent<View>();
    list.content = content;
    list.cellInterval = shape.cellInterval;
    list.visibleItems = shape.plateWidth / shape.cellInterval;
    list.makeCell = [shape, dress, scroll = cellScrollClip(),
                     made = 0](engine::Object& parent) mutable -> typename View::CellType& {
        CellParts parts = listCell(parent, made++, shape.cellSize, scroll);
        typename View::CellType& cell = dress(parts);
        cell.animator = parts.animator;
        cell.nameText = parts.nameText;
        cell.button = parts.button;
        return cell;
    };
    return list;
}

// ---- the list menus' captions and lines (exhibit, constellation) ----

struct ListMenuHeader {
    engine::Label* areaLabel;
    BtnBase* switchBtn;  // top right
    engine::Label* switchText;
};
ListMenuHeader listMenuHeaderParts(engine::Object& plate, const char* areaId,
                                   engine::Vec2 switchSize, float switchCaptionSize, ViewMgr& view);

// The area title (the text `areaId`) and the switch button in the plate's top-right
// corner, handed to the menu's `areaLabel`, `switchScrollBtn` and `switchText`.
template <class Ctrl>
void listMenuHeader(engine::Object& plate, Ctrl& ctrl, const char* areaId, engine::Vec2 switchSize,
                    float switchCaptionSize, ViewMgr& view) {
    const ListMenuHeader header =
        listMenuHeaderParts(plate, areaId, switchSize, switchCaptionSize, view);
    ctrl.areaLabel = header.areaLabel;
    ctrl.switchScrollBtn = header.switchBtn;
    ctrl.switchText = header.switchText;
}

struct LevelLines {
    engine::Label* research;  // left
    engine::Label* unravel;   // right
};
LevelLines levelLineParts(engine::Object& plate, float top, float width);

// The research and unravel level lines side by side, `top` under the plate's top,
// handed to the menu's `researchLvText` and `unravelLvText`.
template <class Ctrl>
void levelLines(engine::Object& plate, Ctrl& ctrl, float top, float width) {
    const LevelLines lines = levelLineParts(plate, top, width);
    ctrl.researchLvText = lines.research;
    ctrl.unravelLvText = lines.unravel;
}

// ---- the level page of the planet and museum menus ----

struct LevelPageTexts {
    const char* areaId;          // the area title
    const char* boostId;         // the heading over the effect rows
    const char* moneyCaptionId;  // the money row's caption
    const char* shardCaptionId;
    const char* lvTextName;  // object names the controllers' fields are known by
    const char* lvBarName;
};

struct LevelPage {
    engine::Label* areaLabel;
    engine::Label* lvText;
    engine::Slider* lvBar;
    engine::Label* lvBarText;  // "3 / 5" on the bar
    engine::Label* boostLabel;
    engine::Label* moneyNow;
    engine::Label* moneyNext;
    engine::Label* shardNow;
    engine::Label* shardNext;
    UpgradeBtnCtrl* upgradeBtn;
};

LevelPage levelPage(engine::Object& plate, engine::Vec2 frameSize, const LevelPageTexts& texts,
                    ViewMgr& view);

// The level parts each level menu calls by its own names.
template <class Ctrl>
struct LevelFields {
    engine::Ref<engine::Label> Ctrl::*lvText;
    engine::Ref<engine::Slider> Ctrl::*lvBar;
    engine::Ref<engine::Label> Ctrl::*lvBarText;
};

// A level menu (planet, museum): the level page on a menu panel, handed to the menu's
// fields (the level parts through `fields`, the rest by the names both menus share),
// known to the view manager by `slot`; the panel starts closed.
template <class Ctrl>
Ctrl& levelMenu(engine::Object& menuLayer, ViewMgr& view, engine::Ref<PnlBase> ViewMgr::*slot,
                const MenuShape& shape, const LevelPageTexts& texts, LevelFields<Ctrl> fields) {
    MenuPanel panel = menuPanel(menuLayer, shape.name, shape.frameSize, shape.frameBottom);
    auto& ctrl = panel.pnl->template addComponent<Ctrl>();
    const LevelPage page = levelPage(*panel.plate, shape.frameSize, texts, view);
    ctrl.areaLabel = page.areaLabel;
    ctrl.*fields.lvText = page.lvText;
    ctrl.*fields.lvBar = page.lvBar;
    ctrl.*fields.lvBarText = page.lvBarText;
    ctrl.boostLabel = page.boostLabel;
    ctrl.moneyBoostText = page.moneyNow;
    ctrl.moneyNextText = page.moneyNext;
    ctrl.shardBoostText = page.shardNow;
    ctrl.shardNextText = page.shardNext;
    ctrl.upgradeBtn = page.upgradeBtn;
    panel.pnl->setActive(false);
    view.*slot = &ctrl;
    return ctrl;
}

}  // namespace menulayout
}  // namespace lumenhall

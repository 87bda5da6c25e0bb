/*
 * Builds popups, bubbles and effects from prefab templates and converts positions between world,
 * screen and UI space. The create methods pick a template with templateAt, build and place the
 * object with tInstantiateTemplate, then set up its component where it has one to set. Popups and
 * effects are also remembered in lists, which are swept of empty entries at each addition; bubbles
 * are only handed to the caller. The conversions share camera(), and most of them answer a zero
 * vector when they cannot work.
 */
#include "game/ui/EntityMgr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BubbleUICtrl.h"
#include "game/ui/PopupTextCtrlUI.h"

namespace lumenhall {
namespace {

// Pieces that destroyed themselves leave empty entries; drop them so a long
// session does not grow the lists.
void dropGone(std::vector<engine::Ref<engine::Object>>& list) {
    std::erase_if(list, [](const engine::Ref<engine::Object>& o) { return !o; });
}

}  // namespace

// The result points into `list` itself, so it holds only until that list is changed. An index out
// of range is logged, with `what` naming the kind of template, and gives null.
const engine::Prefab* EntityMgr::templateAt(const std::vector<engine::Prefab>& list, int index,
                                            const char* what) const {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size())
        return &list[static_cast<std::size_t>(index)];
    engine::Log::error(std::string("EntityMgr: no ") + what + " template " + std::to_string(index));
    return nullptr;
}

// `pos` is local to the parent and its z is dropped. Null means that the template is missing or
// has no popup component.
PopupTextCtrlUI* EntityMgr::createPopupUI(int index, engine::Object* parent, engine::Vec3 pos,
                                          const std::string& msg) {
    const engine::Prefab* tmpl = templateAt(popupUITemplates, index, "popup");
    if (!tmpl) return nullptr;
    engine::Object& obj = tInstantiateTemplate("popup" + std::to_string(index), *tmpl, parent,
                                               {pos.x, pos.y, 0}, false);
    auto* popup = obj.getComponent<PopupTextCtrlUI>();
    if (!popup) {
        engine::Log::error("EntityMgr: popup template " + std::to_string(index) +
                           " has no PopupTextCtrlUI");
        // A popup that cannot be given its text is removed again instead of being left on screen.
        obj.destroy();
        return nullptr;
    }
    popup->setPopup(msg, 0, 0);
    dropGone(popupObjs);
    popupObjs.emplace_back(&obj);
    return popup;
}

// Keeps the popup inside the root's rectangle. `clear` holds margins, not a point: x applies to
// both sides, y to the lower edge and z to the upper one.
PopupTextCtrlUI* EntityMgr::createPopupOver(int index, engine::Vec3 worldPos,
                                            const std::string& msg, engine::Vec3 clear) {
    engine::RectTransform* root = MainPopupRoot.get();
    if (!root) return nullptr;
    const engine::Vec3 at = WorldToUI(worldPos, {});
    const engine::Rect r = root->rect();
    // A root too small for the clearance keeps the popup at its middle.
    auto within = [](float v, float lo, float hi) {
        // If x runs from -540 to 540 and the margin is 100, a point at 600 is moved to 440. With a
        // margin of 600 the limits cross, at 60 and -60, and the result is their middle, 0.
        return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) * 0.5f;
    };
    const engine::Vec3 placed{within(at.x, r.x + clear.x, r.xMax() - clear.x),
                              within(at.y, r.y + clear.y, r.yMax() - clear.z), 0};
    return createPopupUI(index, &root->object(), placed, msg);
}

// Bubbles share template 0; `sprID` selects the icon and goes into the object's name. Unlike a
// popup, a bubble without its controller is logged but still returned, with the template's own
// icon.
engine::Object* EntityMgr::createBubbleUI(int sprID, engine::Object* parent, engine::Vec3 pos) {
    const engine::Prefab* tmpl = templateAt(bubbleUITemplates, 0, "bubble");
    if (!tmpl) return nullptr;
    engine::Object& obj = tInstantiateTemplate("bubble" + std::to_string(sprID), *tmpl, parent,
                                               {pos.x, pos.y, 0}, false);
    if (auto* bubble = obj.getComponent<BubbleUICtrl>()) {
        bubble->setBubbleIcon(sprID);
    } else {
        engine::Log::error("EntityMgr: bubble template has no BubbleUICtrl");
    }
    return &obj;
}

// `pos` is local to the VFX object and, unlike for popups and bubbles, keeps its z.
engine::Object* EntityMgr::createFx(int fxID, engine::Vec3 pos) {
    const engine::Prefab* tmpl = templateAt(fxTemplates, 0, "effect");
    if (!tmpl) return nullptr;
    engine::Object& obj =
        tInstantiateTemplate("fx" + std::to_string(fxID), *tmpl, VFX.get(), pos, false);
    dropGone(fxObjs);
    fxObjs.emplace_back(&obj);
    return &obj;
}

// The position is set after parenting, because a local position has meaning only relative to the
// parent. `toWorldPos` chooses whether `pos` is read in world or in parent space.
engine::Object& EntityMgr::tInstantiateTemplate(const std::string& objName,
                                                const engine::Prefab& tmpl, engine::Object* parent,
                                                engine::Vec3 pos, bool toWorldPos) {
    engine::Object& obj = engine::instantiate(runtime(), tmpl, parent);
    if (toWorldPos) {
        obj.transform().setPosition(pos);
    } else {
        obj.transform().setLocalPosition(pos);
    }
    obj.setName(objName);
    return obj;
}

engine::Object& EntityMgr::tInstantiateTemplate(const std::string& objName,
                                                const engine::Prefab& tmpl,
                                                engine::Object* parent) {
    engine::Object& obj = engine::instantiate(runtime(), tmpl, parent);
    engine::Transform& t = obj.transform();
    // The local position the new object starts with is reused as a world position, so the parent's
    // offset does not shift it: local (1, 2, 0) under a parent at (5, 0, 0) ends at world (1, 2,
    // 0), not (6, 2, 0).
    t.setPosition(t.localPosition());
    t.setRotation(engine::Quat::identity());
    obj.setName(objName);
    return obj;
}

// Destroys what the list still refers to, passes over entries that are already empty, and leaves
// the list empty.
void EntityMgr::tDestroyEntityList(std::vector<engine::Ref<engine::Object>>& objList) {
    if (objList.empty()) return;
    for (const auto& entry : objList) {
        if (engine::Object* obj = entry.get()) obj->destroy();
    }
    objList.clear();
}

// Acts only on an object that the list holds; one that is not in it is neither destroyed nor
// removed.
void EntityMgr::tDestroyObjFromList(std::vector<engine::Ref<engine::Object>>& objList,
                                    engine::Object* delObj) {
    // An empty entry must not match a null request.
    if (objList.empty() || !delObj) return;
    for (const auto& entry : objList) {
        if (entry.get() == delObj) delObj->destroy();
    }
    auto first =
        std::find_if(objList.begin(), objList.end(),
                     [delObj](const engine::Ref<engine::Object>& o) { return o == delObj; });
    if (first != objList.end()) objList.erase(first);
}

// Finds the main camera on first use and keeps it. The lookup is repeated whenever the kept
// reference is empty, and each call that still finds none logs an error and returns null.
engine::Camera* EntityMgr::camera() {
    if (!mainCam) mainCam = engine::Camera::main(runtime());
    if (!mainCam) engine::Log::error("EntityMgr: no camera to convert positions with");
    return mainCam.get();
}

// Goes by way of the screen: the world point is projected to screen coordinates, which are then
// mapped into MainPopupRoot's local space. `offset` is added before projecting, so it is in world
// units.
engine::Vec3 EntityMgr::WorldToUI(engine::Vec3 worldPos, engine::Vec3 offset) {
    engine::Camera* cam = camera();
    engine::RectTransform* root = MainPopupRoot.get();
    if (!cam || !root) return {};
    engine::Vec3 s = cam->worldToScreenPoint(worldPos + offset);
    engine::Vec2 local;
    // A plane the camera cannot see answers the root's origin.
    if (!root->screenPointToLocal({s.x, s.y}, cam, local)) return {};
    return {local.x, local.y, 0};
}

// Stops at the screen coordinates, so unlike WorldToUI it needs a camera but no MainPopupRoot.
engine::Vec3 EntityMgr::WorldToUIforOverlayCam(engine::Vec3 worldPos, engine::Vec3 offset) {
    engine::Camera* cam = camera();
    if (!cam) return {};
    engine::Vec3 s = cam->worldToScreenPoint(worldPos + offset);
    return {s.x, s.y, 0};
}

// Projects the rect's position to the screen, maps that point back into the rect's own local
// space, and then takes it to world space through the rect's transform.
engine::Vec3 EntityMgr::UItoWorld(const engine::RectTransform& uiRect) {
    engine::Camera* cam = camera();
    if (!cam) return {};
    const engine::Transform& t = uiRect.transform();
    engine::Vec3 s = cam->worldToScreenPoint(t.position());
    engine::Vec2 local;
    if (!uiRect.screenPointToLocal({s.x, s.y}, cam, local)) return {};
    return t.transformPoint({local.x, local.y, 0});
}

// The z of `screen` is handed to the camera unchanged along with x and y.
engine::Vec3 EntityMgr::MouseToWorld(engine::Vec3 screen) {
    engine::Camera* cam = camera();
    return cam ? cam->screenToWorldPoint(screen) : engine::Vec3{};
}

}  // namespace lumenhall

#pragma once
// The short-lived pieces that decorate the scene: floating popups, speech bubbles
// and effects, cloned from the templates the scene supplies; and the conversions
// between world positions, screen pixels and the popup root's coordinates.
//
// Popups destroy themselves at the end of their animation; bubbles belong to whoever
// asked for them; effects destroy themselves after their own lifetime, or earlier
// through destroyFx / destroyAllFx.

#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/core/SingletonBehaviour.h"

namespace engine {
class Camera;
class Object;
class RectTransform;
}  // namespace engine

namespace lumenhall {

class PopupTextCtrlUI;

class EntityMgr : public SingletonBehaviour<EntityMgr> {
public:
    // The popups of the game's scene: money over a visitor (in a world-space container),
    // and shards on MainPopupRoot where a meteor came down.
    static constexpr int kMoneyPopup = 0;
    static constexpr int kShardPopup = 1;

    void OnLoad() {}

    engine::Ref<engine::RectTransform> MainPopupRoot;  // WorldToUI answers in its coordinates
    engine::Ref<engine::Object> VFX;                   // parent of every effect
    std::vector<engine::Prefab> popupUITemplates;      // by index; each has a PopupTextCtrlUI
    std::vector<engine::Prefab> bubbleUITemplates;     // the first has a BubbleUICtrl
    std::vector<engine::Prefab> fxTemplates;           // the first is every effect
    // Popups and effects created and still alive, in creation order (entries of pieces
    // that destroyed themselves are dropped as new ones come).
    std::vector<engine::Ref<engine::Object>> popupObjs;
    std::vector<engine::Ref<engine::Object>> fxObjs;
    // The camera of every conversion; the runtime's main camera when the scene set none.
    engine::Ref<engine::Camera> mainCam;

    // A popup "popup<index>" under `parent` at local (pos.x, pos.y, 0) showing `msg`.
    // None (and an error logged) when there is no such template.
    PopupTextCtrlUI* createPopupUI(int index, engine::Object* parent, engine::Vec3 pos,
                                   const std::string& msg);
    // A popup "popup<index>" on MainPopupRoot drawn over the world point `worldPos`, moved in
    // as far as it takes to keep `clear` (root units: x at either side, y above the bottom
    // edge, z below the top edge) between it and the root's edges, so it is never cut off or
    // hidden under the bars. None without a root.
    PopupTextCtrlUI* createPopupOver(int index, engine::Vec3 worldPos, const std::string& msg,
                                     engine::Vec3 clear);
    // A bubble "bubble<sprID>" showing that icon under `parent` at local (pos.x, pos.y, 0);
    // the caller owns it.
    engine::Object* createBubbleUI(int sprID, engine::Object* parent, engine::Vec3 pos);
    // The effect "fx<fxID>" (always the first template) under VFX at local `pos`.
    engine::Object* createFx(int fxID, engine::Vec3 pos);
    void destroyFx(engine::Object* obj) { tDestroyObjFromList(fxObjs, obj); }
    void destroyAllFx() { tDestroyEntityList(fxObjs); }

    // A clone of `tmpl` named `objName` under `parent`, at world `pos` when `toWorldPos`,
    // else at local `pos`.
    engine::Object& tInstantiateTemplate(const std::string& objName, const engine::Prefab& tmpl,
                                         engine::Object* parent, engine::Vec3 pos, bool toWorldPos);
    // A clone under `parent` whose world position is the template's own local position,
    // with no rotation.
    engine::Object& tInstantiateTemplate(const std::string& objName, const engine::Prefab& tmpl,
                                         engine::Object* parent);
    // Destroys every object of the list, in order, and empties it.
    void tDestroyEntityList(std::vector<engine::Ref<engine::Object>>& objList);
    // Destroys `delObj` if the list holds it, and takes it out of the list.
    void tDestroyObjFromList(std::vector<engine::Ref<engine::Object>>& objList,
                             engine::Object* delObj);

    // The local point of MainPopupRoot drawn over `worldPos` + `offset` (z 0).
    engine::Vec3 WorldToUI(engine::Vec3 worldPos, engine::Vec3 offset);
    // The screen pixel of `worldPos` + `offset` (z 0), for a root drawn straight over the screen.
    engine::Vec3 WorldToUIforOverlayCam(engine::Vec3 worldPos, engine::Vec3 offset);
    // The world point of `uiRect`'s plane that the camera sees where it sees `uiRect`.
    engine::Vec3 UItoWorld(const engine::RectTransform& uiRect);
    // The world point `screen.z` units in front of the camera under pixel (screen.x, screen.y).
    engine::Vec3 MouseToWorld(engine::Vec3 screen);

private:
    engine::Camera* camera();
    const engine::Prefab* templateAt(const std::vector<engine::Prefab>& list, int index,
                                     const char* what) const;
};

}  // namespace lumenhall

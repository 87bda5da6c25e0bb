/*
 * Turns the frame's touches and mouse position into calls on PointerHandler components. process()
 * refreshes the canvases and then runs processPointer for each listed touch, or for a hovering
 * mouse. That does a hit test, updates hover, and then handles press, drag or release, in that
 * order, so an object gets its enter before its down. What must last between frames sits in one
 * PointerState per pointer id, held through Refs. Each event carries a PointerEventData snapshot,
 * which has to be rebuilt whenever the state behind it changes.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/input/Input.h"
#include "engine/input/PointerHandler.h"
#include "engine/render/ActiveObjects.h"
#include "engine/render/Camera.h"
#include "engine/render/Collider.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiGroup.h"

namespace engine {
namespace {

// Counts only components that are active and enabled now, so a disabled handler lets the event
// pass on to a parent.
bool hasHandler(const Object& o, PointerEventKind kind) {
    for (const auto& c : o.components()) {
        auto* h = componentCast<PointerHandler>(c.get());
        if (h && h->handles(kind) && c->isActiveAndEnabled()) return true;
    }
    return false;
}

// The nearest object from `hit` up that handles `kind`.
Object* handlerFor(Object* hit, PointerEventKind kind) {
    for (Object* o = hit; o; o = o->parent()) {
        if (hasHandler(*o, kind)) return o;
    }
    return nullptr;
}

// Calls `method` on the handlers of this one object; climbing to a parent is handlerFor's job. A
// null target is accepted, so callers can pass the result of a failed lookup directly.
void send(Object* target, PointerEventKind kind, const PointerEventData& data,
          void (PointerHandler::*method)(const PointerEventData&)) {
    if (!target) return;
    // Collect first: a handler may add components.
    std::vector<std::pair<Ref<Component>, PointerHandler*>> handlers;
    for (const auto& c : target->components()) {
        auto* h = componentCast<PointerHandler>(c.get());
        if (h && h->handles(kind)) handlers.emplace_back(c.get(), h);
    }
    for (auto& [ref, h] : handlers) {
        Component* c = ref.get();
        // Checked just before each call and not while collecting, because an earlier handler in
        // the list may have disabled or removed this one. `h` is used only once the Ref still
        // yields a component.
        if (c && c->isActiveAndEnabled()) (h->*method)(data);
    }
}

// The topmost raycast target below `root` under the screen point, in draw order.
Object* topmostIn(Object& root, Vec2 screen, const Camera* camera) {
    Object* found = nullptr;
    const std::vector<const Object*>& clips = uiOf(root.runtime()).clipObjects;
    // Walks depth first, parents before children and siblings in order. Each match overwrites
    // `found`, so the last one drawn wins. `receives` is passed by value, so a group changes it
    // for its own subtree and not for siblings.
    std::function<void(Object&, bool)> visit = [&](Object& o, bool receives) {
        // Children are reached only through their parent, so stopping here rules out the whole
        // subtree.
        if (!o.activeSelf()) return;
        if (!clips.empty() && std::find(clips.begin(), clips.end(), &o) != clips.end()) {
            // Nothing below a clip takes a touch outside it.
            RectTransform* rt = o.getComponent<RectTransform>();
            if (rt && !rt->containsScreenPoint(screen, camera)) return;
        }
        for (const auto& c : o.components()) {
            auto* g = componentCast<UiGroup>(c.get());
            if (!g || !g->enabled()) continue;
            bool own = g->interactable && g->blocksRaycasts;
            // A group normally can only narrow what its parents allow: with a blocked parent, true
            // && false stays blocked. With ignoreParentGroups its own setting replaces theirs, so
            // a subtree can receive again below a blocked parent.
            receives = g->ignoreParentGroups ? own : receives && own;
        }
        if (receives) {
            for (const auto& c : o.components()) {
                auto* g = componentCast<Graphic>(c.get());
                if (!g || !g->raycastTarget || !g->enabled()) continue;
                RectTransform* rt = g->rectTransform();
                if (rt && rt->containsScreenPoint(screen, camera)) found = &o;
            }
        }
        const auto& children = o.transform().children();
        for (std::size_t i = 0; i < children.size(); ++i) visit(children[i]->object(), receives);
    };
    // The walk starts at `root`, so the effect of groups above it has to be brought in as the
    // starting value.
    bool receives = root.parent() ? UiGroup::effectOn(*root.parent()).receivesPointer() : true;
    visit(root, receives);
    return found;
}
}  // namespace

// Screen-space roots are tried first and the first hit ends the search; world-space roots are
// compared by distance only when none of them was hit.
Object* EventSystem::raycastUi(Vec2 screen) const {
    struct Root {
        Canvas* canvas;
        int order;
    };
    std::vector<Root> screenRoots, worldRoots;
    int order = 0;
    // `order` runs across both lists, which still keeps the relative order within each. With
    // sorting orders 5, 0, 5 for screen roots 0, 1, 2, the sort below gives 2, 0, 1.
    for (Canvas* c : Canvas::roots(runtime_))
        (c->mode == CanvasMode::ScreenSpace ? screenRoots : worldRoots).push_back({c, order++});
    // Top first: higher sorting order, then the later root.
    std::sort(screenRoots.begin(), screenRoots.end(), [](const Root& a, const Root& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder > b.canvas->sortingOrder;
        return a.order > b.order;
    });
    for (const Root& r : screenRoots) {
        if (Object* hit = topmostIn(r.canvas->object(), screen, nullptr)) return hit;
    }
    Object* best = nullptr;
    float bestDistance = 0;
    for (const Root& r : worldRoots) {
        Camera* cam = r.canvas->eventCamera ? r.canvas->eventCamera.get() : Camera::main(runtime_);
        // A world-space canvas with neither an event camera nor a main camera can't be hit.
        if (!cam) continue;
        Object* hit = topmostIn(r.canvas->object(), screen, cam);
        if (!hit) continue;
        // Measured between the positions of the hit object and the camera, not to the point where
        // the ray meets the canvas. On a tie the earlier root stays, since the comparison is
        // strict.
        float d = distance(hit->transform().position(), cam->transform().position());
        if (!best || d < bestDistance) {
            best = hit;
            bestDistance = d;
        }
    }
    return best;
}

// `overUi` may be null; otherwise it is written on every path, so callers needn't set it first. A
// UI hit hides any collider behind it.
Object* EventSystem::raycast(Vec2 screen, bool* overUi) const {
    if (overUi) *overUi = false;
    if (Object* ui = raycastUi(screen)) {
        if (overUi) *overUi = true;
        return ui;
    }
    Camera* cam = Camera::main(runtime_);
    if (!cam) return nullptr;
    const Screen& s = screenOf(runtime_);
    Rect view = cam->pixelRect(static_cast<float>(s.width), static_cast<float>(s.height));
    // A point outside the main camera's viewport hits no collider, and the ray reaches only as far
    // as the far clip distance.
    if (!view.contains(screen)) return nullptr;
    auto hit = Collider::raycastAll(runtime_, cam->screenPointToRay(screen), cam->farClip);
    return hit ? &hit->collider->object() : nullptr;
}

bool EventSystem::isPointerOverUI(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.overUi && it->second.hit;
}

Object* EventSystem::hovered(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.hit.get();
}

Object* EventSystem::pressed(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.pressTarget.get();
}

// Copies the state and resolves the Refs to plain pointers. Later changes to `st` don't show in
// the result, so processPointer calls this again after changing pressTarget or dragging.
PointerEventData EventSystem::eventData(int id, const PointerState& st) const {
    PointerEventData d;
    d.pointerId = id;
    d.position = st.position;
    d.delta = st.delta;
    d.pressPosition = st.pressPosition;
    d.hit = st.hit.get();
    d.pressTarget = st.pressTarget.get();
    d.dragging = st.dragging;
    d.overUi = st.overUi;
    return d;
}

void EventSystem::process(const Input& input) {
    if (!enabled) return;
    // Has to come before the hit tests below, which read the canvases and their rectangles.
    Canvas::updateAll(runtime_);
    std::set<int> seen;
    for (const Touch& t : input.touches()) {
        seen.insert(t.fingerId);
        bool down = t.phase == TouchPhase::Began;
        bool up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // The last argument makes a lifted finger leave what it was over. Pointer 0 is excepted
        // because the mouse goes on hovering after its button is released.
        processPointer(t.fingerId, pointers_[t.fingerId], t.position, down, up,
                       up && t.fingerId != 0);
    }
    // With no touch 0 this frame, the mouse is still processed at its last position, so hover
    // follows objects that move under a resting pointer.
    if (!seen.contains(0) && input.hasMouse()) {
        processPointer(0, pointers_[0], input.mousePosition(), false, false, false);
    }
    // Fingers gone without a release we saw (a cancelled frame): leave quietly.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (it->first != 0 && !seen.contains(it->first)) {
            // The data is built and the exits are sent before the erase, which destroys the state
            // both of them read. Only exit is sent here: no up, click or end drag.
            PointerEventData d = eventData(it->first, it->second);
            exitAll(it->second, d);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(pointers_, [](const auto& p) {
        return p.second.hit == nullptr && !p.second.pressed && p.second.entered.empty() &&
               p.first != 0;
    });
}

void EventSystem::processPointer(int id, PointerState& st, Vec2 position, bool down, bool up,
                                 bool leaves) {
    // A new press starts with no movement; otherwise the distance from wherever this pointer was
    // last seen would count as a delta.
    st.delta = down ? Vec2{} : position - st.position;
    st.position = position;
    bool overUi = false;
    Object* hit = raycast(position, &overUi);
    st.hit = hit;
    st.overUi = overUi;
    PointerEventData data = eventData(id, st);
    updateHover(st, hit, data);

    if (down) {
        st.pressed = true;
        st.pressPosition = position;
        st.dragging = false;
        st.eligibleForClick = true;
        Object* downTarget = handlerFor(hit, kPointerDown);
        // An object that handles click but not down can still own the press, which the click test
        // on release needs. The down itself goes only to `downTarget`.
        st.pressTarget = downTarget ? downTarget : handlerFor(hit, kPointerClick);
        st.dragTarget = handlerFor(hit, kDrag);
        if (!st.dragTarget) st.dragTarget = handlerFor(hit, kBeginDrag);
        data = eventData(id, st);
        send(downTarget, kPointerDown, data, &PointerHandler::onPointerDown);
        return;
    }
    if (st.pressed && !up) {
        // With the default of 10 and a DPI scale of 2, the pointer must be 20 pixels from where
        // the press began. It is the straight distance that counts, not the path travelled.
        float threshold = dragThreshold * screenOf(runtime_).dpiScale;
        if (st.dragTarget && !st.dragging && (position - st.pressPosition).length() >= threshold) {
            st.dragging = true;
            data = eventData(id, st);
            send(st.dragTarget.get(), kBeginDrag, data, &PointerHandler::onBeginDrag);
            // A drag taken by someone else ends the press: up, and no click.
            if (st.pressTarget && st.pressTarget != st.dragTarget) {
                // For a button inside a draggable list, the button gets its up here and the list
                // keeps the drag. When one object owns both press and drag, the press goes on and
                // a click may still follow.
                send(st.pressTarget.get(), kPointerUp, data, &PointerHandler::onPointerUp);
                st.pressTarget = nullptr;
                st.eligibleForClick = false;
            }
        }
        // Also runs in the frame the drag begins, so begin drag is followed at once by a drag if
        // the pointer moved in that frame.
        if (st.dragging && (st.delta.x != 0 || st.delta.y != 0)) {
            data = eventData(id, st);
            send(st.dragTarget.get(), kDrag, data, &PointerHandler::onDrag);
        }
        return;
    }
    if (up && st.pressed) {
        data = eventData(id, st);
        Object* pressTarget = st.pressTarget.get();
        send(pressTarget, kPointerUp, data, &PointerHandler::onPointerUp);
        // The nearest click handler under the pointer must be the object that took the press. If
        // an icon took the down but only its parent handles click, the two differ and no click is
        // sent.
        if (st.eligibleForClick && pressTarget && handlerFor(hit, kPointerClick) == pressTarget)
            send(pressTarget, kPointerClick, data, &PointerHandler::onPointerClick);
        // `data` was taken before the flags are reset below, so the handler still sees dragging as
        // true.
        if (st.dragging) send(st.dragTarget.get(), kEndDrag, data, &PointerHandler::onEndDrag);
        st.pressed = false;
        st.dragging = false;
        st.eligibleForClick = false;
        st.pressTarget = nullptr;
        st.dragTarget = nullptr;
        if (leaves) {
            exitAll(st, data);
            st.hit = nullptr;
            st.overUi = false;
        }
    }
}

void EventSystem::updateHover(PointerState& st, Object* hit, const PointerEventData& data) {
    Object* old = st.entered.empty() ? nullptr : st.entered.front().get();
    // A null hit returns early only when nothing was entered. If the front Ref has gone null, its
    // surviving parents still need their exit.
    if (old == hit && (hit || st.entered.empty())) return;
    std::vector<Object*> chain;
    for (Object* o = hit; o; o = o->parent()) chain.push_back(o);
    // Leave what is not shared with the new chain, deepest first.
    for (auto& ref : st.entered) {
        Object* o = ref.get();
        if (!o || std::find(chain.begin(), chain.end(), o) != chain.end()) continue;
        send(o, kPointerExit, data, &PointerHandler::onPointerExit);
    }
    // Moving from an icon to a label in the same button exits the icon and enters the label. The
    // button is in both chains and hears nothing.
    std::vector<Object*> before;
    for (auto& ref : st.entered) {
        if (Object* o = ref.get()) before.push_back(o);
    }
    for (Object* o : chain) {
        if (std::find(before.begin(), before.end(), o) != before.end()) continue;
        send(o, kPointerEnter, data, &PointerHandler::onPointerEnter);
    }
    st.entered.clear();
    for (Object* o : chain) st.entered.emplace_back(o);
}

void EventSystem::exitAll(PointerState& st, const PointerEventData& data) {
    // The list is taken out of the state first, so the pointer already counts as over nothing
    // while the exit handlers run. The clear makes that certain, as a moved-from vector has
    // unspecified contents.
    auto entered = std::move(st.entered);
    st.entered.clear();
    for (auto& ref : entered) send(ref.get(), kPointerExit, data, &PointerHandler::onPointerExit);
}

}  // namespace engine

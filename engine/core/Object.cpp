/*
 * Implements the object tree: activation, attaching components, walking the subtree and moving it
 * between scenes. An object's effective state is derived from its own flag and those of its
 * ancestors, so a change at one node is compared before and after and then passed to the
 * components below it. Hooks can change the tree while this happens, so lists are gathered first
 * and each entry is checked again before use.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

Object::Object(Runtime& runtime, Scene& scene, std::string name)
    : runtime_(runtime), scene_(&scene), name_(std::move(name)) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->object().activeSelf_) return false;
    }
    return true;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the flag changes; the comparison afterwards decides whether any hooks
    // are due.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    transform_.hierarchyChangedHere();
    hierarchyActivationChanged(was);
}

void Object::hierarchyActivationChanged(bool wasActive) {
    bool now = activeInHierarchy();
    // Nothing changes in effect when an ancestor is inactive. In an unloaded scene the new flag is
    // kept without running hooks.
    if (now == wasActive || !scene_->isLoaded() || destroying_) return;
    // Collect first: hooks may reshape the hierarchy.
    // This object and every descendant whose own flag is on: exactly the ones that changed.
    std::vector<Ref<Object>> affected;
    // A child whose own flag is off was inactive before and stays so, hence its whole branch is
    // skipped. Parents come before their children.
    std::function<void(Object&)> collect = [&](Object& o) {
        affected.emplace_back(&o);
        for (Transform* child : o.transform_.children()) {
            if (child->object().activeSelf_) collect(child->object());
        }
    };
    collect(*this);
    for (auto& ref : affected) {
        Object* o = ref.get();
        // An earlier hook may have ended this object; its Ref then reads as none.
        if (!o) continue;
        std::vector<Ref<Component>> components;
        for (auto& c : o->components_) components.emplace_back(c.get());
        for (auto& cref : components) {
            Component* c = cref.get();
            if (!c) continue;
            // Checked again for each component, since a hook that just ran may have switched the
            // object off.
            if (now && o->activeInHierarchy()) {
                runtime_.activate(*c);
            } else if (!now) {
                runtime_.deactivate(*c);
            }
        }
    }
}

void Object::attach(std::unique_ptr<Component> component) {
    // The back pointer and the list entry are set before the runtime is told, so code it runs can
    // already use object() and getComponent().
    component->object_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    runtime_.componentAdded(c);
}

bool Object::walk(bool includeInactive, const std::function<bool(const Object&)>& visit) const {
    // Returning true skips only this branch; false would stop the whole walk.
    if (!includeInactive && !activeSelf_) return true;
    if (!visit(*this)) return false;
    // Copy: a visitor may add children.
    auto children = transform_.children();
    for (Transform* child : children) {
        if (!child->object().walk(includeInactive, visit)) return false;
    }
    return true;
}

Object* Object::parent() const {
    Transform* p = transform_.parent();
    return p ? &p->object() : nullptr;
}

Object* Object::find(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? &t->object() : nullptr;
}

void Object::bind(Subscription subscription) {
    if (bound_.size() >= pruneBoundAt_) {
        std::erase_if(bound_, [](const Subscription& s) { return !s.active(); });
        // Clean up again when the live ones have doubled: constant work per bind on average.
        pruneBoundAt_ = std::max<std::size_t>(16, bound_.size() * 2);
    }
    bound_.push_back(std::move(subscription));
}

void Object::destroy() {
    runtime_.destroy(*this);
}

void Object::adoptSceneOf(Object* newParent) {
    // Without a new parent the object stays in its present scene.
    if (newParent && newParent->scene_ != scene_) setSceneRecursive(newParent->scene_);
}

void Object::setSceneRecursive(Scene* target) {
    // Gathered before anything moves, with inactive objects included, so that no part of the
    // subtree is left behind in the old scene.
    std::vector<Object*> subtree;
    walk(true, [&](const Object& o) {
        subtree.push_back(const_cast<Object*>(&o));
        return true;
    });
    for (Object* o : subtree) {
        auto& from = o->scene_->objects_;
        auto it = std::find_if(from.begin(), from.end(),
                               [o](const std::unique_ptr<Object>& p) { return p.get() == o; });
        if (it == from.end()) continue;
        // Only the owning pointer moves. The object keeps its address, so pointers to it stay
        // valid, and the emptied slot is erased afterwards.
        target->objects_.push_back(std::move(*it));
        from.erase(it);
        o->scene_ = target;
    }
}

}  // namespace engine

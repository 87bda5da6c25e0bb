#pragma once
// A scene object: a name, a transform, an active flag and the components that
// give it behaviour. Its scene owns it; destroying it is deferred to the end of
// the frame, after which every Ref to it (and to its components) reads as none.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/core/Transform.h"

namespace engine {

class Runtime;
class Scene;

class Object {
public:
    Object(Runtime& runtime, Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) {
        name_ = std::move(name);
        Transform::pathChanged();
    }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Runtime& runtime() const { return runtime_; }
    const Lifetime& lifetime() const { return lifetime_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Runs enable hooks (and creation hooks not yet run) below this object when
    // it becomes active in the hierarchy, disable hooks when it stops being so.
    void setActive(bool active);

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = componentCast<T>(c.get()); t && c->lifetime().alive()) return t;
        }
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        walk(includeInactive, [&](const Object& o) {
            if (!found) found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        walk(includeInactive, [&](const Object& o) {
            for (const auto& c : o.components_) {
                if (auto* t = componentCast<T>(c.get())) out.push_back(t);
            }
            return true;
        });
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Object* parent() const;
    // The object at "A/B/C" below this one, active or not; nullptr when absent.
    Object* find(std::string_view path) const;

    // Marks this object and everything below it for removal at the end of the frame.
    void destroy();
    bool isDestroying() const { return destroying_; }
    // Runs once when the object goes away (subscriptions and timers bound to it).
    void onDestroyed(std::function<void()> callback) {
        destroyCallbacks_.push_back(std::move(callback));
    }
    // Ends `subscription` when the object goes away (Subscription::addTo). Subscriptions that
    // ended earlier are dropped as new ones come, so binding one per press or per visit does
    // not make a long-lived object grow.
    void bind(Subscription subscription);
    // Bound subscriptions still held (ended ones wait for the next clean-up).
    std::size_t boundCount() const { return bound_.size(); }

private:
    friend class Transform;
    friend class Runtime;
    friend class Scene;

    void attach(std::unique_ptr<Component> component);
    // Depth-first over this object and its children; `visit` returns false to stop.
    bool walk(bool includeInactive, const std::function<bool(const Object&)>& visit) const;
    void hierarchyActivationChanged(bool wasActive);
    void adoptSceneOf(Object* newParent);
    void setSceneRecursive(Scene* scene);

    Runtime& runtime_;
    Scene* scene_;
    std::string name_;
    Transform transform_{*this};
    bool activeSelf_ = true;
    bool destroying_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::function<void()>> destroyCallbacks_;
    std::vector<Subscription> bound_;
    std::size_t pruneBoundAt_ = 16;
    Lifetime lifetime_;
};

}  // namespace engine

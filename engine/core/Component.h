#pragma once
// Base of everything that gives an object behaviour. The runtime calls the
// hooks below. Per-frame work is opt-in: a component joins the per-frame lists
// when it starts, and a class that does not override update() or lateUpdate()
// is dropped from that list the first time the base version runs, so idle
// components cost nothing after one frame, and those never started nothing at all.

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/task/Task.h"

namespace engine {

class Object;
class Runtime;
class Transform;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Transform& transform() const;
    Runtime& runtime() const;
    const Lifetime& lifetime() const { return lifetime_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a task owned by this component; its first step runs inside this call.
    TaskHandle startTask(Task task);
    void stopAllTasks();

protected:
    // Creation: once, when the object is first active after the component is added.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    // Before the first frame the component runs in.
    virtual void start() {}
    virtual void update() { wantsUpdate_ = false; }
    virtual void lateUpdate() { wantsLateUpdate_ = false; }
    // Once, when the component or its object goes away.
    virtual void onDestroy() {}

private:
    friend class Object;
    friend class Runtime;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not yet
    bool started_ = false;
    bool destroying_ = false;
    bool ended_ = false;  // its disable and destroy hooks have run
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;
    std::uint64_t updatePlace_ = 0;  // its place in the runtime's per-frame lists
    std::uint64_t lateUpdatePlace_ = 0;
    Subscription updateEntry_;
    Subscription lateUpdateEntry_;
    Lifetime lifetime_;
};

}  // namespace engine

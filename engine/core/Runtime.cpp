#include "engine/core/Runtime.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/net/WebRequests.h"
#include "engine/notification/LocalNotifications.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CullingGroup.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiContext.h"

namespace engine {
namespace {
// Live runtimes, oldest first: the newest is current. Tests make and drop them in any order.
std::vector<Runtime*>& liveRuntimes() {
    static std::vector<Runtime*> live;
    return live;
}
}  // namespace

BuildScope::BuildScope(Runtime& runtime) : runtime_(runtime) {
    runtime_.beginBuild();
}
BuildScope::~BuildScope() {
    runtime_.endBuild();
}

Object& instantiate(Runtime& runtime, const Prefab& prefab, Object* parent) {
    return runtime.instantiate(prefab, parent);
}

Component* findFirstActive(const Runtime& runtime, Component* (*componentOf)(const Object&)) {
    for (Scene* scene : runtime.scenes_.loadedScenes()) {
        for (const auto& object : scene->objects()) {
            if (!object->activeInHierarchy()) continue;
            if (Component* found = componentOf(*object)) return found;
        }
    }
    return nullptr;
}

Runtime& currentRuntime() {
    return Runtime::current();
}
Runtime* currentRuntimeOrNull() {
    return Runtime::currentOrNull();
}
Time& timeOf(Runtime& runtime) {
    return runtime.time();
}
double realtimeNowOf(const Runtime& runtime) {
    return runtime.realtimeNow();
}
Application& appOf(Runtime& runtime) {
    return runtime.app();
}
Random& randomOf(Runtime& runtime) {
    return runtime.random();
}
const LocalClock& clockOf(const Runtime& runtime) {
    return runtime.clock();
}
SceneManager& scenesOf(Runtime& runtime) {
    return runtime.scenes();
}
TimerQueue& timersOf(Runtime& runtime) {
    return runtime.timers();
}
TweenManager& tweensOf(Runtime& runtime) {
    return runtime.tweens();
}
UpdateList& frameUpdatesOf(Runtime& runtime) {
    return runtime.frameUpdates();
}
Input& inputOf(Runtime& runtime) {
    return runtime.input();
}
EventSystem& eventSystemOf(Runtime& runtime) {
    return runtime.eventSystem();
}
AudioSystem& audioOf(Runtime& runtime) {
    return runtime.audio();
}
LocalNotifications& notificationsOf(Runtime& runtime) {
    return runtime.notifications();
}
WebRequests& webOf(Runtime& runtime) {
    return runtime.web();
}
Screen& screenOf(Runtime& runtime) {
    return runtime.screen();
}
UiContext& uiOf(Runtime& runtime) {
    return runtime.ui();
}

Runtime::Runtime(uint64_t seed)
    : random_(seed),
      clock_(std::make_unique<SystemLocalClock>()),
      input_(std::make_unique<Input>()),
      eventSystem_(std::make_unique<EventSystem>(*this)),
      audio_(std::make_unique<AudioSystem>(*this)),
      notifications_(std::make_unique<LocalNotifications>()),
      web_(std::make_unique<WebRequests>()),
      screen_(std::make_unique<Screen>()),
      ui_(std::make_unique<UiContext>()) {
    liveRuntimes().push_back(this);
}

Runtime::~Runtime() {
    // Objects go first, with their hooks, while the schedulers still exist.
    scenes_.unloadAll();
    std::erase(liveRuntimes(), this);
}

Runtime& Runtime::current() {
    Runtime* runtime = currentOrNull();
    if (!runtime) throw std::logic_error("No engine::Runtime exists: make one before using scenes");
    return *runtime;
}

Runtime* Runtime::currentOrNull() {
    auto& live = liveRuntimes();
    return live.empty() ? nullptr : live.back();
}

void Runtime::step(float dt) {
    advanceClocks(dt);                               // 1. clocks
    notifications_->deliverDue(*clock_);             //    the device shows what is due
    runInputPhase();                                 // 2. input and UI events
    scenes_.advance();                               // 3. scene loading
    runStartHooks();                                 // 4. before the first frame
    frameUpdates_.run();                             // 5. per-frame hooks and stream
    timers_.advance(time_.time);                     // 6. due timers
    web_->deliverCompleted();                        //    answers of web requests
    tasks_.resumeDue(time_.frameCount, time_.time);  // 7. due tasks
    tweens_.update();                                // 8. tweens
    lateFrameUpdates_.run();                         // 9. late per-frame hooks
    sweepDestroyed();                                // 10. destroyed objects go away
    runRenderPhase();                                // 11. render
}

double Runtime::realtimeNow() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
}

void Runtime::advanceClocks(float dt) {
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup = realtimeNow();
    ++time_.frameCount;
    tasks_.setClock(time_.frameCount, time_.time);
}

void Runtime::runInputPhase() {
    if (inputPhase_) inputPhase_();  // the platform pushes its events first
    input_->update();
    eventSystem_->process(*input_);
}

void Runtime::runRenderPhase() {
    CameraBrain::driveAll(*this);  // also headless: game code reads the camera
    CullingGroup::updateAll(*this);
    if (renderPhase_) renderPhase_();
}

void Runtime::runStartHooks() {
    // Components enabled by a start hook are started in this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_ || c->destroying_ || !c->enableCalled_) continue;
        c->started_ = true;
        joinFrameLists(*c);
        c->start();
    }
    pendingStart_.clear();
}

Object* Runtime::findObject(const std::string& name) const {
    for (Scene* scene : scenes_.loadedScenes()) {
        for (const auto& object : scene->objects()) {
            if (object->name() == name) return object.get();
        }
    }
    return nullptr;
}

Object& Runtime::instantiate(const Prefab& prefab, Object* parent) {
    Scene* scene = parent ? &parent->scene() : scenes_.activeScene();
    if (!scene) throw std::logic_error("instantiate(" + prefab.name + "): no scene is loaded");
    BuildScope building(*this);
    Object& object = scene->createObject(prefab.name, parent);
    if (prefab.build) prefab.build(object);
    return object;
}

void Runtime::endBuild() {
    if (--buildDepth_ > 0) return;
    // Hooks may add components, which then run at once; walk by index.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i].get();
        if (c && c->object().scene().isLoaded() && c->object().activeInHierarchy()) activate(*c);
    }
    pendingAwake_.clear();
}

void Runtime::componentAdded(Component& c) {
    // Its places in the per-frame lists are taken now, in the order components are added; the
    // entries go in when it starts, so one that never starts (on an object never shown) costs
    // nothing each frame.
    c.updatePlace_ = frameUpdates_.reserve();
    c.lateUpdatePlace_ = lateFrameUpdates_.reserve();
    if (buildDepth_ > 0 || !c.object().scene().isLoaded()) {
        pendingAwake_.emplace_back(&c);
        return;
    }
    if (c.object().activeInHierarchy()) activate(c);
}

void Runtime::joinFrameLists(Component& c) {
    c.updateEntry_ = frameUpdates_.insert(c.updatePlace_, [&c] {
        if (!c.enableCalled_ || c.destroying_) return;
        c.update();
        if (!c.wantsUpdate_) c.updateEntry_.dispose();
    });
    c.lateUpdateEntry_ = lateFrameUpdates_.insert(c.lateUpdatePlace_, [&c] {
        if (!c.enableCalled_ || c.destroying_) return;
        c.lateUpdate();
        if (!c.wantsLateUpdate_) c.lateUpdateEntry_.dispose();
    });
}

void Runtime::activate(Component& c) {
    if (c.destroying_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // The creation hook may have switched the object or the component off.
    if (c.enabled_ && !c.enableCalled_ && !c.destroying_ && c.object().activeInHierarchy()) {
        c.enableCalled_ = true;
        c.onEnable();
        if (!c.started_) pendingStart_.emplace_back(&c);
    }
}

void Runtime::deactivate(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    c.onDisable();
}

void Runtime::destroy(Object& object) {
    if (object.destroying_) return;
    // Everything below is marked now and goes at the sweep even if a hook moves it
    // elsewhere in the meantime.
    object.walk(true, [this](const Object& o) {
        auto& marked = const_cast<Object&>(o);
        marked.destroying_ = true;
        pendingDestroy_.emplace_back(&marked);
        return true;
    });
}

void Runtime::destroy(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    pendingComponentDestroy_.emplace_back(&component);
}

void Runtime::sweepDestroyed() {
    // Destroy hooks may destroy more; keep going until nothing is pending.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& ref : components) {
            if (Component* c = ref.get()) destroyComponentNow(*c);
        }
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : objects) {
            if (Object* o = ref.get()) destroyNow(*o);
        }
    }
}

void Runtime::endComponent(Component& c) {
    if (c.ended_) return;
    c.ended_ = true;
    c.destroying_ = true;
    deactivate(c);
    if (c.awoken_) c.onDestroy();
    tasks_.stopOwnedBy(&c);
    c.updateEntry_.dispose();
    c.lateUpdateEntry_.dispose();
}

void Runtime::destroyComponentNow(Component& c) {
    Object& owner = c.object();
    endComponent(c);
    c.lifetime_.end();
    std::erase_if(owner.components_,
                  [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

std::vector<Object*> Runtime::subtreeOf(Object& root) {
    std::vector<Object*> subtree;
    root.walk(true, [&](const Object& o) {
        subtree.push_back(const_cast<Object*>(&o));
        return true;
    });
    return subtree;
}

void Runtime::destroyNow(Object& root) {
    // Hooks first. They may add components or children to what is going away, so
    // go round again until a pass finds nothing new to end. Walk by index:
    // a hook may add to the very list being walked.
    for (bool ranHooks = true; ranHooks;) {
        ranHooks = false;
        for (Object* o : subtreeOf(root)) {
            o->destroying_ = true;
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.ended_) continue;
                endComponent(c);
                ranHooks = true;
            }
            if (!o->destroyCallbacks_.empty()) {
                auto callbacks = std::move(o->destroyCallbacks_);
                o->destroyCallbacks_.clear();
                for (auto& cb : callbacks) cb();
                ranHooks = true;
            }
            if (!o->bound_.empty()) {
                auto bound = std::move(o->bound_);
                o->bound_.clear();
                for (auto& subscription : bound) subscription.dispose();
                ranHooks = true;
            }
        }
    }
    // Then the references read as none and the memory goes.
    std::vector<Object*> subtree = subtreeOf(root);
    for (Object* o : subtree) {
        for (auto& c : o->components_) c->lifetime_.end();
        o->lifetime_.end();
    }
    Transform::pathChanged();
    if (Transform* p = root.transform_.parent()) std::erase(p->children_, &root.transform_);
    root.transform_.parent_ = nullptr;
    root.transform_.moved();
    // Out of their scenes' lists in one pass over each list, however many go (a scene closing
    // takes thousands): only those whose lifetime just ended can be among them. Then freed one
    // by one in the order of the subtree, as before.
    std::vector<std::pair<Object*, std::size_t>> places;  // each object and its place in subtree
    places.reserve(subtree.size());
    for (std::size_t i = 0; i < subtree.size(); ++i) places.emplace_back(subtree[i], i);
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
        return std::less<const Object*>()(a.first, b.first);
    });
    const auto byObject = [](const std::pair<Object*, std::size_t>& a, const Object* b) {
        return std::less<const Object*>()(a.first, b);
    };
    std::vector<Scene*> scenes;
    for (Object* o : subtree) {
        if (std::find(scenes.begin(), scenes.end(), o->scene_) == scenes.end())
            scenes.push_back(o->scene_);
    }
    std::vector<std::unique_ptr<Object>> doomed(subtree.size());
    // The objects whose lifetime just ended are those in `places`: each is looked for there by
    // its address alone, and one outside the subtree's range of addresses is passed at once, so
    // the pass never reads the scene's other objects (thousands, scattered in memory).
    const Object* lowest = places.empty() ? nullptr : places.front().first;
    const Object* highest = places.empty() ? nullptr : places.back().first;
    for (Scene* scene : scenes) {
        auto& owned = scene->objects_;
        bool took = false;
        for (auto& p : owned) {
            const Object* o = p.get();
            if (std::less<const Object*>()(o, lowest) || std::less<const Object*>()(highest, o))
                continue;
            auto at = std::lower_bound(places.begin(), places.end(), o, byObject);
            if (at == places.end() || at->first != o) continue;
            doomed[at->second] = std::move(p);
            took = true;
        }
        if (took) std::erase_if(owned, [](const std::unique_ptr<Object>& p) { return !p; });
    }
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        subtree[i]->transform_.children_.clear();
        doomed[i].reset();
    }
}

}  // namespace engine

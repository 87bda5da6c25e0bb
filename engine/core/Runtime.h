#pragma once
// The runtime: owns the scenes, the clocks and the schedulers, and runs one
// frame at a time. step() is the whole frame, phase by phase.
//
// This header is for the code that makes, steps or wires up a runtime. Components and
// managers reach its parts through RuntimeParts.h, templates through Prefab.h and
// managers through FindObjectOfType.h, so a change here rebuilds little.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FindObjectOfType.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TimerQueue.h"
#include "engine/core/UpdateList.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class AudioSystem;
class EventSystem;
class Input;
class LocalNotifications;
class Scene;
struct Screen;
struct UiContext;
class WebRequests;

class Runtime {
public:
    explicit Runtime(uint64_t seed = 1);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime the calling code runs in (the most recently made live one).
    static Runtime& current();
    static Runtime* currentOrNull();

    // One frame of `dt` seconds (before time scale).
    void step(float dt);

    // Wall seconds since the runtime was made, read now (time().realtimeSinceStartup is
    // the value at the start of the frame).
    double realtimeNow() const;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Application& app() { return app_; }
    Random& random() { return random_; }
    const LocalClock& clock() const { return *clock_; }
    void setClock(std::unique_ptr<LocalClock> clock) { clock_ = std::move(clock); }
    SceneManager& scenes() { return scenes_; }
    TaskScheduler& tasks() { return tasks_; }
    TimerQueue& timers() { return timers_; }
    TweenManager& tweens() { return tweens_; }
    UpdateList& frameUpdates() { return frameUpdates_; }
    UpdateList& lateFrameUpdates() { return lateFrameUpdates_; }
    // Devices: input state and UI events (input phase), sound, local notifications (shown
    // when due, after the clocks), web requests (answers delivered before the tasks resume),
    // the game view, UI settings.
    Input& input() { return *input_; }
    EventSystem& eventSystem() { return *eventSystem_; }
    AudioSystem& audio() { return *audio_; }
    LocalNotifications& notifications() { return *notifications_; }
    WebRequests& web() { return *web_; }
    Screen& screen() { return *screen_; }
    UiContext& ui() { return *ui_; }

    // Platform phases of the frame (input before scene loading, drawing at the end).
    void setInputPhase(std::function<void()> phase) { inputPhase_ = std::move(phase); }
    void setRenderPhase(std::function<void()> phase) { renderPhase_ = std::move(phase); }

    // The first object, active in the hierarchy, of class T in the loaded scenes.
    template <class T>
    T* findObjectOfType() const {
        return engine::findObjectOfType<T>(*this);
    }
    // Every object named `name` in the loaded scenes, active or not, first one.
    Object* findObject(const std::string& name) const;

    // A new object from a template, under `parent` (or a root of the active scene).
    Object& instantiate(const Prefab& prefab, Object* parent = nullptr);
    // Deferred to the end of the frame.
    void destroy(Object& object);
    void destroy(Component& component);

    // While building (a scene builder, a prefab), creation hooks wait for endBuild().
    // Prefer BuildScope, which ends the build on every way out.
    void beginBuild() { ++buildDepth_; }
    void endBuild();

private:
    friend class Object;
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    friend Component* findFirstActive(const Runtime&, Component* (*)(const Object&));

    // Phases of the frame, in order.
    void advanceClocks(float dt);
    void runInputPhase();
    void runStartHooks();
    void sweepDestroyed();
    void runRenderPhase();

    // Lifecycle plumbing used by objects, components and scenes.
    void componentAdded(Component& component);
    void joinFrameLists(Component& component);
    void activate(Component& component);
    void deactivate(Component& component);
    void destroyNow(Object& object);
    static std::vector<Object*> subtreeOf(Object& root);
    void destroyComponentNow(Component& component);
    void endComponent(Component& component);

    Time time_;
    Application app_;
    Random random_;
    std::unique_ptr<LocalClock> clock_;
    TaskScheduler tasks_;
    TimerQueue timers_;
    TweenManager tweens_{time_};
    UpdateList frameUpdates_;
    UpdateList lateFrameUpdates_;
    SceneManager scenes_{*this};
    std::function<void()> inputPhase_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<EventSystem> eventSystem_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<LocalNotifications> notifications_;
    std::unique_ptr<WebRequests> web_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<UiContext> ui_;
    std::function<void()> renderPhase_;

    int buildDepth_ = 0;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();
};

}  // namespace engine

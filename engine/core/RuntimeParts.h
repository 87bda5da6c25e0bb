#pragma once
// The parts of a runtime, reached without its definition: what components and
// managers use of the runtime they run in.
//
//   engine::tweensOf(runtime()).to(...);
//   const float dt = engine::timeOf(runtime()).deltaTime;
//
// Include the part's own header to use it (Time.h, TweenManager.h, Input.h ...).
// Runtime.h is for the code that makes, steps or wires up a runtime.

namespace engine {

class Application;
class AudioSystem;
class EventSystem;
class Input;
class LocalClock;
class LocalNotifications;
class Random;
class Runtime;
class SceneManager;
struct Screen;
class TimerQueue;
struct Time;
class TweenManager;
struct UiContext;
class UpdateList;
class WebRequests;

// The runtime the calling code runs in (the most recently made live one), as
// Runtime::current() and Runtime::currentOrNull().
Runtime& currentRuntime();
Runtime* currentRuntimeOrNull();

// The same parts as the runtime's accessors of the same name.
Time& timeOf(Runtime& runtime);
// Wall seconds since the runtime was made, read now (Runtime::realtimeNow).
double realtimeNowOf(const Runtime& runtime);
Application& appOf(Runtime& runtime);
Random& randomOf(Runtime& runtime);
const LocalClock& clockOf(const Runtime& runtime);
SceneManager& scenesOf(Runtime& runtime);
TimerQueue& timersOf(Runtime& runtime);
TweenManager& tweensOf(Runtime& runtime);
UpdateList& frameUpdatesOf(Runtime& runtime);
Input& inputOf(Runtime& runtime);
EventSystem& eventSystemOf(Runtime& runtime);
AudioSystem& audioOf(Runtime& runtime);
LocalNotifications& notificationsOf(Runtime& runtime);
WebRequests& webOf(Runtime& runtime);
Screen& screenOf(Runtime& runtime);
UiContext& uiOf(Runtime& runtime);

}  // namespace engine

#pragma once
// A whole game for scenario tests: the real "Main" and "UI" scenes on a fresh
// data directory, a manual clock, a fixed seed, stepped 1/30 s at a time.
// restart() ends the process the way a closed app does and starts a new one
// on the same files.

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/save/Preferences.h"
#include "engine/save/SaveStore.h"
#include "tests/support/TempDir.h"
#include "tests/support/Touch.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace lumenhall::testing {

class GameWorld {
public:
    static constexpr float kFrame = 1.0f / 30.0f;

    GameWorld();
    ~GameWorld();

    // Builds the runtime and registers the scenes; call before start() to
    // change the clock, the language or the scene load times.
    engine::Runtime& runtime();
    engine::ManualClock& clock() { return *clock_; }
    engine::SaveStore& store();
    const std::filesystem::path& dataDir() const { return dir_.path(); }

    // Loads "Main" and steps until the start sequence has run (or `maxFrames` pass).
    void start(int maxFrames = 30);
    void frames(int count);
    void seconds(double s) { frames(static_cast<int>(s * 30.0 + 0.5)); }
    // `s` seconds in frames of the given lengths, taken in turn (uneven, as a window steps).
    void seconds(double s, std::initializer_list<float> frameLengths);
    // A finger down and up on the element (or the screen point), a frame each.
    void tap(const engine::Object& element) { testing::tap(runtime(), element, kFrame); }
    void tap(engine::Vec2 at) { testing::tap(runtime(), at, kFrame); }
    // Background, quit, and a new process on the same files and clock.
    void restart();
    // Ends the current process without going to the background first (a crash).
    void kill();
    // Moves the clock of the next process on: time that passes while the game is closed.
    void passWhileClosed(double seconds);

    bool started() const;

private:
    void boot();

    TempDir dir_;
    std::unique_ptr<engine::SaveStore> store_;
    std::unique_ptr<engine::Preferences> prefs_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::ManualClock* clock_ = nullptr;
    engine::DateTime clockNow_ = engine::DateTime::fromCivil(2026, 12, 22, 21, 0, 0);
};

}  // namespace lumenhall::testing

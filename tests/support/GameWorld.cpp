/*
 * Builds a game process in memory, steps it, and tears it down so that another can start on the
 * same directory. boot() runs on demand from runtime() or store() and makes the stores, clock,
 * runtime and scenes together. kill() drops them but keeps the directory and the clock's time,
 * from which the next boot() goes on.
 */
#include "tests/support/GameWorld.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/notification/LocalNotifications.h"
#include "game/core/GameMgr.h"
#include "game/master/MasterData.h"
#include "game/scenes/GameScenes.h"
#include "platform/content/GeneratedSounds.h"
#include "tests/support/GameData.h"

namespace lumenhall::testing {

// The game's clips, as every run registers them; made once (clips are read-only and shared).
const engine::ClipRegistry& gameClips() {
    static const engine::ClipRegistry clips = [] {
        engine::ClipRegistry made;
        platform::registerSounds(made);
        return made;
    }();
    return clips;
}

GameWorld::GameWorld() = default;

GameWorld::~GameWorld() {
    kill();
}

void GameWorld::boot() {
    std::string error;
    store_ = engine::SaveStore::open(dir_.path(), error);
    prefs_ = engine::Preferences::open(dir_.path(), error);
    if (!store_ || !prefs_) throw std::runtime_error("test data directory: " + error);
    runtime_ = std::make_unique<engine::Runtime>(1);
    auto clock = std::make_unique<engine::ManualClock>(clockNow_);
    // The raw pointer is taken before the clock is moved into the runtime, and kill() clears it
    // along with the runtime.
    clock_ = clock.get();
    runtime_->setClock(std::move(clock));
    runtime_->app().systemLanguage = "ja";
    runtime_->notifications().keepIn(dir_.path());
    runtime_->audio().clips() = gameClips();
    GameEnvironment env{store_.get(), prefs_.get(), LUMENHALL_ASSET_DIR, &gameMaster()};
    registerGameScenes(runtime_->scenes(), env);
}

engine::Runtime& GameWorld::runtime() {
    if (!runtime_) boot();
    return *runtime_;
}

engine::SaveStore& GameWorld::store() {
    if (!store_) boot();
    return *store_;
}

// Running out of frames raises no error, so a caller that depends on the start checks started().
void GameWorld::start(int maxFrames) {
    runtime().scenes().loadScene("Main");
    for (int i = 0; i < maxFrames && !started(); ++i) runtime_->step(kFrame);
}

bool GameWorld::started() const {
    if (!runtime_) return false;
    GameMgr* game = runtime_->findObjectOfType<GameMgr>();
    return game && game->isRunning();
}

void GameWorld::frames(int count) {
    for (int i = 0; i < count; ++i) runtime().step(kFrame);
}

void GameWorld::seconds(double s, std::initializer_list<float> frameLengths) {
    double played = 0;
    // The tolerance keeps rounding from adding a tiny last frame. With s = 0.1 and lengths 0.04
    // and 0.03, the steps are 0.04, 0.03 and a shortened 0.03. The list needs a positive length
    // for the loop to end.
    while (played + 1e-6 < s) {
        for (float dt : frameLengths) {
            if (played + 1e-6 >= s) break;
            const float step = static_cast<float>(std::min<double>(dt, s - played));
            runtime().step(step);
            played += step;
        }
    }
}

void GameWorld::restart() {
    if (runtime_) {
        // Both signals go out while the stores are still open, so their handlers can still save.
        runtime_->app().setPaused(true);
        runtime_->app().quitting.emit();
    }
    kill();
}

void GameWorld::kill() {
    // The time is read before the runtime goes, and the runtime goes before the stores, whose raw
    // pointers its scenes were given.
    if (clock_) clockNow_ = clock_->now();
    runtime_.reset();
    clock_ = nullptr;
    prefs_.reset();
    store_.reset();
}

void GameWorld::passWhileClosed(double seconds) {
    // In a running game the added time would be lost, since kill() overwrites clockNow_ from the
    // live clock.
    if (runtime_) throw std::logic_error("passWhileClosed: the game is still running");
    clockNow_ = clockNow_.addSeconds(seconds);
}

}  // namespace lumenhall::testing

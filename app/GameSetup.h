#pragma once
// What every run of the game needs, windowed or headless: the save files,
// the preferences, the runtime with the device's language, and the game's
// scenes registered. Made by a factory, so a bad data directory is an error
// message rather than a half-built game.

#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/Subscription.h"
#include "engine/save/DirectoryLock.h"
#include "engine/save/Preferences.h"
#include "engine/save/SaveStore.h"
#include "game/master/MasterData.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace lumenhall::app {

class GameSetup {
public:
    static std::unique_ptr<GameSetup> open(const Options& options, std::string& error);
    // As open(), writing the error as one line on stderr.
    static std::unique_ptr<GameSetup> openOrReport(const Options& options);
    ~GameSetup();

    engine::Runtime& runtime() { return *runtime_; }
    engine::SaveStore& store() { return *store_; }
    engine::Preferences& prefs() { return *prefs_; }
    // Whether the data directory held save data when the run began.
    bool foundSaveData() const { return foundSaveData_; }

    // The end of the process: the app goes to the background, then quits.
    void close();

private:
    GameSetup() = default;

    std::unique_ptr<engine::DirectoryLock> lock_;  // first: held until every file is written
    std::unique_ptr<engine::SaveStore> store_;
    std::unique_ptr<engine::Preferences> prefs_;
    std::unique_ptr<MasterData> master_;        // read-only tables the scenes point into
    std::unique_ptr<engine::Runtime> runtime_;  // goes first, while the files still exist
    engine::Subscription durableWhilePaused_;
    bool closed_ = false;
    bool foundSaveData_ = false;
};

// "ja_JP.UTF-8" -> "ja-JP"; "en" when the environment names no language.
std::string systemLanguageFromEnvironment();

}  // namespace lumenhall::app

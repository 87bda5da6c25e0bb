#pragma once
// The game's scenes: "Title" (the opening video and the tap to start), "Main"
// (the museum, its managers and tuning values), "UI" (the interface
// managers) and "BackendTest" (BackendTestScene.h), registered with the runtime's scene manager.

#include <filesystem>

namespace engine {
class Preferences;
class SaveStore;
class SceneManager;
class Scene;
}  // namespace engine

namespace lumenhall {

class MasterData;

// What the scenes take from the process that runs them.
struct GameEnvironment {
    engine::SaveStore* store = nullptr;    // the save files
    engine::Preferences* prefs = nullptr;  // the preference store
    std::filesystem::path assetDir;        // master data (assets/)
    const MasterData* master = nullptr;    // the loaded master tables, MstMgr's settings
};

// Also sets up the first run: right after the first scene of the launch has loaded, the
// first-run documents go into the preference store (AppInitMgr).
void registerGameScenes(engine::SceneManager& scenes, const GameEnvironment& env);

void buildTitleScene(engine::Scene& scene, const GameEnvironment& env);

void buildMainScene(engine::Scene& scene, const GameEnvironment& env);
void buildUiScene(engine::Scene& scene, const GameEnvironment& env);

}  // namespace lumenhall

#pragma once
// Scenes by name. Each is made by a builder registered at start-up; loading
// builds it in the loading phase of a later frame, either replacing the loaded
// scenes or alongside them (additive). Asynchronous loads report progress and
// can hold back activation: progress stops at 0.9 until activation is allowed.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace engine {

class Runtime;
class Scene;

enum class LoadMode { Single, Additive };

struct AsyncLoad {
    std::string sceneName;
    LoadMode mode = LoadMode::Single;
    float progress = 0;  // 0..0.9 while loading, 1 when done
    bool allowSceneActivation = true;
    bool isDone = false;
    int framesLeft = 1;  // frames of loading before activation is possible
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    void registerScene(const std::string& name, Builder builder);
    bool hasScene(const std::string& name) const { return builders_.count(name) > 0; }
    // How many frames a load of this scene takes (1 unless set), to stand in for a heavy scene.
    void setLoadFrames(const std::string& name, int frames) { loadFrames_[name] = frames; }

    // Loads in the next loading phase. An unknown name is logged and ignored.
    void loadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name,
                                              LoadMode mode = LoadMode::Single);

    // Raised after a scene's objects exist and their creation hooks have run.
    Signal<Scene&, LoadMode> sceneLoaded;

    // Loaded scenes in load order.
    std::vector<Scene*> loadedScenes() const;
    Scene* findLoaded(const std::string& name) const;
    // The scene new objects go to when none is named: the first loaded one.
    Scene* activeScene() const;

    // The loading phase of the frame.
    void advance();
    // Destroys every scene at once (runtime shutdown).
    void unloadAll();

    // True while a load of this scene is requested and not yet done.
    bool isLoading(const std::string& name) const;

private:
    // Destroy hooks that keep creating objects during an unload get this many rounds.
    static constexpr int kUnloadRounds = 16;

    void activate(const AsyncLoad& load);

    Runtime& runtime_;
    std::map<std::string, Builder> builders_;
    std::map<std::string, int> loadFrames_;
    std::vector<std::shared_ptr<AsyncLoad>> pending_;
    std::vector<std::unique_ptr<Scene>> scenes_;
};

}  // namespace engine

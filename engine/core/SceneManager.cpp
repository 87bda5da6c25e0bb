#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

void SceneManager::loadScene(const std::string& name, LoadMode mode) {
    loadSceneAsync(name, mode);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(const std::string& name, LoadMode mode) {
    auto load = std::make_shared<AsyncLoad>();
    load->sceneName = name;
    load->mode = mode;
    auto frames = loadFrames_.find(name);
    load->framesLeft = frames == loadFrames_.end() ? 1 : std::max(1, frames->second);
    if (!hasScene(name)) {
        Log::error("Scene '" + name + "' cannot be loaded: no scene of that name is registered");
        load->isDone = true;
        return load;
    }
    pending_.push_back(load);
    return load;
}

void SceneManager::advance() {
    // Loads requested by the scenes activated here wait for the next frame.
    auto loads = pending_;
    std::vector<std::shared_ptr<AsyncLoad>> stillPending;
    for (auto& load : loads) {
        if (load->framesLeft > 0) --load->framesLeft;
        int total =
            std::max(1, loadFrames_.count(load->sceneName) ? loadFrames_[load->sceneName] : 1);
        // A ready load reads exactly 0.9: callers wait for "progress >= 0.9", and the
        // quotient can round just below it (3 frames of 3 gives 0.8999999).
        load->progress =
            load->framesLeft == 0
                ? 0.9f
                : 0.9f * static_cast<float>(total - load->framesLeft) / static_cast<float>(total);
        if (load->framesLeft == 0 && load->allowSceneActivation) {
            activate(*load);
            load->progress = 1.0f;
            load->isDone = true;
        } else {
            stillPending.push_back(load);
        }
    }
    // Keep loads added by scene hooks during activation.
    for (auto& load : pending_) {
        if (std::find(loads.begin(), loads.end(), load) == loads.end())
            stillPending.push_back(load);
    }
    pending_ = std::move(stillPending);
}

void SceneManager::activate(const AsyncLoad& load) {
    if (load.mode == LoadMode::Single) unloadAll();
    scenes_.push_back(std::make_unique<Scene>(runtime_, load.sceneName));
    Scene& scene = *scenes_.back();
    try {
        BuildScope building(runtime_);
        builders_.at(load.sceneName)(scene);
        scene.loaded_ = true;
    } catch (const std::exception& e) {
        // A scene that cannot be built is reported and left out, not half loaded.
        Log::error("Scene '" + load.sceneName + "' could not be built: " + e.what());
        for (int round = 0; round < kUnloadRounds && !scene.objects_.empty(); ++round) {
            for (Object* root : scene.rootObjects()) runtime_.destroyNow(*root);
        }
        scenes_.pop_back();
        return;
    }
    sceneLoaded.emit(scene, load.mode);
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) {
        if (s->isLoaded()) out.push_back(s.get());
    }
    return out;
}

Scene* SceneManager::findLoaded(const std::string& name) const {
    for (const auto& s : scenes_) {
        if (s->isLoaded() && s->name() == name) return s.get();
    }
    return nullptr;
}

bool SceneManager::isLoading(const std::string& name) const {
    return std::any_of(
        pending_.begin(), pending_.end(),
        [&](const std::shared_ptr<AsyncLoad>& load) { return load->sceneName == name; });
}

Scene* SceneManager::activeScene() const {
    return scenes_.empty() ? nullptr : scenes_.front().get();
}

void SceneManager::unloadAll() {
    // Unloading runs the destroy hooks of every object now, not at the end of the
    // frame. A hook may create objects in a scene that is going away: they go too.
    for (auto& scene : scenes_) {
        for (int round = 0; !scene->objects_.empty(); ++round) {
            if (round == kUnloadRounds) {
                Log::error("Scene '" + scene->name() + "': destroy hooks keep creating objects; " +
                           std::to_string(scene->objects_.size()) +
                           " are freed without their hooks");
                break;
            }
            for (Object* root : scene->rootObjects()) runtime_.destroyNow(*root);
        }
    }
    scenes_.clear();
}

}  // namespace engine

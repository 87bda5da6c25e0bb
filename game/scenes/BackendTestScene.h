#pragma once
// The backend test scene: the backend manager, its two buttons and the image widget that
// shows the downloaded picture. Reached with `lumenhall --scene BackendTest`.

namespace engine {
class Scene;
}

namespace lumenhall {

struct GameEnvironment;

inline constexpr const char* kBackendTestSceneName = "BackendTest";

void buildBackendTestScene(engine::Scene& scene, const GameEnvironment& env);

}  // namespace lumenhall

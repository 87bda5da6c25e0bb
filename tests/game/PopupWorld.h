#pragma once
// The running game with a container for popups and bubbles: a world-space canvas
// in the "UI" scene at scale 1, as a visitor carries over its head.

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GameWorld.h"

namespace lumenhall::testing {

struct PopupWorld {
    PopupWorld() {
        world.start();
        engine::Scene* ui = engine::scenesOf(world.runtime()).findLoaded("UI");
        container = &ui->createObject("VisitorCanvas");
        container->addComponent<engine::Canvas>(engine::CanvasMode::WorldSpace)
            .rectTransform()
            .setSizeDelta({4, 4});
        container->transform().setPosition({5, 1, 0});
    }

    // The curves as the game uses them, for the expected values.
    static float inExpo(float t) { return t >= 1 ? 1 : std::exp2(10 * (t - 1)); }
    static float outExpo(float t) { return t >= 1 ? 1 : 1 - std::exp2(-10 * t); }

    GameWorld world;
    engine::Object* container = nullptr;
};

}  // namespace lumenhall::testing

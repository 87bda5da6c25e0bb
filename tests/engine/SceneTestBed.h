#pragma once
// A loaded, empty scene on a 540 x 960 game view, for tests of the engine
// model: make objects, push pointer input, step frames.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace enginetest {

inline constexpr float kDt = 1.0f / 30.0f;

struct SceneTestBed : ::testing::Test {
    engine::Runtime rt{1};
    engine::Scene* scene = nullptr;

    void SetUp() override {
        rt.scenes().registerScene("Test", [](engine::Scene&) {});
        rt.scenes().loadScene("Test");
        rt.step(kDt);
        scene = rt.scenes().findLoaded("Test");
        setScreen(540, 960);
    }

    void setScreen(int w, int h) {
        rt.screen().width = w;
        rt.screen().height = h;
    }

    engine::Object& make(const std::string& name, engine::Object* parent = nullptr) {
        return scene->createObject(name, parent);
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt.step(kDt);
    }

    // A screen-space root on the 1080 x 1920 reference layout.
    engine::Object& screenCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::Object& o = make(name);
        o.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
        return o;
    }

    // A child rectangle of `size` centred at `centre` (reference units from the
    // parent's centre).
    engine::Object& rect(const std::string& name, engine::Object& parent, engine::Vec2 centre,
                         engine::Vec2 size) {
        engine::Object& o = make(name, &parent);
        auto& rt_ = o.addComponent<engine::RectTransform>(size);
        rt_.setAnchoredPosition(centre);
        return o;
    }

    void pointer(engine::PointerEvent::Type type, engine::Vec2 at, int id = 0) {
        rt.input().push(engine::PointerEvent{type, id, at});
    }
    void press(engine::Vec2 at, int id = 0) { pointer(engine::PointerEvent::Type::Down, at, id); }
    void move(engine::Vec2 at, int id = 0) { pointer(engine::PointerEvent::Type::Move, at, id); }
    void release(engine::Vec2 at, int id = 0) { pointer(engine::PointerEvent::Type::Up, at, id); }
};

}  // namespace enginetest

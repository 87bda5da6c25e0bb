#pragma once
// The interface's panels on the "UI" scene's screen root, laid out on the
// 1080 x 1920 reference canvas in the night-sky look: dark translucent plates
// with a faint blue rim, light text, the generated icons inline as
// <sprite=N>. Each builder wires its panel into the view manager.
//
// Draw order (later on top): the goal panel slides out from behind the
// currency bar; the menus' layer; the main and common menus' layer; the dialog
// over a dimmed screen; the passing message; the full-screen fade over everything.

namespace engine {
class Canvas;
class Object;
class Scene;
}  // namespace engine

namespace lumenhall {

class ViewMgr;

struct UiPanels {
    engine::Canvas* root = nullptr;       // the screen root, above the popups' root
    engine::Object* menuLayer = nullptr;  // full-screen parent of the menus, under the dialog
    // Full-screen parent of the main and common menus: over the menus, so the menu
    // button can close one, and under the dialog.
    engine::Object* topUiLayer = nullptr;
};

UiPanels buildUiPanels(engine::Scene& scene, ViewMgr& view);

}  // namespace lumenhall

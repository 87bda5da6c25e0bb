// The backend test scene: a title, the image widget, and the "User Update" and "Get Texture"
// buttons of the backend manager, on one screen-space canvas.

#include "game/scenes/BackendTestScene.h"

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/GameScenes.h"
#include "game/services/BackendMgr.h"
#include "game/services/BackendSettings.h"

namespace lumenhall {
namespace {

const engine::Color kBackground{0.03f, 0.04f, 0.10f};
const engine::Color kButtonFace{0.20f, 0.32f, 0.62f};
const engine::Color kText{0.96f, 0.94f, 0.88f};

// What the image shows before any download: a dim checkerboard, so an empty frame is visible.
std::shared_ptr<engine::Texture> placeholder() {
    // One texel per square, so the 8 by 8 texture is the whole board and needs no image file.
    auto texture = std::make_shared<engine::Texture>("backend_placeholder", 8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Squares alternate on the parity of x + y: (0, 0) is even and gets 0.16, (1, 0) is
            // odd and gets 0.24. Blue is raised by 0.06, giving 0.22 and 0.30, both well above the
            // background's 0.10, so the frame stands out from the canvas.
            const float shade = (x + y) % 2 == 0 ? 0.16f : 0.24f;
            texture->setPixel(x, y, engine::Color{shade, shade, shade + 0.06f});
        }
    }
    // The image widget stretches 8 texels over 640 units, 80 units a square; nearest sampling
    // keeps the edges hard where blending would smear them.
    texture->filter = engine::TextureFilter::Nearest;
    return texture;
}

// The label sits on a child of its own, stretched over the parent, so the parent's RectTransform
// alone decides where the text is centred.
engine::Label& caption(engine::Scene& scene, engine::Object& parent, const char* text, float size) {
    engine::Object& object = scene.createObject("Text", &parent);
    object.addComponent<engine::RectTransform>().stretch();
    auto& label = object.addComponent<engine::Label>(text, size);
    label.alignH = engine::TextAlignH::Center;
    label.alignV = engine::TextAlignV::Middle;
    label.color = kText;
    return label;
}

// The face and the Button component share one object, and the caption is a child stretched over
// it. The returned reference is to a component the scene object holds, so it is good only as long
// as that object.
engine::Button& button(engine::Scene& scene, engine::Object& canvas, const char* name,
                       const char* text, float y) {
    engine::Object& object = scene.createObject(name, &canvas);
    object.addComponent<engine::RectTransform>(engine::Vec2{720, 160}).setAnchoredPosition({0, y});
    object.addComponent<engine::Image>().color = kButtonFace;
    caption(scene, object, text, 56);
    return object.addComponent<engine::Button>();
}

}  // namespace

void buildBackendTestScene(engine::Scene& scene, const GameEnvironment& env) {
    auto& backend = scene.createObject("BackendMgr").addComponent<BackendMgr>();
    backend.prefs = env.prefs;
    // The settings are resolved from the same preferences the manager is given, so both start from
    // one source.
    backend.settings = BackendSettings::resolve(env.prefs);

    engine::Object& canvas = scene.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::Object& background = scene.createObject("Background", &canvas);
    background.addComponent<engine::RectTransform>().stretch();
    background.addComponent<engine::Image>().color = kBackground;

    engine::Object& title = scene.createObject("Title", &canvas);
    title.addComponent<engine::RectTransform>(engine::Vec2{1000, 120})
        .setAnchoredPosition({0, 760});
    caption(scene, title, "Backend test", 64);

    engine::Object& picture = scene.createObject("rawImage", &canvas);
    picture.addComponent<engine::RectTransform>(engine::Vec2{640, 640})
        .setAnchoredPosition({0, 230});
    auto& image = picture.addComponent<engine::Image>();
    image.texture = placeholder();
    // The manager is given the widget and not the texture, so the placeholder can be replaced
    // without rebuilding the scene.
    backend.rawImage = &image;

    // The two buttons are 220 apart and 160 high, which leaves a gap of 60; a taller button needs
    // wider offsets here.
    backend.userUpdateBtn = &button(scene, canvas, "userUpdateBtn", "User Update", -320);
    backend.getTextureBtn = &button(scene, canvas, "getTextureBtn", "Get Texture", -540);
}

}  // namespace lumenhall

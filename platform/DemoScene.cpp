/*
 * Builds a small scene in code that shows off the engine: a turning planet under a layered sky,
 * lines and points, world and screen labels, music and a button. registerDemoScene hands build to
 * the scene manager under kDemoSceneName. build creates the objects and attaches three small
 * components that then work by themselves each frame: DemoSky, DemoZoom and Spin. Taps and key
 * presses are answered with log lines, so input can be followed without looking at the picture.
 */
#include "platform/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Clickable.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "platform/content/GeneratedSounds.h"

namespace platform {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Turns the sky and switches its layers from the keyboard.
class DemoSky : public engine::Component {
public:
    explicit DemoSky(std::shared_ptr<engine::Material> sky) : sky_(std::move(sky)) {}

protected:
    void update() override {
        engine::Runtime& rt = runtime();
        rotation_ += degreesPerSecond_ * engine::timeOf(rt).deltaTime;
        // The material is shared with the Skybox component, so a change made here shows in the
        // drawn sky. At 4 degrees a second a full turn takes 90 seconds.
        sky_->setFloat("_Rotation", rotation_);
        const engine::Key keys[3] = {engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3};
        for (int i = 0; i < 3; ++i) {
            if (!engine::inputOf(rt).getKeyDown(keys[i])) continue;
            // Index 0 stands for key 1 and the keyword STAR_LAYER_1. build enables all three, so
            // the first press of a key turns its layer off.
            std::string keyword = "STAR_LAYER_" + std::to_string(i + 1);
            bool on = !sky_->isKeywordEnabled(keyword);
            if (on)
                sky_->enableKeyword(keyword);
            else
                sky_->disableKeyword(keyword);
            engine::Log::info("Demo: star layer " + std::to_string(i + 1) + (on ? " on" : " off"));
        }
    }

private:
    std::shared_ptr<engine::Material> sky_;
    float rotation_ = 0;
    float degreesPerSecond_ = 4;
};

// The wheel and a two-finger pinch zoom the camera (its field of view).
class DemoZoom : public engine::Component {
protected:
    void update() override {
        engine::Runtime& rt = runtime();
        // Not checked for null: this component must sit on an object that has a Camera.
        auto* camera = object().getComponent<engine::Camera>();
        const engine::Input& input = engine::inputOf(rt);
        float before = camera->fieldOfView;
        // "Mouse ScrollWheel" reads 0.1 a notch; one notch is 5 degrees.
        camera->fieldOfView -= input.getAxis("Mouse ScrollWheel") * 50;
        if (input.touchCount() == 2) {
            float distance = (input.getTouch(0).position - input.getTouch(1).position).length();
            // The view scales by old over new distance: fingers going from 100 to 200 apart halve
            // a field of 60 to 30. The first frame of a pinch has no old distance and only records
            // one; a zero distance is skipped so nothing is divided by it.
            if (pinchDistance_ > 0 && distance > 0)
                camera->fieldOfView *= pinchDistance_ / distance;
            pinchDistance_ = distance;
        } else {
            // Forgets the distance, so the next pinch does not start with a jump from where the
            // last one ended.
            pinchDistance_ = 0;
        }
        camera->fieldOfView = std::clamp(camera->fieldOfView, 30.0f, 90.0f);
        // Compared after the clamp, so pushing on at 30 or 90 degrees does not count as a change.
        if (camera->fieldOfView != before) changed_ = true;
        // One line when a gesture settles, not one a frame.
        if (changed_ && camera->fieldOfView == before && pinchDistance_ == 0) {
            changed_ = false;
            engine::Log::info("Demo: field of view " +
                              std::to_string(static_cast<int>(std::lround(camera->fieldOfView))));
        }
    }

private:
    float pinchDistance_ = 0;
    bool changed_ = false;
};

// Turns its object about the vertical axis at a steady speed. It sets all three local angles each
// frame, so a tilt given to the object elsewhere is overwritten.
class Spin : public engine::Component {
public:
    explicit Spin(float degreesPerSecond) : speed_(degreesPerSecond) {}

protected:
    void update() override {
        angle_ += speed_ * engine::timeOf(runtime()).deltaTime;
        transform().setLocalEulerAngles({0, angle_, 0});
    }

private:
    float speed_;
    float angle_ = 0;
};

// Bands of blue and sea-green, with a pale polar cap: enough to see it turn.
std::shared_ptr<engine::Texture> planetTexture() {
    constexpr int kW = 128, kH = 64;
    auto t = std::make_shared<engine::Texture>("demo/planet", kW, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            float v = static_cast<float>(y) / kH;
            float u = static_cast<float>(x) / kW;
            // The inner sine bends the bands. Its factor is about 4 pi, two whole waves across the
            // width, so the left and right edges meet without a seam. The result stays within 0 to
            // 1, as the blend below needs.
            float band = 0.5f + 0.5f * std::sin(v * 22.0f + std::sin(u * 12.566f) * 1.5f);
            Color c = lerp(Color{0.20f, 0.42f, 0.85f}, Color{0.30f, 0.75f, 0.70f}, band);
            // Of the 64 rows, 0 to 6 and 58 to 63 become the caps.
            if (v < 0.1f || v > 0.9f) c = {0.9f, 0.95f, 1.0f};
            t->setPixel(x, y, c);
        }
    }
    return t;
}

// A rectangle placed by its top-left corner in the reference layout.
engine::RectTransform& placeTopLeft(engine::Object& o, float left, float top, float width,
                                    float height) {
    auto& rt = o.addComponent<engine::RectTransform>();
    // Both anchors sit on the parent's top-left corner, and so does the pivot, so left and top
    // measure from corner to corner. The y axis points up, hence the minus: a top of 200 becomes
    // -200.
    rt.setAnchors({0, 1}, {0, 1});
    rt.setPivot({0, 1});
    rt.setSizeDelta({width, height});
    rt.setAnchoredPosition({left, -top});
    return rt;
}

// Creates the whole scene. Parents come before their children, and the components that need others
// on the same object are added after them.
void build(engine::Scene& scene) {
    engine::Object& cameraObject = scene.createObject("Main Camera");
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.isMain = true;
    camera.fieldOfView = 60;
    camera.clear = engine::CameraClear::Skybox;
    cameraObject.transform().setPosition({0, 1.4f, -7});
    cameraObject.transform().lookAt({0, 2.6f, 0});
    cameraObject.addComponent<DemoZoom>();

    auto sky = std::make_shared<engine::Material>("Sky");
    sky->name = "demo sky";
    for (const char* k : {"STAR_LAYER_1", "STAR_LAYER_2", "STAR_LAYER_3"}) sky->enableKeyword(k);
    engine::Object& skyObject = scene.createObject("Sky");
    // Both components get the same material, which is how the keys and the rotation reach the sky.
    skyObject.addComponent<engine::Skybox>(sky);
    skyObject.addComponent<DemoSky>(sky);

    auto planetMaterial = std::make_shared<engine::Material>("Lit");
    planetMaterial->mainTexture = planetTexture();
    planetMaterial->setEmissionColor({0.03f, 0.05f, 0.10f});
    engine::Object& planet = scene.createObject("Planet");
    planet.transform().setPosition({0, 2.2f, 0});
    planet.transform().setLocalScale({2.4f, 2.4f, 2.4f});
    planet.addComponent<engine::MeshRenderer>(engine::Mesh::sphere(0.5f, 48, 24), planetMaterial);
    planet.addComponent<Spin>(12.0f);
    // The same 0.5 as in the sphere mesh above, so that taps match the drawn ball; change the two
    // together.
    planet.addComponent<engine::Collider>(0.5f);
    planet.addComponent<engine::Clickable>()
        .onClick
        .subscribe(
            [](const engine::PointerEventData&) { engine::Log::info("Demo: planet tapped"); })
        .addTo(planet);

    auto floorMaterial = std::make_shared<engine::Material>("Lit", Color{0.16f, 0.17f, 0.24f});
    engine::Object& floor = scene.createObject("Floor");
    floor.addComponent<engine::MeshRenderer>(engine::Mesh::plane(40, 40, 8), floorMaterial);

    // A constellation (lines) and sparkles (soft points) in front of the sky.
    auto lineMaterial = std::make_shared<engine::Material>("Unlit", Color{0.55f, 0.7f, 1.0f, 0.7f});
    lineMaterial->blend = engine::BlendMode::Additive;
    // Right of the planet, clear of the labels and of the open sky on the left.
    const Vec3 stars[] = {{1.2f, 1.5f, -2},
                          {1.45f, 1.9f, -2},
                          {1.25f, 2.2f, -2},
                          {1.5f, 2.5f, -2},
                          {1.35f, 2.85f, -2}};
    std::vector<Vec3> segments;
    // Lines are given as pairs of end points. Five stars make four segments and eight points, the
    // three inner stars appearing twice; the bound i + 1 < 5 keeps stars[i + 1] inside the array.
    for (int i = 0; i + 1 < 5; ++i) segments.insert(segments.end(), {stars[i], stars[i + 1]});
    scene.createObject("Constellation")
        .addComponent<engine::MeshRenderer>(engine::Mesh::lines(segments), lineMaterial);
    auto sparkleMaterial = std::make_shared<engine::Material>("Stars", Color{1, 0.95f, 0.8f});
    sparkleMaterial->blend = engine::BlendMode::Additive;
    scene.createObject("Sparkles")
        .addComponent<engine::MeshRenderer>(
            engine::Mesh::points(std::vector<Vec3>(std::begin(stars), std::end(stars)), {}, 9),
            sparkleMaterial);

    // A label in the world, over the floor before the planet, turned towards the camera.
    engine::Object& worldCanvas = scene.createObject("PlanetTag");
    auto& tagCanvas = worldCanvas.addComponent<engine::Canvas>(engine::CanvasMode::WorldSpace);
    tagCanvas.faceCamera = true;
    worldCanvas.transform().setPosition({0, 0.9f, -3.5f});  // over the floor, before the planet
    worldCanvas.transform().setLocalScale({0.005f, 0.005f, 0.005f});  // 200 canvas units a metre
    // At the scale set above, 300 by 70 units come to 1.5 by 0.35 metres in the world.
    tagCanvas.rectTransform().setSizeDelta({300, 70});
    engine::Object& tag = scene.createObject("PlanetTagText", &worldCanvas);
    // Fills the canvas rectangle, so the centred text follows a change of the tag's size.
    tag.addComponent<engine::RectTransform>().stretch();
    auto& tagLabel = tag.addComponent<engine::Label>("<sprite=2> Lv 12", 48.0f);
    tagLabel.alignH = engine::TextAlignH::Center;
    tagLabel.alignV = engine::TextAlignV::Middle;
    tagLabel.color = Color{0.85f, 0.95f, 1.0f};

    engine::Object& music = scene.createObject("Music");
    auto& musicSource = music.addComponent<engine::AudioSource>(makeClip(Sound::AmbientLoop));
    musicSource.music = true;
    musicSource.setLoop(true);
    musicSource.setVolume(0.6f);
    musicSource.playOnAwake = true;

    engine::Object& canvasObject = scene.createObject("DemoUI");
    canvasObject.addComponent<engine::Canvas>(engine::CanvasMode::ScreenSpace);

    for (const DemoLabel& d : kDemoLabels) {
        engine::Object& o = scene.createObject(std::string(d.objectName), &canvasObject);
        placeTopLeft(o, d.left, d.top, d.width, d.height);
        auto& label =
            o.addComponent<engine::Label>(std::string(d.markup), d.top < 200 ? 96.0f : 64.0f);
        label.alignH = engine::TextAlignH::Center;
        label.alignV = engine::TextAlignV::Middle;
        label.color = Color{1, 0.97f, 0.9f};
    }

    engine::Object& button = scene.createObject("DemoButton", &canvasObject);
    placeTopLeft(button, kDemoButtonRect[0], kDemoButtonRect[1], kDemoButtonRect[2],
                 kDemoButtonRect[3]);
    button.addComponent<engine::Image>(nullptr, Color{0.22f, 0.30f, 0.55f, 0.92f});
    auto& click = button.addComponent<engine::Button>();
    auto& clickSound = button.addComponent<engine::AudioSource>(makeClip(Sound::Click));
    // The sound answers the press and the log line the click, which are separate events. The
    // source is captured by reference; it sits on the button that owns the subscription, so the
    // two go together.
    click.onDown.subscribe([&clickSound](const engine::Unit&) { clickSound.play(); }).addTo(button);
    click.onClick.subscribe([](const engine::Unit&) { engine::Log::info("Demo: button clicked"); })
        .addTo(button);
    engine::Object& caption = scene.createObject("Caption", &button);
    auto& captionRect = caption.addComponent<engine::RectTransform>();
    // The caption is a child that covers the whole button, so its text stays centred if
    // kDemoButtonRect changes.
    captionRect.stretch();
    auto& captionLabel = caption.addComponent<engine::Label>("OK <sprite=14>", 60.0f);
    captionLabel.alignH = engine::TextAlignH::Center;
    captionLabel.alignV = engine::TextAlignV::Middle;
}

}  // namespace

void registerDemoScene(engine::Runtime& runtime) {
    // build is only handed over here, not called, so registering creates no objects by itself.
    engine::scenesOf(runtime).registerScene(std::string(kDemoSceneName), build);
}

}  // namespace platform

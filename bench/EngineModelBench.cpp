// Engine-side cost of a frame's UI and drawing model, without any GPU: the
// input phase's hit test with a finger held over a busy UI, building the draw
// lists, and laying out a label of mixed scripts.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDrawList.h"

namespace {

using namespace engine;

// Steps a scene of overlapping buttons and meshes through whole frames with nothing drawn, and
// times text layout on its own. buildScene fills a Runtime and steps it once; frameWithFingerHeld
// then holds a pointer down, moves it before each step, and has the render phase hand the draw
// lists to this device, which adds up their sizes. The sum ends in DoNotOptimize, so the counting
// keeps a use. layoutMixedScripts needs neither runtime nor font, as it supplies its own glyph
// widths.
struct NullDevice : RenderDevice {
    std::size_t items = 0;
    void beginFrame(const Screen&) override {}
    void drawCamera(const CameraView& v) override { items += v.renderers.size(); }
    void drawCanvas(const Canvas&, const std::vector<UiDrawItem>& list,
                    const CameraView*) override {
        items += list.size();
    }
    void endFrame() override {}
};

// `panels` panels of 10 buttons (an image and a label each) and `props` meshes.
void buildScene(Runtime& rt, int panels, int props) {
    rt.scenes().registerScene("Bench", [panels, props](Scene& s) {
        Object& cam = s.createObject("cam");
        cam.addComponent<Camera>().isMain = true;
        auto mesh = Mesh::sphere(0.5f, 16, 8);
        auto mat = std::make_shared<Material>("Lit");
        for (int i = 0; i < props; ++i) {
            Object& o = s.createObject("prop" + std::to_string(i));
            // Rows of 20, each one unit further back by integer division: prop 45 stands at x = 45
            // % 20 - 10 = -5 and z = 10 + 45 / 20 = 12.
            o.transform().setPosition({static_cast<float>(i % 20) - 10, 0, 10.0f + i / 20});
            o.addComponent<MeshRenderer>(mesh, mat);
        }
        Object& canvas = s.createObject("Canvas");
        canvas.addComponent<Canvas>();
        for (int p = 0; p < panels; ++p) {
            Object& panel = s.createObject("panel" + std::to_string(p), &canvas);
            panel.addComponent<RectTransform>().stretch();
            for (int b = 0; b < 10; ++b) {
                Object& btn = s.createObject("btn", &panel);
                auto& r = btn.addComponent<RectTransform>(Vec2{200, 100});
                // Buttons of 200 by 100 sit 40 apart across and 30 apart between panels, so they
                // overlap and one point can have many candidates in the hit test.
                r.setAnchoredPosition(
                    {static_cast<float>(b * 40 - 200), static_cast<float>(p * 30 - 600)});
                btn.addComponent<Image>();
                btn.addComponent<Button>();
                Object& text = s.createObject("text", &btn);
                text.addComponent<RectTransform>().stretch();
                text.addComponent<Label>("<sprite=0> 1.23a");
            }
        }
    });
    rt.scenes().loadScene("Bench");
    rt.step(1.0f / 30);
}

void frameWithFingerHeld(benchmark::State& state) {
    Runtime rt;
    buildScene(rt, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Pointer 1 goes down once and is never released; the moves below carry the same id, so it
    // stays one held finger.
    rt.input().push(PointerEvent{PointerEvent::Type::Down, 1, {270, 480}});
    NullDevice device;
    rt.setRenderPhase([&] { SceneRenderer::render(rt, device); });
    float y = 480;
    for (auto _ : state) {
        // Sweeps in steps of 3: 480, 483 and so on to 903, then back to 100, so the finger does
        // not rest on one spot.
        y = y > 900 ? 100 : y + 3;
        rt.input().push(PointerEvent{PointerEvent::Type::Move, 1, {270, y}});
        rt.step(1.0f / 30);
    }
    benchmark::DoNotOptimize(device.items);
    // Each panel counts as 20: ten buttons and their ten texts. Panels and the canvas are left
    // out.
    state.SetLabel(std::to_string(state.range(0) * 20) + " UI objects, " +
                   std::to_string(state.range(1)) + " meshes");
}
BENCHMARK(frameWithFingerHeld)->Args({10, 100})->Args({50, 500})->Unit(benchmark::kMicrosecond);

void layoutMixedScripts(benchmark::State& state) {
    FontMetrics m;
    // From U+1100, where Hangul Jamo begins, a character is a full size wide, below it 0.55 of
    // that: 36 against 19.8 here.
    m.advance = [](char32_t c, float size, bool) { return c >= 0x1100 ? size : size * 0.55f; };
    TextLayout::Settings s;
    s.width = 600;
    s.height = 400;
    auto spans = RichText::parse(
        "<sprite=0> <#f00>1.23a</color> 星空の博物館へようこそ。Welcome to the museum of the night "
        "sky! "
        "밤하늘 박물관에 오신 것을 환영합니다 歡迎來到星空博物館",
        Color::white(), 36);
    for (auto _ : state) benchmark::DoNotOptimize(TextLayout::build(spans, s, m));
}
BENCHMARK(layoutMixedScripts)->Unit(benchmark::kMicrosecond);

}  // namespace

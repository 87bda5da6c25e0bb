// The renderer's text cache in a real GL ES context (SDL's offscreen driver on
// Mesa): a language switch redraws CJK text in the new regional forms, a label
// counting every frame stays inside the cache's byte budget, and world text
// under a zooming camera is not rasterised anew every frame; frames that start from the
// still layer are the frames drawn in full, pixel for pixel; the screen UI shown through
// its layer is the screen UI drawn directly, with or without a camera in the frame, and its
// layer blended by the CPU is its layer blended by GL, pixel for pixel; a picture
// whose texels were made ready ahead draws as one uploaded from its pixels, unless it changed
// after they were made; and a planet traced as the true sphere is the picture its fine mesh
// gives.

#include "platform/sdl/GlRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectClip.h"
#include "engine/ui/UiContext.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TextMetrics.h"
#include "platform/sdl/TextRasterizer.h"
#include "tests/engine/SceneTestBed.h"

namespace platform {
namespace {

struct GlRendererTest : enginetest::SceneTestBed {
    void SetUp() override {
        SceneTestBed::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        window = SdlWindow::open("renderer test", 270, 480, error);
        ASSERT_TRUE(window) << error;
        text = TextRasterizer::open("ja", error);
        ASSERT_TRUE(text) << error;
        metrics = std::make_unique<TextMetrics>(*text, &rt.ui().sprites);
        startRenderer(GlRenderer::kTextCacheBytes);
        int dw = 0, dh = 0;
        window->drawableSize(dw, dh);
        Viewport vp = letterbox(dw, dh);
        renderer->setViewport(vp, dw, dh);
        setScreen(vp.width, vp.height);
        rt.setRenderPhase([this] { engine::SceneRenderer::render(rt, *renderer); });

        engine::Object& cameraObject = make("Camera");
        camera = &cameraObject.addComponent<engine::Camera>();
        camera->isMain = true;
        camera->clear = engine::CameraClear::SolidColor;
        camera->backgroundColor = engine::Color::black();
        cameraObject.transform().setPosition({0, 0, -5});
    }
    void TearDown() override {
        rt.setRenderPhase(nullptr);
        renderer.reset();
        metrics.reset();
        text.reset();
        window.reset();
    }

    void startRenderer(std::size_t textCacheBytes) {
        std::string error;
        renderer = GlRenderer::create(*text, metrics->metrics(), error, textCacheBytes);
        ASSERT_TRUE(renderer) << error;
    }
    void switchLanguage(const std::string& language) {
        ASSERT_TRUE(text->setLanguage(language)) << language;
        metrics->refresh();
    }
    // One frame drawn, read back.
    std::vector<uint8_t> picture() {
        frames();
        return readPixels(window->viewport());
    }
    // Text runs rasterised (not found in the cache) in the frame just drawn.
    int rasterised() const { return renderer->stats().textRuns - renderer->stats().cachedTextRuns; }

    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<TextRasterizer> text;
    std::unique_ptr<TextMetrics> metrics;
    std::unique_ptr<GlRenderer> renderer;
    engine::Camera* camera = nullptr;
};

// The largest difference of any channel of any pixel between two pictures of one size.
int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int worst = 0;
    for (std::size_t p = 0; p < a.size(); ++p) worst = std::max(worst, std::abs(a[p] - b[p]));
    return worst;
}

int inkedPixels(const std::vector<uint8_t>& rgba) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) n += rgba[i] > 128;
    return n;
}

TEST_F(GlRendererTest, ALanguageSwitchRedrawsCjkTextInTheNewRegionalForms) {
    // 骨 and 直 are drawn differently in Japanese and Traditional Chinese.
    rect("Label", screenCanvas(), {0, 0}, {1000, 600}).addComponent<engine::Label>("骨直", 300.0f);
    std::vector<uint8_t> ja = picture();
    ASSERT_GT(inkedPixels(ja), 500);
    switchLanguage("zhtw");
    std::vector<uint8_t> tc = picture();
    EXPECT_GT(inkedPixels(tc), 500);
    EXPECT_NE(ja, tc);
    switchLanguage("ja");
    EXPECT_EQ(picture(), ja);  // and back to the Japanese forms, pixel for pixel
}

TEST_F(GlRendererTest, ALabelCountingEveryFrameStaysInsideTheTextCacheBudget) {
    constexpr std::size_t kBudget = 256 << 10;
    startRenderer(kBudget);
    auto& label =
        rect("Wallet", screenCanvas(), {0, 0}, {1000, 400}).addComponent<engine::Label>("0", 200);
    std::size_t most = 0;
    for (int i = 0; i < 120; ++i) {
        label.setText(std::to_string(1000003 + i * 7919));
        frames();
        ASSERT_EQ(rasterised(), 1) << "frame " << i;  // a new run every frame, drawn
        most = std::max(most, renderer->stats().textCacheBytes);
        EXPECT_LE(renderer->stats().textCacheBytes, kBudget) << "frame " << i;
    }
    EXPECT_GT(most, kBudget / 2);  // the budget, not the age, bounded it
}

TEST_F(GlRendererTest, WorldTextUnderAZoomingCameraIsRasterisedAtFewSizes) {
    engine::Object& tag = make("Tag");
    tag.addComponent<engine::Canvas>(engine::CanvasMode::WorldSpace)
        .rectTransform()
        .setSizeDelta({300, 100});
    tag.transform().setLocalScale({0.01f, 0.01f, 0.01f});
    engine::Object& caption = make("Caption", &tag);
    caption.addComponent<engine::RectTransform>().stretch();
    caption.addComponent<engine::Label>("Lv 12", 48.0f);
    camera->fieldOfView = 60;
    frames();
    ASSERT_EQ(rasterised(), 1);
    // 60 to 50 degrees: the label grows by a quarter on screen, a few pixel sizes a frame apart.
    int total = 0;
    for (int i = 1; i <= 40; ++i) {
        camera->fieldOfView = 60 - 0.25f * static_cast<float>(i);
        frames();
        ASSERT_EQ(renderer->stats().textRuns, 1) << "frame " << i;
        total += rasterised();
    }
    EXPECT_LE(total, 3);  // one per pixel size would be about ten
}

// The columns of the window that hold ink (any channel over half), left to right.
std::vector<bool> inkColumns(const std::vector<uint8_t>& rgba, int width) {
    std::vector<bool> columns(static_cast<std::size_t>(width), false);
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (rgba[i] > 128) columns[(i / 4) % static_cast<std::size_t>(width)] = true;
    }
    return columns;
}

TEST_F(GlRendererTest, ACentredBoldLabelsInkIsCentredInItsBox) {
    for (const char* caption : {"Project", "Unlocks at planet Lv. 10", "惑星Lv.10で解放"}) {
        SCOPED_TRACE(caption);
        engine::Object& o = rect("Label", screenCanvas(), {0, 0}, {1060, 300});
        auto& label = o.addComponent<engine::Label>(caption, 72.0f);
        label.bold = true;
        label.wrap = false;
        label.alignH = engine::TextAlignH::Center;
        const int width = window->viewport().width;
        const std::vector<bool> ink = inkColumns(picture(), width);
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x) {
            if (!ink[static_cast<std::size_t>(x)]) continue;
            if (first < 0) first = x;
            last = x;
        }
        ASSERT_GE(first, 0);
        // The box is centred on the window.
        EXPECT_NEAR((first + last + 1) / 2.0, width / 2.0, 1.0);
        o.destroy();
        frames();
    }
}

TEST_F(GlRendererTest, AMixedScriptBoldLineHasNoGapWiderThanASpace) {
    engine::Object& o = rect("Label", screenCanvas(), {0, 0}, {1060, 300});
    auto& label = o.addComponent<engine::Label>("Lv.10達成Capricorn山羊座", 80.0f);
    label.bold = true;
    label.wrap = false;
    const int width = window->viewport().width;
    const std::vector<bool> ink = inkColumns(picture(), width);
    const float space =
        text->advance(U' ', 80.0f * static_cast<float>(window->viewport().width) / 1080);
    int gap = 0, widest = 0;
    bool started = false;
    for (int x = 0; x < width; ++x) {
        if (ink[static_cast<std::size_t>(x)]) {
            if (started) widest = std::max(widest, gap);
            started = true;
            gap = 0;
        } else {
            ++gap;
        }
    }
    ASSERT_TRUE(started);
    EXPECT_LE(widest, static_cast<int>(std::ceil(space)));
}

TEST_F(GlRendererTest, FramesFromTheStillLayerMatchFramesDrawnInFull) {
    // A turning starry sky, a floor and a pillar that stand still, a ball that passes behind
    // the pillar and in front of it, a glow over them, and a pillar that moves once it has
    // been kept in the layer; then the camera moves.
    auto sky = std::make_shared<engine::Material>("Sky");
    sky->enableKeyword("STAR_LAYER_1");
    sky->enableKeyword("STAR_LAYER_3");
    make("Sky").addComponent<engine::Skybox>(sky);
    camera->clear = engine::CameraClear::Skybox;
    camera->fieldOfView = 60;
    auto solid = [&](const char* name, std::shared_ptr<engine::Mesh> mesh, engine::Color color,
                     engine::Vec3 at) -> engine::Object& {
        engine::Object& o = make(name);
        o.addComponent<engine::MeshRenderer>(std::move(mesh),
                                             std::make_shared<engine::Material>("Lit", color));
        o.transform().setPosition(at);
        return o;
    };
    solid("Floor", engine::Mesh::plane(12, 12, 4), {0.5f, 0.45f, 0.4f, 1}, {0, -1.5f, 4});
    engine::Object& pillar =
        solid("Pillar", engine::Mesh::box({0.8f, 2.5f, 0.8f}), {0.8f, 0.7f, 0.3f, 1}, {0, 0, 1});
    engine::Object& ball =
        solid("Ball", engine::Mesh::sphere(0.5f), {0.3f, 0.5f, 0.9f, 1}, {-2, 0, 0});
    auto glowMaterial =
        std::make_shared<engine::Material>("Unlit", engine::Color{1, 0.8f, 0.4f, 0.5f});
    glowMaterial->blend = engine::BlendMode::Additive;
    make("Glow").addComponent<engine::MeshRenderer>(engine::Mesh::sphere(0.7f), glowMaterial);

    int fromLayer = 0;
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        sky->setFloat("_Rotation", 0.3f * static_cast<float>(i));
        // Behind the pillar on the way out, in front of it on the way back.
        const float t = static_cast<float>(i % 40) / 40.0f;
        ball.transform().setPosition({-2 + 4 * t, 0, i % 80 < 40 ? 2.5f : -0.5f});
        if (i == 70) pillar.transform().setPosition({0.3f, 0, 1});
        if (i >= 100) camera->transform().setPosition({0.02f * static_cast<float>(i - 100), 0, -5});
        renderer->setStillLayer(true);
        const std::vector<uint8_t> layered = picture();
        fromLayer += renderer->stats().stillLayerFrames;
        renderer->setStillLayer(false);
        engine::SceneRenderer::render(rt, *renderer);
        ASSERT_TRUE(layered == readPixels(window->viewport()));
    }
    EXPECT_GT(fromLayer, 60);
}

TEST_F(GlRendererTest, TheScreenUiThroughItsLayerMatchesTheScreenUiDrawnDirectly) {
    // Over a ball passing behind it: a translucent panel with a soft-edged texture, a label
    // counting on it, a badge sliding inside a clip, and a veil fading in and out over all.
    engine::Object& ball = make("Ball");
    ball.addComponent<engine::MeshRenderer>(
        engine::Mesh::sphere(1.0f),
        std::make_shared<engine::Material>("Lit", engine::Color{0.9f, 0.5f, 0.2f, 1}));
    engine::Object& canvas = screenCanvas();
    auto soft = std::make_shared<engine::Texture>("Soft", 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            soft->setPixel(x, y, {0.2f, 0.3f, 0.8f, static_cast<float>(x + y) / 30.0f});
    engine::Object& panel = rect("Panel", canvas, {0, 500}, {900, 300});
    auto& panelImage = panel.addComponent<engine::Image>();
    panelImage.texture = soft;
    panelImage.color = {1, 1, 1, 0.8f};
    auto& count =
        rect("Count", panel, {-100, 0}, {500, 200}).addComponent<engine::Label>("0", 120.0f);
    engine::Object& clip = rect("Clip", panel, {300, 0}, {200, 200});
    clip.addComponent<engine::RectClip>();
    engine::Object& badge = rect("Badge", clip, {0, 0}, {120, 120});
    badge.addComponent<engine::Image>().color = {0.9f, 0.9f, 0.2f, 0.7f};
    auto& veil = rect("Veil", canvas, {0, -300}, {1000, 900}).addComponent<engine::Image>();

    const auto pose = [&](int i) {
        ball.transform().setPosition({-3 + 0.1f * static_cast<float>(i), 1.5f, 2});
        if (i % 10 == 0) count.setText(std::to_string(1000 + 37 * i));
        badge.getComponent<engine::RectTransform>()->setAnchoredPosition(
            {static_cast<float>(i % 20) * 12 - 120, 0});
        veil.color = {0, 0, 0, i % 30 < 15 ? 0.0f : 0.04f * static_cast<float>(i % 15)};
    };
    int fromLayer = 0, onCpu = 0;
    std::vector<std::vector<uint8_t>> layeredFrames;
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        pose(i);
        renderer->setUiLayer(true);
        const std::vector<uint8_t> layered = picture();
        layeredFrames.push_back(layered);
        fromLayer += renderer->stats().uiLayerFrames;
        onCpu += renderer->stats().uiCpuBlends;
        renderer->setUiLayer(false);
        engine::SceneRenderer::render(rt, *renderer);
        const std::vector<uint8_t> direct = readPixels(window->viewport());
        ASSERT_EQ(layered.size(), direct.size());
        // Blending into the layer first rounds to 8 bits at other steps: a step or two apart
        // where translucent quads stack, never more.
        ASSERT_LE(largestDifference(layered, direct), 2);
    }
    EXPECT_EQ(fromLayer, 60);
    // With a software GL the layer is laid over the frame by the CPU, from its texels read back
    // where they changed: the very pixels that GL's own blend of the layer gives, frame after
    // frame.
    EXPECT_EQ(onCpu, 60);
    renderer->setUiBlendOnCpu(false);
    renderer->setUiLayer(true);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE("blended by GL, frame " + std::to_string(i));
        pose(i);
        ASSERT_TRUE(picture() == layeredFrames[static_cast<std::size_t>(i)]);
        EXPECT_EQ(renderer->stats().uiCpuBlends, 0);
    }
    renderer->setUiBlendOnCpu(true);
    frames();  // the layer drawn whole again, as it was before the comparison
    // A film over the whole view changes every pixel the layer covers: such frames are drawn
    // directly, exactly as without the layer, and the layer takes over again once it stops.
    auto& veilRect = *veil.object().getComponent<engine::RectTransform>();
    veilRect.setAnchoredPosition({0, 0});
    veilRect.setSizeDelta({4000, 4000});
    int direct = 0;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("film frame " + std::to_string(i));
        const float shade = 0.1f * static_cast<float>(std::min(i, 5));
        veil.color = {shade, 0.2f, 0.4f, 0.9f};
        renderer->setUiLayer(true);
        const std::vector<uint8_t> layered = picture();
        const bool drawnDirectly = renderer->stats().uiDirectFrames == 1;
        direct += drawnDirectly ? 1 : 0;
        EXPECT_EQ(drawnDirectly, i <= 5);  // the veil grown over all of it is a change too
        renderer->setUiLayer(false);
        engine::SceneRenderer::render(rt, *renderer);
        const std::vector<uint8_t> plain = readPixels(window->viewport());
        ASSERT_EQ(layered.size(), plain.size());
        EXPECT_LE(largestDifference(layered, plain), drawnDirectly ? 0 : 2);
    }
    EXPECT_EQ(direct, 6);
    // A frame whose UI has not changed draws none of it again.
    renderer->setUiLayer(true);
    frames(2);
    EXPECT_EQ(renderer->stats().uiRegionsDrawn, 0);
    EXPECT_EQ(renderer->stats().uiLayerFrames, 1);
}

TEST_F(GlRendererTest, ScreenUiWithoutACameraIsTheSameWithOrWithoutTheStillLayer) {
    // The title's kind of frame: screen UI alone, which goes straight into the window; then a
    // camera comes in, and its frames go through the still layer's framebuffer again.
    camera->object().setActive(false);
    engine::Object& canvas = screenCanvas();
    auto& panel = rect("Panel", canvas, {0, 200}, {800, 400}).addComponent<engine::Image>();
    panel.color = {0.2f, 0.4f, 0.9f, 0.7f};
    rect("Title", canvas, {0, 200}, {700, 200}).addComponent<engine::Label>("Lumenhall", 100.0f);
    make("Ball").addComponent<engine::MeshRenderer>(
        engine::Mesh::sphere(1.0f),
        std::make_shared<engine::Material>("Lit", engine::Color{0.9f, 0.5f, 0.2f, 1}));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        if (i == 2) camera->object().setActive(true);
        renderer->setStillLayer(true);
        const std::vector<uint8_t> layered = picture();
        renderer->setStillLayer(false);
        engine::SceneRenderer::render(rt, *renderer);
        ASSERT_TRUE(layered == readPixels(window->viewport()));
    }
}

TEST_F(GlRendererTest, APictureMadeReadyAheadDrawsAsOneUploadedFromItsPixels) {
    // Opaque and translucent texels, drawn small enough to reach into the halved copies.
    auto texture = std::make_shared<engine::Texture>("Ahead", 64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            texture->setPixel(x, y,
                              {static_cast<float>(x) / 63, static_cast<float>(y) / 63, 0.5f,
                               x < 32 ? 1.0f : static_cast<float>(x + y) / 126});
    texture->mipmaps = true;
    auto material = std::make_shared<engine::Material>("Unlit", engine::Color::white());
    material->mainTexture = texture;
    make("Ball").addComponent<engine::MeshRenderer>(engine::Mesh::sphere(0.6f), material);
    const auto restart = [&] {
        startRenderer(GlRenderer::kTextCacheBytes);
        int dw = 0, dh = 0;
        window->drawableSize(dw, dh);
        renderer->setViewport(letterbox(dw, dh), dw, dh);
    };

    const std::vector<uint8_t> uploaded = picture();
    restart();
    renderer->adoptPrepared(prepareTexture(*texture));
    EXPECT_TRUE(picture() == uploaded);

    // Texels made ready before the picture changed are not drawn.
    restart();
    renderer->adoptPrepared(prepareTexture(*texture));
    texture->fill({0.9f, 0.2f, 0.1f, 0.6f});
    const std::vector<uint8_t> changed = picture();
    restart();
    EXPECT_TRUE(changed == picture());
    EXPECT_FALSE(changed == uploaded);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Pixels where any channel of two pictures of one size differs by more than `by`.
int pixelsApart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int by) {
    int n = 0;
    for (std::size_t p = 0; p + 3 < a.size(); p += 4) {
        bool apart = false;
        for (std::size_t c = 0; c < 3; ++c) apart |= std::abs(a[p + c] - b[p + c]) > by;
        n += apart;
    }
    return n;
}

TEST_F(GlRendererTest, APlanetIsTracedAsTheSphereItsFineMeshDraws) {
    // A tilted, turned planet with a picture of bands and meridians, a block in front of its
    // edge and a beam through it at a slant; drawn traced, then from a fine mesh of the same
    // sphere.
    auto surface = std::make_shared<engine::Texture>("Surface", 64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            surface->setPixel(
                x, y,
                {x % 16 < 8 && y > 4 && y < 27 ? 0.9f : 0.2f, static_cast<float>(y) / 31, 0.5f, 1});
    surface->mipmaps = true;
    auto material = std::make_shared<engine::Material>("Planet", engine::Color::white());
    material->mainTexture = surface;
    material->setColor("_RimColor", {0.2f, 0.5f, 0.9f});
    auto mesh = engine::Mesh::sphere(1.0f, 256, 128);
    engine::Object& planet = make("Planet");
    planet.addComponent<engine::MeshRenderer>(mesh, material);
    planet.transform().setLocalEulerAngles({20, 35, 10});
    auto block = [&](const char* name, engine::Vec3 size, engine::Vec3 at, engine::Vec3 turn) {
        engine::Object& o = make(name);
        o.addComponent<engine::MeshRenderer>(
            engine::Mesh::box(size),
            std::make_shared<engine::Material>("Lit", engine::Color{0.9f, 0.8f, 0.2f, 1}));
        o.transform().setPosition(at);
        o.transform().setLocalEulerAngles(turn);
    };
    block("InFront", {0.5f, 0.5f, 0.5f}, {0.9f, 0.6f, -1.2f}, {});
    block("Through", {0.25f, 0.25f, 3}, {-0.2f, -0.2f, 0}, {0, 55, 0});

    auto drawn = [&](float traceRadius) {
        mesh->sphereRadius = traceRadius;
        return picture();
    };
    const std::vector<uint8_t> traced = drawn(1.0f), meshed = drawn(0.0f);
    ASSERT_EQ(traced.size(), meshed.size());
    const int planetPixels = inkedPixels(meshed);
    ASSERT_GT(planetPixels, 5000);
    // Alike all over but for the outline, where the mesh's facets cut the circle, and where
    // the picture's changes fall a little apart: the mesh's UVs run straight along a facet.
    EXPECT_NE(traced, meshed);
    EXPECT_LT(pixelsApart(traced, meshed, 24), planetPixels / 50);
    EXPECT_LT(pixelsApart(traced, meshed, 4), planetPixels / 10);

    // Where tracing does not hold the mesh is drawn, exactly as without it.
    struct Case {
        const char* what;
        std::function<void()> set, undo;
    };
    const Case fallbacks[] = {
        {"stretched",
         [&] {
             planet.transform().setLocalScale({1, 1.3f, 1});
         },
         [&] {
             planet.transform().setLocalScale({1, 1, 1});
         }},
        {"seen from inside",
         [&] {
             camera->transform().setPosition({0, 0, -0.5f});
         },
         [&] {
             camera->transform().setPosition({0, 0, -5});
         }},
        {"orthographic", [&] { camera->orthographic = true; },
         [&] { camera->orthographic = false; }},
        {"lit, not a planet", [&] { material->shader = "Lit"; },
         [&] { material->shader = "Planet"; }},
    };
    for (const Case& c : fallbacks) {
        SCOPED_TRACE(c.what);
        c.set();
        EXPECT_TRUE(drawn(1.0f) == drawn(0.0f));
        c.undo();
    }
    EXPECT_TRUE(drawn(1.0f) == traced);

    // A pole facing the camera, at the middle of the view: its pixels are the colours round
    // it, as on the mesh, not a dot of the picture's average.
    for (float tilt : {-90.0f, 90.0f}) {
        SCOPED_TRACE(tilt);
        planet.transform().setLocalEulerAngles({tilt, 0, 0});
        const std::vector<uint8_t> a = drawn(1.0f), b = drawn(0.0f);
        int worst = 0;
        for (int y = window->viewport().height / 2 - 4; y <= window->viewport().height / 2 + 4;
             ++y) {
            for (int x = window->viewport().width / 2 - 4; x <= window->viewport().width / 2 + 4;
                 ++x) {
                const std::size_t at =
                    (static_cast<std::size_t>(y) * window->viewport().width + x) * 4;
                for (std::size_t c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(a[at + c] - b[at + c]));
            }
        }
        EXPECT_LE(worst, 24);
    }
}

}  // namespace
}  // namespace platform

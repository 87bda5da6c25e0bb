/*
 * Checks the drawing model without a graphics backend: generated geometry, the choice of detail
 * level, material properties, the order of draws in a frame, and textures filled lazily or from
 * another thread. Mesh tests recompute the expected geometry from the vertices, while the frame
 * test hands the scene renderer a device that writes its calls down as text. The texture tests
 * watch how often a painter runs and whether the version number moves, since that number tells a
 * backend to upload again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "SceneTestBed.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiDrawList.h"

namespace {

using namespace engine;
using namespace enginetest;

struct MeshCase {
    const char* name;
    std::shared_ptr<const Mesh> mesh;
    // Outward faces: the camera sits outside (or inside, for the sky dome).
    bool insideOut;
};

class GeneratedMesh : public ::testing::TestWithParam<MeshCase> {};

// Front faces wind counter-clockwise on screen: with the camera looking along
// +z, cross(b - a, c - a) points away from the face's outside (see Mesh.h).
TEST_P(GeneratedMesh, FacesWindTowardsTheirNormals) {
    // Winding is compared with the mesh's own normals, so an inward-facing dome passes as long as
    // its faces and normals are turned together.
    const Mesh& m = *GetParam().mesh;
    // These are ASSERTs because the loop below reads indices in threes and looks up a normal for
    // each position; going on after a mismatch could read out of bounds.
    ASSERT_EQ(m.topology, MeshTopology::Triangles);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    int wrong = 0, checked = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
             c = m.positions[m.indices[i + 2]];
        Vec3 face = cross(b - a, c - a);
        if (face.length() < 1e-8f) continue;  // pole slivers
        // The sum is not divided by three, as the sign of the dot product is all that matters.
        Vec3 n =
            m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        // Counting the faces that were compared keeps a mesh of nothing but slivers from passing.
        ++checked;
        // A face at right angles to its normals counts as wrong too, hence the inclusive
        // comparison.
        if (dot(face, n) >= 0) ++wrong;
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(wrong, 0);
}

// The level cases take the front entry, which is the coarsest, so reduced meshes are held to the
// same winding rule. The final lambda makes each case's name part of the test name, so names must
// be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GeneratedMesh,
    ::testing::Values(MeshCase{"Sphere", Mesh::sphere(1, 12, 6), false},
                      MeshCase{"SkyDome", Mesh::sphere(50, 12, 6, true), true},
                      MeshCase{"Box", Mesh::box({1, 2, 3}), false},
                      MeshCase{"Cylinder", Mesh::cylinder(0.5f, 2, 8), false},
                      MeshCase{"Plane", Mesh::plane(10, 10, 4), false},
                      MeshCase{"Quad", Mesh::quad(2, 1), false},
                      MeshCase{"SphereLevel",
                               Mesh::sphereWithLevels(1, 24, 12)->levels.front().mesh, false},
                      MeshCase{"CylinderLevel",
                               Mesh::cylinderWithLevels(0.5f, 2, 24)->levels.front().mesh, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Can share the suite name with the parametrised test because those runs are registered under the
// prefix "Shapes/".
TEST(GeneratedMesh, SizesLinesAndPointsComeOutAsAsked) {
    auto box = Mesh::box({1, 2, 3});
    // The box is centred on the origin, so each bound is half the size asked for.
    EXPECT_EQ(box->boundsMin(), (Vec3{-0.5f, -1, -1.5f}));
    EXPECT_EQ(box->boundsMax(), (Vec3{0.5f, 1, 1.5f}));
    EXPECT_NEAR(Mesh::sphere(2, 16, 8)->boundsMax().y, 2, 1e-5f);
    // The closing flag adds the segment from point 2 back to point 0, making three lines and six
    // indices out of three points.
    auto strip = Mesh::lineStrip({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
    EXPECT_EQ(strip->topology, MeshTopology::Lines);
    EXPECT_EQ(strip->indices, (std::vector<uint32_t>{0, 1, 1, 2, 2, 0}));
    auto stars = Mesh::points({{0, 0, 0}, {1, 1, 1}}, {Color::white(), Color::black()}, 3);
    EXPECT_EQ(stars->topology, MeshTopology::Points);
    EXPECT_EQ(stars->colors.size(), 2u);
    EXPECT_FLOAT_EQ(stars->pointSize, 3);
}

// A cylinder of n sides has 4n + 6 vertices: its side's two rings and its caps' centres and rings.
int cylinderSides(const Mesh& m) {
    // With 48 sides there are 198 vertices, and (198 - 6) / 4 gives 48 back. A change to the
    // cylinder's vertex layout breaks this count.
    return (static_cast<int>(m.positions.size()) - 6) / 4;
}

TEST(MeshLevels, TheCoarsestOutlineWithinTheToleranceIsDrawnAndTheFullMeshUpClose) {
    const float radius = 0.5f;
    auto cylinder = Mesh::cylinderWithLevels(radius, 2, 48);
    ASSERT_FALSE(cylinder->levels.empty());
    // The largest gap in pixels between the true circle and a polygon with its corners on it,
    // found at the middle of an edge. Six sides at 100 pixels per unit stray by 50 * (1 - cos
    // 30°), about 6.7 pixels.
    auto stray = [&](float pixelsPerUnit, int sides) {
        return pixelsPerUnit * radius * (1 - std::cos(kPi / static_cast<float>(sides)));
    };
    for (float pixelsPerUnit : {2.0f, 10.0f, 40.0f, 100.0f, 200.0f, 400.0f}) {
        SCOPED_TRACE(pixelsPerUnit);
        const Mesh& drawn = cylinder->levelFor(pixelsPerUnit);
        const int sides = cylinderSides(drawn);
        // The full mesh is exempt: it is the finest there is, so it is drawn however far it
        // strays.
        if (&drawn != cylinder.get()) {
            EXPECT_LE(stray(pixelsPerUnit, sides), Mesh::kLevelTolerancePixels + 1e-6f);
        }
        // Nothing coarser would do: the next level down strays too far, or there is none.
        const auto coarser =
            std::find_if(cylinder->levels.rbegin(), cylinder->levels.rend(),
                         [&](const auto& l) { return cylinderSides(*l.mesh) < sides; });
        // Levels run from coarsest to finest, so the search from the back stops at the nearest one
        // with fewer sides than the mesh drawn. Finding none means the coarsest is already in use.
        if (coarser != cylinder->levels.rend()) {
            EXPECT_GT(stray(pixelsPerUnit, cylinderSides(*coarser->mesh)),
                      Mesh::kLevelTolerancePixels);
        }
    }
    // At a million pixels per unit every reduced level strays too far, which leaves the mesh
    // itself, compared here by address.
    EXPECT_EQ(&cylinder->levelFor(1e6f), cylinder.get());
    // At zero pixels per unit nothing strays, so the coarsest level wins: one eighth of 48 sides.
    EXPECT_EQ(cylinderSides(cylinder->levelFor(0)), 6);  // the fewest sides
    // A sphere's levels keep its size and take rings in proportion.
    auto sphere = Mesh::sphereWithLevels(2, 64, 32);
    // A grid of 32 by 16 has 33 by 17 vertices, one more each way than its cells.
    const Mesh& half = *sphere->levels[3].mesh;  // four eighths: 32 segments, 16 rings
    EXPECT_EQ(half.positions.size(), 33u * 17u);
    EXPECT_NEAR(half.boundsMax().y, 2, 1e-5f);
    // Levels come with the WithLevels factories; a plain sphere carries none.
    EXPECT_TRUE(Mesh::sphere(1, 24, 12)->levels.empty());
}

TEST(Material, PropertiesKeywordsAndTheEmissionColour) {
    Material sky("Sky");
    for (int i = 1; i <= 3; ++i) sky.enableKeyword("STAR_LAYER_" + std::to_string(i));
    sky.disableKeyword("STAR_LAYER_3");
    EXPECT_TRUE(sky.isKeywordEnabled("STAR_LAYER_2"));
    EXPECT_FALSE(sky.isKeywordEnabled("STAR_LAYER_3"));
    sky.setFloat("_Rotation", 359.6f);
    // Written by name and read back by id, so both ways must lead to the same slot. A float that
    // was never set reads as 0.
    EXPECT_FLOAT_EQ(sky.getFloat(Material::propertyId("_Rotation")), 359.6f);
    EXPECT_FLOAT_EQ(sky.getFloat("_Unset"), 0);

    Material lit("Lit");
    int emission = Material::propertyId("_EmissionColor");
    // The fixed constant and the id looked up by name have to agree; otherwise the setColor below
    // would not reach emissionColor().
    EXPECT_EQ(emission, Material::kEmissionColor);
    EXPECT_EQ(lit.emissionColor(), Color::black());
    lit.setColor(emission, {0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(lit.emissionColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
    // Setting the emission leaves the base colour at its white default.
    EXPECT_EQ(lit.color(), Color::white());
    EXPECT_EQ(Material::propertyName(emission), "_EmissionColor");
}

TEST_F(SceneTestBed, ARenderersOwnMaterialIsACopyMadeOnFirstUse) {
    auto shared = std::make_shared<Material>("Lit");
    auto mesh = Mesh::sphere();
    auto& a = make("lightA").addComponent<MeshRenderer>(mesh, shared);
    auto& b = make("lightB").addComponent<MeshRenderer>(mesh, shared);
    // Asking for the renderer's own material replaces its shared one with a copy, so the change
    // stays off b and off the original.
    a.material().setEmissionColor({1, 1, 0, 1});
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_EQ(shared->emissionColor(), Color::black());
    EXPECT_EQ(a.sharedMaterial()->emissionColor(), (Color{1, 1, 0, 1}));
    EXPECT_EQ(&a.material(), a.sharedMaterial().get());  // the same copy from then on
}

// Writes down what the renderer is asked to draw.
struct RecordingDevice : RenderDevice {
    // One line of text per device call, so a single comparison covers which calls came, in what
    // order and with what contents.
    std::vector<std::string> calls;
    std::vector<CameraView> views;
    void beginFrame(const Screen& s) override {
        calls.push_back("begin " + std::to_string(s.width) + "x" + std::to_string(s.height));
    }
    void drawCamera(const CameraView& v) override {
        std::string line = "camera " + v.camera->object().name() + (v.sky ? " sky" : "");
        // Names are taken in the order the renderer supplies, with no sorting here, which is what
        // lets the test check the draw order.
        for (MeshRenderer* r : v.renderers) line += " " + r->object().name();
        calls.push_back(line);
        // Copied so that the test can still inspect the view once rendering is over.
        views.push_back(v);
    }
    // The view is null for a screen canvas, so the camera's name is added for world-space ones
    // alone.
    void drawCanvas(const Canvas& c, const std::vector<UiDrawItem>& items,
                    const CameraView* v) override {
        calls.push_back("canvas " + c.object().name() +
                        (v ? " in " + v->camera->object().name() : "") + " items " +
                        std::to_string(items.size()));
    }
    void endFrame() override { calls.push_back("end"); }
};

TEST_F(SceneTestBed, TheFrameDrawsCamerasByDepthThenWorldUiThenScreenUiBySortingOrder) {
    auto mesh = Mesh::box();
    auto opaque = std::make_shared<Material>("Lit");
    auto glow = std::make_shared<Material>("Unlit");
    // The additive blend puts these objects in the group drawn after the opaque ones, farthest
    // first.
    glow->blend = BlendMode::Additive;
    auto sky = std::make_shared<Material>("Sky");
    make("sky").addComponent<Skybox>(sky);

    Object& main = make("main");
    // Sets every bit but bit 5, so this camera and the UI camera below split the layers with no
    // overlap.
    main.addComponent<Camera>().cullingMask = ~(1u << 5);  // the UI layer is the UI camera's
    Object& overlay = make("uiCam");
    auto& uiCam = overlay.addComponent<Camera>();
    // Higher than the main camera's default depth, so this camera draws second.
    uiCam.depth = 1;
    // The expected line for this camera has no sky, although the scene has a skybox: one that
    // clears depth alone keeps the picture beneath it.
    uiCam.clear = CameraClear::DepthOnly;
    uiCam.cullingMask = 1u << 5;

    auto place = [&](const char* name, float z, std::shared_ptr<Material> m, int order = 0) {
        Object& o = make(name);
        o.transform().setPosition({0, 0, z});
        o.addComponent<MeshRenderer>(mesh, m).renderOrder = order;
    };
    // The near one is created first on purpose, so drawing in creation order would fail the
    // far-to-near check.
    place("nearGlow", 5, glow);
    place("farGlow", 50, glow);
    // Nearer than the planet and created before it, yet drawn after it, because its render order
    // of 1 outranks both distance and creation.
    place("floor", 10, opaque, 1);
    place("planet", 20, opaque, 0);
    Object& hiddenObj = make("hidden");
    hiddenObj.addComponent<MeshRenderer>(mesh, opaque).visible = false;

    Object& bubbles = make("bubbles");
    bubbles.addComponent<Canvas>(CanvasMode::WorldSpace).layer = 5;
    rect("heart", bubbles, {0, 0}, {1, 1}).addComponent<Image>();
    // Created before the hud with the higher sorting order, so it must move behind it in the
    // sequence of draws and end up on top.
    Object& top = screenCanvas("top", 10);
    rect("fade", top, {0, 0}, {1080, 1920}).addComponent<Image>();
    // Holds no images and is still passed to the device, with zero items.
    screenCanvas("hud", 0);

    std::vector<std::string> hooks;
    auto pre =
        main.getComponent<Camera>()->preRender.connect([&](Camera&) { hooks.push_back("pre"); });
    auto post =
        main.getComponent<Camera>()->postRender.connect([&](Camera&) { hooks.push_back("post"); });

    RecordingDevice device;
    SceneRenderer::render(rt, device);
    EXPECT_EQ(device.calls, (std::vector<std::string>{
                                "begin 540x960",
                                "camera main sky planet floor farGlow nearGlow",
                                "camera uiCam",
                                "canvas bubbles in uiCam items 1",
                                "canvas hud items 0",
                                "canvas top items 1",
                                "end",
                            }));
    // Two cameras are drawn but the hooks sit on the main one, so each fires once.
    EXPECT_EQ(hooks, (std::vector<std::string>{"pre", "post"}));
    EXPECT_FLOAT_EQ(device.views[0].pixelRect.width, 540);
}

TEST(PaintedTexture, PaintsOnceOnFirstUseAndNotWhenEveryPixelIsReplaced) {
    int paints = 0;
    auto painter = [&paints](Texture& t) {
        ++paints;
        t.setPixel(1, 0, Color{1, 0, 0, 1});
        EXPECT_EQ(t.pixel(1, 0), (Color{1, 0, 0, 1}));  // the painter may read its own work
    };
    // Construction just stores the painter; the picture is made when a pixel is first needed.
    Texture lazy("lazy", 2, 2, painter);
    EXPECT_FALSE(lazy.painted());
    EXPECT_EQ(paints, 0);
    // Reading the version does not paint, so this is the number a backend would have seen before
    // the first use.
    const uint64_t before = lazy.version();
    // Any reader gets the painted picture: the backend's size check, a pixel, the bytes.
    EXPECT_EQ(lazy.pixels().size(), 16u);
    EXPECT_EQ(lazy.pixel(1, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(lazy.pixel(0, 1), Color::clear());
    EXPECT_TRUE(lazy.painted());
    EXPECT_GT(lazy.version(), before);  // so an upload made before painting is redone
    // Writing to a texture that is already painted must not run the painter a second time.
    lazy.setPixel(0, 0, Color::white());
    EXPECT_EQ(paints, 1);

    Texture replaced("replaced", 2, 2, painter);
    // Replacing all 2 x 2 x 4 = 16 bytes makes the painter pointless, so the count stays at the 1
    // left by the first texture.
    replaced.setPixels(std::vector<uint8_t>(16, 255));
    replaced.fill(Color::black());
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(replaced.pixel(1, 1), Color::black());
    EXPECT_THROW(Texture("empty", 0, 4, painter), std::invalid_argument);
}

// Painted ahead on another thread while this one reads it: one painting, and every reader,
// whenever it comes, sees the whole picture.
TEST(PaintedTexture, PaintedAheadIsPaintedOnceAndReadWhole) {
    // Repeated because the interleaving of the two threads differs from run to run.
    for (int round = 0; round < 20; ++round) {
        // Atomic because the painter may run on either thread, depending on which one gets there
        // first.
        std::atomic<int> paints = 0;
        auto slow = std::make_shared<Texture>("slow", 64, 64, [&paints](Texture& t) {
            ++paints;
            for (int y = 0; y < t.height(); ++y) {
                for (int x = 0; x < t.width(); ++x) t.setPixel(x, y, Color::white());
            }
        });
        std::jthread ahead = paintAhead(slow);
        // Giving way on even rounds lets the other thread start first more often, so both orders
        // get a chance.
        if (round % 2 == 0) std::this_thread::yield();
        // The painter writes this pixel last, so seeing it white shows that the reader waited for
        // the whole picture.
        EXPECT_EQ(slow->pixel(63, 63), Color::white());
        EXPECT_EQ(slow->pixel(0, 0), Color::white());
        // Joined before the count is read, so a second painting by the other thread could not be
        // missed.
        ahead.join();
        EXPECT_TRUE(slow->painted());
        EXPECT_EQ(paints.load(), 1);
    }
}

TEST(PaintedTexture, TakesAPictureDeliveredFromAnotherThreadAtItsNextUse) {
    Texture t("worked", 2, 1);
    t.setPixel(0, 0, Color::white());
    const uint64_t before = t.version();
    std::thread worker([&t] {
        // A 2 x 1 picture needs 8 bytes, four per pixel; these 4 must not displace the valid
        // picture that follows.
        t.deliver(std::vector<uint8_t>(4, 0));  // the wrong size: dropped
        t.deliver({255, 0, 0, 255, 0, 0, 255, 255});
    });
    worker.join();
    // No pixel has been read since the delivery, so asking for the version is enough to make the
    // new picture count.
    EXPECT_GT(t.version(), before);  // the backend sees a change and uploads again
    EXPECT_EQ(t.pixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(t.pixel(1, 0), (Color{0, 0, 1, 1}));
    const uint64_t taken = t.version();
    EXPECT_EQ(t.version(), taken);  // taken once
}

}  // namespace

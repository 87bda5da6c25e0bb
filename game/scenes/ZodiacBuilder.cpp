#include "game/scenes/ZodiacBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"
#include "game/scenes/UiLook.h"
#include "game/sky/Capricorn.h"
#include "game/sky/Cassiopeia.h"
#include "game/sky/Virgo.h"
#include "game/sky/ZodiacObjCtrl.h"

namespace lumenhall {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Color;
using engine::key3;
using engine::keyColor;
using engine::Object;
using engine::Vec3;

// A star as charted: right ascension in hours, declination in degrees, visual magnitude.
struct ChartStar {
    float raHours;
    float decDeg;
    float magnitude;
};

struct Figure {
    const char* id;
    std::vector<ChartStar> stars;
    std::vector<std::pair<int, int>> lines;  // indices into stars
};

// Approximate positions of the brightest stars of each figure and the usual lines between them.
const std::vector<Figure>& figures() {
    static const std::vector<Figure> all{
        {"Cassiopeia",
         {{0.15f, 59.1f, 2.3f},
          {0.68f, 56.5f, 2.2f},
          {0.95f, 60.7f, 2.4f},
          {1.43f, 60.2f, 2.7f},
          {1.91f, 63.7f, 3.4f}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {"Capricorn",
         {{20.30f, -12.5f, 3.6f},
          {20.35f, -14.8f, 3.1f},
          {20.77f, -25.3f, 4.1f},
          {20.86f, -26.9f, 4.1f},
          {21.44f, -22.4f, 3.7f},
          {21.78f, -16.1f, 2.9f},
          {21.67f, -16.7f, 3.7f},
          {21.37f, -16.8f, 4.3f},
          {21.10f, -17.2f, 4.1f}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 1}}},
        {"Virgo",
         {{13.42f, -11.2f, 1.0f},
          {12.69f, -1.4f, 2.7f},
          {12.33f, -0.7f, 3.9f},
          {11.84f, 1.8f, 3.6f},
          {12.93f, 3.4f, 3.4f},
          {13.04f, 11.0f, 2.8f},
          {13.58f, -0.6f, 3.4f},
          {14.27f, -6.0f, 4.1f},
          {14.72f, -5.7f, 3.9f},
          {14.77f, 1.9f, 3.7f},
          {14.03f, 1.5f, 4.3f}},
         {{3, 2},
          {2, 1},
          {1, 4},
          {4, 5},
          {1, 0},
          {4, 6},
          {6, 0},
          {6, 10},
          {10, 9},
          {0, 7},
          {7, 8}}},
        {"Orion",
         {{5.92f, 7.4f, 0.5f},
          {5.42f, 6.3f, 1.6f},
          {5.68f, -1.9f, 1.8f},
          {5.60f, -1.2f, 1.7f},
          {5.53f, -0.3f, 2.2f},
          {5.80f, -9.7f, 2.1f},
          {5.24f, -8.2f, 0.1f},
          {5.59f, 9.9f, 3.4f}},
         {{0, 1}, {0, 2}, {1, 4}, {2, 3}, {3, 4}, {2, 5}, {4, 6}, {0, 7}, {1, 7}}},
        {"Lyra",
         {{18.62f, 38.8f, 0.0f},
          {18.74f, 39.7f, 4.6f},
          {18.75f, 37.6f, 4.3f},
          {18.91f, 36.9f, 4.2f},
          {18.98f, 32.7f, 3.2f},
          {18.83f, 33.4f, 3.5f}},
         {{0, 1}, {0, 2}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 2}}},
        {"Cygnus",
         {{20.69f, 45.3f, 1.3f},
          {20.37f, 40.3f, 2.2f},
          {19.51f, 28.0f, 3.1f},
          {20.77f, 34.0f, 2.5f},
          {19.75f, 45.1f, 2.9f},
          {19.94f, 35.1f, 3.9f}},
         {{0, 1}, {1, 5}, {5, 2}, {4, 1}, {1, 3}}},
        {"UrsaMajor",
         {{11.06f, 61.8f, 1.8f},
          {11.03f, 56.4f, 2.4f},
          {11.90f, 53.7f, 2.4f},
          {12.26f, 57.0f, 3.3f},
          {12.90f, 56.0f, 1.8f},
          {13.40f, 54.9f, 2.2f},
          {13.79f, 49.3f, 1.9f}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {3, 4}, {4, 5}, {5, 6}}},
        {"Scorpius",
         {{16.49f, -26.4f, 1.0f},
          {16.35f, -25.6f, 2.9f},
          {16.60f, -28.2f, 2.8f},
          {16.01f, -22.6f, 2.3f},
          {16.09f, -19.8f, 2.6f},
          {15.98f, -26.1f, 2.9f},
          {16.84f, -34.3f, 2.3f},
          {16.86f, -38.0f, 3.0f},
          {16.91f, -42.4f, 3.6f},
          {17.20f, -43.2f, 3.3f},
          {17.62f, -43.0f, 1.9f},
          {17.79f, -40.1f, 3.0f},
          {17.71f, -39.0f, 2.4f},
          {17.56f, -37.1f, 1.6f}},
         {{4, 3},
          {3, 5},
          {3, 1},
          {1, 0},
          {0, 2},
          {2, 6},
          {6, 7},
          {7, 8},
          {8, 9},
          {9, 10},
          {10, 11},
          {11, 12},
          {12, 13}}},
        {"Leo",
         {{10.14f, 12.0f, 1.4f},
          {10.12f, 16.8f, 3.5f},
          {10.33f, 19.8f, 2.0f},
          {10.28f, 23.4f, 3.4f},
          {9.88f, 26.0f, 3.9f},
          {9.76f, 23.8f, 3.0f},
          {11.24f, 20.5f, 2.6f},
          {11.24f, 15.4f, 3.3f},
          {11.82f, 14.6f, 2.1f}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {2, 6}, {6, 8}, {8, 7}, {7, 0}, {6, 7}}},
        {"Andromeda",
         {{0.14f, 29.1f, 2.1f},
          {0.66f, 30.9f, 3.3f},
          {1.16f, 35.6f, 2.1f},
          {2.07f, 42.3f, 2.1f},
          {0.95f, 38.5f, 3.9f},
          {0.83f, 41.1f, 4.5f}},
         {{0, 1}, {1, 2}, {2, 3}, {2, 4}, {4, 5}}},
        {"Pegasus",
         {{23.08f, 15.2f, 2.5f},
          {23.06f, 28.1f, 2.4f},
          {0.22f, 15.2f, 2.8f},
          {0.14f, 29.1f, 2.1f},
          {21.74f, 9.9f, 2.4f},
          {22.69f, 10.8f, 3.4f},
          {22.17f, 6.2f, 3.5f},
          {22.72f, 30.2f, 2.9f}},
         {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {0, 5}, {5, 6}, {6, 4}, {1, 7}}},
        {"Sagittarius",
         {{18.40f, -34.4f, 1.8f},
          {18.35f, -29.8f, 2.7f},
          {18.47f, -25.4f, 2.8f},
          {18.76f, -27.0f, 3.2f},
          {18.92f, -26.3f, 2.0f},
          {19.12f, -27.7f, 3.3f},
          {19.04f, -29.9f, 2.6f},
          {18.10f, -30.4f, 3.0f}},
         {{7, 1}, {1, 0}, {0, 7}, {1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 6}, {6, 3}, {6, 0}}},
    };
    return all;
}

// A zigzag of five stars for a constellation no chart was drawn for.
Figure genericFigure() {
    return {"",
            {{0.0f, 0, 2.5f}, {0.3f, 4, 3}, {0.6f, 1, 2.5f}, {0.9f, 5, 3.5f}, {1.2f, 2, 3}},
            {{0, 1}, {1, 2}, {2, 3}, {3, 4}}};
}

constexpr float kFigureSize = 11;  // world units across the longer side of a figure

// The chart laid flat as seen from the ground: east (growing right ascension) to the
// left, north up, centred on the figure and scaled to kFigureSize.
std::vector<Vec3> layOut(const Figure& figure) {
    const ChartStar& first = figure.stars.front();
    std::vector<Vec3> points;
    float decSum = 0;
    for (const ChartStar& s : figure.stars) decSum += s.decDeg;
    const float decMid = decSum / static_cast<float>(figure.stars.size());
    const float squeeze = std::cos(decMid * engine::kDegToRad);
    for (const ChartStar& s : figure.stars) {
        float dra = s.raHours - first.raHours;
        if (dra > 12) dra -= 24;  // figures that straddle 0h
        if (dra < -12) dra += 24;
        points.push_back({-dra * 15 * squeeze, s.decDeg, 0});
    }
    Vec3 lo = points.front(), hi = points.front();
    for (const Vec3& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 0.001f});
    for (Vec3& p : points) p = (p - centre) * (kFigureSize / extent);
    return points;
}

// Brighter stars (smaller magnitudes) draw larger: world units across a star's picture,
// halo and rays included, so even the faintest outshines the field behind it.
float starSizeOf(float magnitude) {
    return std::clamp(3.4f - 0.45f * magnitude, 1.4f, 3.2f);
}

constexpr float kLineWidth = 0.7f;  // world units across a line's glow

// A line's glow from the origin along +x for one unit: the segment scales it to its length
// and turns it along itself, so a scale in x alone draws it out.
std::shared_ptr<engine::Mesh> lineMesh() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        auto m = std::make_shared<engine::Mesh>("constellationLine");
        const float h = kLineWidth / 2;
        m->positions = {{0, -h, 0}, {1, -h, 0}, {1, h, 0}, {0, h, 0}};
        m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        m->indices = {0, 1, 2, 0, 2, 3};
        return m;
    }();
    return mesh;
}

std::shared_ptr<engine::Texture> kitTexture(uilook::Kit kit) {
    return uilook::kitSprite(kit)->texture;
}

constexpr Color kStarColor{0.82f, 0.9f, 1.0f, 1};
constexpr Color kLineColor{0.45f, 0.65f, 1.0f, 0.45f};
constexpr Color kHighlightStar{1.0f, 0.95f, 0.75f, 1};
constexpr Color kHighlightLine{1.0f, 0.82f, 0.45f, 0.85f};

Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

std::shared_ptr<engine::Material> glow(Color color, uilook::Kit picture) {
    auto m = std::make_shared<engine::Material>("Unlit", color);
    m->blend = engine::BlendMode::Additive;
    m->cull = engine::CullMode::None;
    m->depthTest = false;  // lights in the sky: nothing of the hall stands in front of them
    m->mainTexture = kitTexture(picture);
    return m;
}

Object& meshChild(engine::Scene& scene, const std::string& name, Object& parent,
                  std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                  Vec3 localPosition) {
    Object& o = scene.createObject(name, &parent);
    o.transform().setLocalPosition(localPosition);
    o.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

// One look of the figure: "Stars/S<i>" a glowing star each and "Lines/L<j>" a line of light
// each, drawn from its first star so that scaling it in x draws the line out.
Object& buildLook(engine::Scene& scene, Object& parent, const char* name,
                  const std::vector<Vec3>& stars, const Figure& figure, Color star, Color line) {
    Object& look = scene.createObject(name, &parent);
    // The lines first, so the stars shine over their ends.
    Object& linesHolder = scene.createObject("Lines", &look);
    for (std::size_t j = 0; j < figure.lines.size(); ++j) {
        const auto [a, b] = figure.lines[j];
        const Vec3 from = stars[static_cast<std::size_t>(a)];
        const Vec3 to = stars[static_cast<std::size_t>(b)];
        Object& segment = meshChild(scene, "L" + std::to_string(j), linesHolder, lineMesh(),
                                    glow(line, uilook::Kit::LineGlow), from);
        const Vec3 d = to - from;
        segment.transform().setLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * engine::kRadToDeg});
        segment.transform().setLocalScale({d.length(), 1, 1});
    }
    Object& starsHolder = scene.createObject("Stars", &look);
    for (std::size_t i = 0; i < stars.size(); ++i) {
        Object& s = meshChild(scene, "S" + std::to_string(i), starsHolder, engine::Mesh::quad(1, 1),
                              glow(star, uilook::Kit::Star), stars[i]);
        s.transform().setLocalScale(Vec3::one() * starSizeOf(figure.stars[i].magnitude));
    }
    look.setActive(false);
    return look;
}

std::string starPath(std::size_t i) {
    return "Stars/S" + std::to_string(i);
}
std::string linePath(std::size_t j) {
    return "Lines/L" + std::to_string(j);
}

// The projection's intro: the beam from the planet lights (0 to 2 s), the stars flare up
// one after another (1.5 to 5 s), the lines draw out between them (5 to 9 s), the whole
// figure flares as it completes with a burst of light and its name appears (9.5 s), and
// the beam fades.
std::shared_ptr<AnimationClip> introClip(const std::vector<float>& starSizes,
                                         const std::vector<float>& lineLengths) {
    const std::size_t starCount = starSizes.size(), lineCount = lineLengths.size();
    auto clip = std::make_shared<AnimationClip>("Intro", 11.5f, false);
    for (std::size_t i = 0; i < starCount; ++i) {
        const float at = 1.5f + 3.5f * static_cast<float>(i) / static_cast<float>(starCount);
        const float size = starSizes[i];
        clip->track(starPath(i), AnimatedProperty::MaterialColor,
                    {{0, keyColor(withAlpha(kStarColor, 0))},
                     {at, keyColor(withAlpha(kStarColor, 0))},
                     {at + 0.25f, keyColor(Color::white())},
                     {at + 1.2f, keyColor(kStarColor)},
                     {9.5f, keyColor(kStarColor)},
                     {9.8f, keyColor(Color::white())},
                     {11.5f, keyColor(kStarColor)}});
        clip->track(starPath(i), AnimatedProperty::LocalScale,
                    {{0, key3(Vec3::one() * size * 0.3f)},
                     {at, key3(Vec3::one() * size * 0.3f)},
                     {at + 0.25f, key3(Vec3::one() * size * 1.6f)},
                     {at + 1.2f, key3(Vec3::one() * size)},
                     {9.5f, key3(Vec3::one() * size)},
                     {9.8f, key3(Vec3::one() * size * 1.4f)},
                     {11.5f, key3(Vec3::one() * size)}});
    }
    for (std::size_t j = 0; j < lineCount; ++j) {
        const float at = 5.0f + 4.0f * static_cast<float>(j) / static_cast<float>(lineCount);
        const float length = lineLengths[j];
        clip->track(
            linePath(j), AnimatedProperty::LocalScale,
            {{0, key3({0, 1, 1})}, {at, key3({0, 1, 1})}, {at + 0.6f, key3({length, 1, 1})}});
        clip->track(linePath(j), AnimatedProperty::MaterialColor,
                    {{0, keyColor(kLineColor)},
                     {9.5f, keyColor(kLineColor)},
                     {9.8f, keyColor(withAlpha(kLineColor, 1))},
                     {11.5f, keyColor(kLineColor)}});
    }
    const Color burst{1.0f, 0.92f, 0.75f, 1};
    clip->track("Burst", AnimatedProperty::LocalScale,
                {{0, key3(Vec3::zero())},
                 {9.45f, key3(Vec3::zero())},
                 {9.5f, key3(Vec3::one() * kFigureSize * 0.4f)},
                 {11.0f, key3(Vec3::one() * kFigureSize * 2.2f)}});
    clip->track("Burst", AnimatedProperty::MaterialColor,
                {{0, keyColor(withAlpha(burst, 0))},
                 {9.5f, keyColor(burst)},
                 {11.0f, keyColor(withAlpha(burst, 0))}});
    clip->track("Flare", AnimatedProperty::LocalScale,
                {{0, key3(Vec3::zero())},
                 {9.45f, key3(Vec3::zero())},
                 {9.6f, key3(Vec3::one() * kFigureSize * 1.1f)},
                 {11.5f, key3(Vec3::one() * kFigureSize * 1.5f)}});
    clip->track("Flare", AnimatedProperty::MaterialColor,
                {{0, keyColor(withAlpha(burst, 0))},
                 {9.6f, keyColor(withAlpha(burst, 0.55f))},
                 {11.5f, keyColor(withAlpha(burst, 0))}});
    const Color beam{0.65f, 0.8f, 1.0f, 1};
    clip->track("Beam/Light", AnimatedProperty::MaterialColor,
                {{0, keyColor(withAlpha(beam, 0))},
                 {0.4f, keyColor(withAlpha(beam, 0.3f))},
                 {2.0f, keyColor(withAlpha(beam, 0.85f))},
                 {8.5f, keyColor(withAlpha(beam, 0.6f))},
                 {10.5f, keyColor(withAlpha(beam, 0))}});
    clip->track("Name", AnimatedProperty::GroupAlpha,
                {{0, engine::key1(0)}, {9.6f, engine::key1(0)}, {10.6f, engine::key1(1)}});
    return clip;
}

// Resting in the sky: each star breathes and twinkles on its own phase.
std::shared_ptr<AnimationClip> idleClip(const std::vector<float>& starSizes) {
    constexpr float kLength = 6;
    auto clip = std::make_shared<AnimationClip>("Idle", kLength, true);
    for (std::size_t i = 0; i < starSizes.size(); ++i) {
        const float phase = std::fmod(static_cast<float>(i) * 2.3f, kLength);
        std::vector<engine::AnimationKey> colours, sizes;
        for (float t : {0.0f, 1.5f, 3.0f, 4.5f, 6.0f}) {
            const float wave = 0.5f + 0.5f * std::cos((t + phase) / kLength * 2 * engine::kPi);
            colours.push_back({t, keyColor(withAlpha(kStarColor, 0.7f + 0.3f * wave))});
            sizes.push_back({t, key3(Vec3::one() * starSizes[i] * (0.88f + 0.16f * wave))});
        }
        clip->track(starPath(i), AnimatedProperty::MaterialColor, std::move(colours));
        clip->track(starPath(i), AnimatedProperty::LocalScale, std::move(sizes));
    }
    return clip;
}

// Touched: a warm flash that settles into a steady golden glow.
std::shared_ptr<AnimationClip> tapClip(std::size_t starCount, std::size_t lineCount) {
    auto clip = std::make_shared<AnimationClip>("Tap", 1.2f, false);
    for (std::size_t i = 0; i < starCount; ++i) {
        clip->track(starPath(i), AnimatedProperty::MaterialColor,
                    {{0, keyColor(Color::white())}, {1.2f, keyColor(kHighlightStar)}});
    }
    for (std::size_t j = 0; j < lineCount; ++j) {
        clip->track(
            linePath(j), AnimatedProperty::MaterialColor,
            {{0, keyColor(withAlpha(kHighlightLine, 1))}, {1.2f, keyColor(kHighlightLine)}});
    }
    return clip;
}

// What only the show has: the burst and flare of the finished figure, the beam of light
// from the planet (turned towards it when the show starts) and the figure's name below it.
void buildShowLights(engine::Scene& scene, Object& appear, ZodiacObjCtrl& ctrl) {
    meshChild(scene, "Flare", appear, engine::Mesh::quad(1, 1),
              glow(Color::clear(), uilook::Kit::Glow), Vec3::zero());
    meshChild(scene, "Burst", appear, engine::Mesh::quad(1, 1),
              glow(Color::clear(), uilook::Kit::Ring), Vec3::zero());

    // Two crossed strips along +z, seen from any side; scaled to the planet's distance.
    Object& beam = scene.createObject("Beam", &appear);
    auto mesh = std::make_shared<engine::Mesh>("projectionBeam");
    const float h = 0.5f;
    mesh->positions = {{-h, 0, 0}, {h, 0, 0}, {h, 0, 1}, {-h, 0, 1},
                       {0, -h, 0}, {0, h, 0}, {0, h, 1}, {0, -h, 1}};
    // v = 0 at the planet (the far end, +z), 1 at the figure.
    mesh->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    mesh->indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    meshChild(scene, "Light", beam, mesh, glow(Color::clear(), uilook::Kit::Beam), Vec3::zero());
    ctrl.beam = &beam;

    // The name under the figure, read by the show's cameras.
    Object& name = scene.createObject("Name", &appear);
    name.transform().setLocalPosition({0, -kFigureSize * 0.62f, 0});
    name.transform().setLocalScale(Vec3::one() * 0.01f);
    auto& canvas = name.addComponent<engine::Canvas>(engine::CanvasMode::WorldSpace);
    canvas.rectTransform().setSizeDelta({1400, 220});
    auto& group = name.addComponent<engine::UiGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    Object& text = scene.createObject("NameText", &name);
    text.addComponent<engine::RectTransform>().stretch();
    auto& label = text.addComponent<engine::Label>("", 130);
    label.alignH = engine::TextAlignH::Center;
    label.alignV = engine::TextAlignV::Middle;
    label.bold = true;
    label.wrap = false;
    label.color = {1.0f, 0.93f, 0.72f, 1};
    ctrl.nameText = &label;
}

engine::Animator& animate(Object& look, const char* restState, std::shared_ptr<AnimationClip> rest,
                          const char* trigger, std::shared_ptr<AnimationClip> played) {
    auto& animator = look.addComponent<engine::Animator>();
    animator.addState({restState, std::move(rest), 1, ""});
    if (played) animator.addState({trigger, std::move(played), 1, ""});
    animator.addTransition("", trigger, trigger);
    return animator;
}

// The show's two views, below the constellation so they go wherever the scene puts it:
// first from below in front, then closer in.
engine::VirtualCamera& showCamera(engine::Scene& scene, Object& zodiac, const char* name,
                                  Vec3 localPosition, float fieldOfView) {
    Object& o = scene.createObject(name, &zodiac);
    // The constellation is at the origin with no turn yet, so world and local agree here.
    o.transform().setLocalPosition(localPosition);
    o.transform().lookAt(Vec3::zero());
    auto& vcam = o.addComponent<engine::VirtualCamera>();
    vcam.fieldOfView = fieldOfView;
    o.setActive(false);
    return vcam;
}

template <class FigureAnim>
void addFigureAnim(Object& on) {
    on.addComponent<FigureAnim>();
}

}  // namespace

ZodiacObjCtrl& buildZodiacObj(engine::Scene& scene, engine::Object& container,
                              const std::string& zodiacId) {
    Object& zodiac = scene.createObject(zodiacId, &container);
    auto& ctrl = zodiac.addComponent<ZodiacObjCtrl>();

    const auto& all = figures();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const Figure& f) { return zodiacId == f.id; });
    const Figure figure = found != all.end() ? *found : genericFigure();
    const std::vector<Vec3> stars = layOut(figure);
    const std::size_t starCount = stars.size(), lineCount = figure.lines.size();

    // Reappearing turns the pivot to a fixed world heading; the figure inside it is
    // turned back by as much, so it then faces the hall squarely.
    Object& pivot = scene.createObject("Pivot", &zodiac);
    pivot.transform().setLocalEulerAngles({0, ZodiacObjCtrl::kReappearSetYaw, 0});
    Object& picture = scene.createObject("Figure", &pivot);
    picture.transform().setLocalEulerAngles({0, -ZodiacObjCtrl::kReappearSetYaw, 0});

    std::vector<float> starSizes, lineLengths;
    for (const ChartStar& star : figure.stars) starSizes.push_back(starSizeOf(star.magnitude));
    for (const auto& [a, b] : figure.lines) {
        lineLengths.push_back(
            (stars[static_cast<std::size_t>(b)] - stars[static_cast<std::size_t>(a)]).length());
    }

    Object& appear = buildLook(scene, picture, "Appear", stars, figure, kStarColor, kLineColor);
    buildShowLights(scene, appear, ctrl);
    Object& idle = buildLook(scene, picture, "Idle", stars, figure, kStarColor, kLineColor);
    Object& highlight =
        buildLook(scene, picture, "Highlight", stars, figure, kHighlightStar, kHighlightLine);
    ctrl.appear = &appear;
    ctrl.appearAnim = &animate(appear, "Off", nullptr, "Intro", introClip(starSizes, lineLengths));
    ctrl.idle = &idle;
    ctrl.idleAnim = &animate(idle, "Idle", idleClip(starSizes), "Idle", nullptr);
    ctrl.highlight = &highlight;
    ctrl.highlightAnim = &animate(highlight, "Glow", nullptr, "Tap", tapClip(starCount, lineCount));
    // The named figures drive the highlight's animator from the scene (a tap on them).
    if (zodiacId == "Cassiopeia") addFigureAnim<Cassiopeia>(highlight);
    if (zodiacId == "Capricorn") addFigureAnim<Capricorn>(highlight);
    if (zodiacId == "Virgo") addFigureAnim<Virgo>(highlight);

    Object& canvas = scene.createObject("CanvasContainer", &zodiac);
    canvas.transform().setLocalPosition({0, -kFigureSize * 0.6f, 0});
    canvas.addComponent<engine::Canvas>(engine::CanvasMode::WorldSpace)
        .rectTransform()
        .setSizeDelta({4, 1});
    ctrl.canvasContainer = &canvas;

    ctrl.vcamZodiac = &showCamera(scene, zodiac, "vcamZodiac", {0, -7, -44}, 55);
    ctrl.vcamZodiacZoom = &showCamera(scene, zodiac, "vcamZodiacZoom", {0, -2.5f, -30}, 50);

    ctrl.rotasionObj = &container;
    ctrl.rotasionSetObj = &pivot;
    zodiac.setActive(false);
    return ctrl;
}

}  // namespace lumenhall

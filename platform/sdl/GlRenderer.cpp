#include "platform/sdl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/UiDrawList.h"
#include "platform/content/SkyStars.h"
#include "platform/sdl/GlShaders.h"

namespace platform {
namespace {

using engine::Color;
using engine::Mat4;
using engine::Rect;
using engine::Vec3;

// Resources unused for this many frames go (texts that changed, destroyed meshes);
// text runs also go sooner when their cache is over its byte budget.
constexpr int64_t kEvictAfterFrames = 240;
constexpr int64_t kEvictEveryFrames = 60;

// A light from above, to the left and in front of the usual camera (which
// stands at -z looking along +z).
const Vec3 kToLight = Vec3{-0.45f, 0.75f, -0.5f}.normalized();
constexpr float kLightColor[3] = {0.85f, 0.83f, 0.80f};
constexpr float kAmbient[3] = {0.28f, 0.30f, 0.38f};

enum : int { kBlendOpaque = 0, kBlendOver = 1, kBlendAdd = 2 };

void setMatrix(GLint location, const Mat4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
}

void setColor(GLint location, Color c) {
    glUniform4f(location, c.r, c.g, c.b, c.a);
}

// Upper 3x3 of the inverse transpose: normals stay perpendicular under non-uniform scale.
void normalMatrix(const Mat4& model, float out[9]) {
    Mat4 inv = model.inverse();
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = inv.at(col, row);
}

// World text is rasterised at sizes a quarter octave apart and its quad scaled
// to the size it shows, so a zooming camera reuses a few images of each run
// instead of making a new one every frame.
int steppedPixels(float exact) {
    float quarterOctaves = std::round(std::log2(std::max(exact, 1.0f)) * 4);
    return std::max(1, static_cast<int>(std::lround(std::exp2(quarterOctaves / 4))));
}

Color premultiplied(Color c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

Color colorProperty(const engine::Material& m, const char* name, Color fallback) {
    int id = engine::Material::propertyId(name);
    return m.hasColor(id) ? m.getColor(id) : fallback;
}

float floatProperty(const engine::Material& m, const char* name, float fallback) {
    int id = engine::Material::propertyId(name);
    return m.hasFloat(id) ? m.getFloat(id) : fallback;
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(TextRasterizer& text,
                                               const engine::FontMetrics& metrics,
                                               std::string& error, std::size_t textCacheBytes) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(text, metrics, textCacheBytes));
    r->meshProgram_ = GlProgram::build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error);
    if (!r->meshProgram_) return nullptr;
    r->starsProgram_ =
        GlProgram::build("stars", shaders::kMeshVertex, shaders::kStarsFragment, error);
    if (!r->starsProgram_) return nullptr;
    r->skyProgram_ = GlProgram::build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!r->skyProgram_) return nullptr;
    r->skyStarsProgram_ =
        GlProgram::build("sky stars", shaders::kSkyStarsVertex, shaders::kSkyStarsFragment, error);
    if (!r->skyStarsProgram_) return nullptr;
    r->uiProgram_ = GlProgram::build("ui", shaders::kUiVertex, shaders::kUiFragment, error);
    if (!r->uiProgram_) return nullptr;

    // One triangle that covers the whole view.
    const float corners[] = {-1, -1, 3, -1, -1, 3};
    glGenVertexArrays(1, &r->skyVao_);
    glBindVertexArray(r->skyVao_);
    glGenBuffers(1, &r->skyVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, r->skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    r->uploadSkyStars();

    glGenVertexArrays(1, &r->uiVao_);
    glBindVertexArray(r->uiVao_);
    glGenBuffers(1, &r->uiVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, r->uiVbo_);
    auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    r->white_ = GlTexture::fromStraightRgba(1, 1, white, false);
    return r;
}

GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &skyVbo_);
    glDeleteVertexArrays(1, &skyStarsVao_);
    glDeleteBuffers(1, &skyStarsVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
}

void GlRenderer::setViewport(const Viewport& viewport, int drawableWidth, int drawableHeight) {
    viewport_ = viewport;
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
}

void GlRenderer::beginFrame(const engine::Screen& screen) {
    screen_ = screen;
    ++frame_;
    stats_ = Stats{};
    // The letterbox bars: the whole drawable black, then only the game view is drawn.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth_, drawableHeight_);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
}

void GlRenderer::drawCamera(const engine::CameraView& view) {
    const Rect& px = view.pixelRect;
    auto x = viewport_.x + static_cast<int>(std::lround(px.x));
    auto y = viewport_.y + static_cast<int>(std::lround(px.y));
    auto w = static_cast<int>(std::lround(px.width)), h = static_cast<int>(std::lround(px.height));
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);

    const engine::Camera* camera = view.camera;
    engine::CameraClear clear = camera ? camera->clear : engine::CameraClear::SolidColor;
    Color background = camera ? camera->backgroundColor : Color::black();
    glDepthMask(GL_TRUE);
    switch (clear) {
        case engine::CameraClear::Skybox:
        case engine::CameraClear::SolidColor:
            glClearColor(background.r, background.g, background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClear::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClear::Nothing:
            break;
    }
    if (clear == engine::CameraClear::Skybox && view.sky) drawSky(view, *view.sky);

    for (const engine::MeshRenderer* renderer : view.renderers) drawRenderer(view, *renderer);
}

void GlRenderer::uploadSkyStars() {
    // Per star: its place in its layer's cubes, the layer's scale, its brightness.
    std::vector<float> vertices;
    for (std::size_t l = 0; l < std::size(kSkyStarLayers); ++l) {
        const SkyStarLayer& layer = kSkyStarLayers[l];
        std::vector<SkyStar> stars = findSkyStars(layer);
        skyLayers_[l].first = static_cast<GLint>(vertices.size() / 5);
        skyLayers_[l].count = static_cast<GLsizei>(stars.size());
        for (const SkyStar& star : stars) {
            vertices.insert(vertices.end(), {star.position.x, star.position.y, star.position.z,
                                             layer.scale, star.brightness});
        }
    }
    glGenVertexArrays(1, &skyStarsVao_);
    glBindVertexArray(skyStarsVao_);
    glGenBuffers(1, &skyStarsVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, skyStarsVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    constexpr auto kStride = static_cast<GLsizei>(5 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

void GlRenderer::drawSky(const engine::CameraView& view, const engine::Material& sky) {
    Mat4 rotationOnly = view.view;
    rotationOnly.m[12] = rotationOnly.m[13] = rotationOnly.m[14] = 0;
    const Mat4 viewProjection = view.projection * rotationOnly;
    const Mat4 inverse = viewProjection.inverse();

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    skyProgram_->use();
    setMatrix(skyProgram_->uniform("uInverseViewProjection"), inverse);
    Color top = colorProperty(sky, "_TopColor", {0.01f, 0.02f, 0.08f});
    Color horizon = colorProperty(sky, "_HorizonColor", {0.08f, 0.14f, 0.32f});
    Color ground = colorProperty(sky, "_GroundColor", {0.02f, 0.03f, 0.06f});
    glUniform3f(skyProgram_->uniform("uTopColor"), top.r, top.g, top.b);
    glUniform3f(skyProgram_->uniform("uHorizonColor"), horizon.r, horizon.g, horizon.b);
    glUniform3f(skyProgram_->uniform("uGroundColor"), ground.r, ground.g, ground.b);
    Color tint = sky.color();
    glUniform3f(skyProgram_->uniform("uTint"), tint.r, tint.g, tint.b);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;

    // The stars add their light over the gradient, each lit layer in one draw.
    const float brightness = floatProperty(sky, "_StarBrightness", 1);
    const Rect& px = view.pixelRect;
    GlProgram& stars = *skyStarsProgram_;
    stars.use();
    setMatrix(stars.uniform("uViewProjection"), viewProjection);
    setMatrix(stars.uniform("uInverseViewProjection"), inverse);
    glUniform4f(stars.uniform("uViewport"), static_cast<float>(viewport_.x) + px.x,
                static_cast<float>(viewport_.y) + px.y, px.width, px.height);
    glUniform1f(stars.uniform("uRotation"), floatProperty(sky, "_Rotation", 0) * engine::kDegToRad);
    glUniform1f(stars.uniform("uPixelsPerRadian"), view.projection.m[5] * px.height * 0.5f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(skyStarsVao_);
    for (std::size_t l = 0; l < std::size(kSkyStarLayers); ++l) {
        if (!sky.isKeywordEnabled("STAR_LAYER_" + std::to_string(l + 1))) continue;
        const SkyStarLayer& layer = kSkyStarLayers[l];
        glUniform1f(stars.uniform("uRadius"), layer.radius);
        const engine::Vec3 c = layer.color * brightness;
        glUniform3f(stars.uniform("uColor"), c.x * tint.r, c.y * tint.g, c.z * tint.b);
        glDrawArrays(GL_POINTS, skyLayers_[l].first, skyLayers_[l].count);
        ++stats_.drawCalls;
    }
    glDisable(GL_BLEND);
}

void GlRenderer::applyBlend(int mode) {
    if (mode == kBlendOpaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (mode == kBlendAdd)
        glBlendFunc(GL_ONE, GL_ONE);
    else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::drawRenderer(const engine::CameraView& view,
                              const engine::MeshRenderer& renderer) {
    if (!renderer.mesh || !renderer.sharedMaterial()) return;
    const engine::Mesh& mesh = *renderer.mesh;
    const engine::Material& material = *renderer.sharedMaterial();
    if (mesh.positions.empty()) return;
    GpuMesh& gpu = upload(mesh);
    if (gpu.count == 0) return;

    bool stars = material.shader == "Stars";
    GlProgram& program = stars ? *starsProgram_ : *meshProgram_;
    program.use();

    int blend = material.blend == engine::BlendMode::Opaque     ? kBlendOpaque
                : material.blend == engine::BlendMode::Additive ? kBlendAdd
                                                                : kBlendOver;
    applyBlend(blend);
    if (material.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(blend == kBlendOpaque ? GL_TRUE : GL_FALSE);
    if (material.cull == engine::CullMode::None ||
        mesh.topology != engine::MeshTopology::Triangles) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(material.cull == engine::CullMode::Back ? GL_BACK : GL_FRONT);
        glFrontFace(GL_CCW);
    }

    Mat4 model = renderer.transform().localToWorldMatrix();
    float normals[9];
    normalMatrix(model, normals);
    setMatrix(program.uniform("uModel"), model);
    setMatrix(program.uniform("uViewProjection"), view.projection * view.view);
    glUniformMatrix3fv(program.uniform("uNormalMatrix"), 1, GL_FALSE, normals);
    glUniform4f(program.uniform("uUvTransform"), material.mainTextureScale.x,
                material.mainTextureScale.y, material.mainTextureOffset.x,
                material.mainTextureOffset.y);
    glUniform1f(program.uniform("uPointSize"), mesh.pointSize * screen_.dpiScale);
    setColor(program.uniform("uColor"), material.color());
    Color emission = material.emissionColor();
    glUniform3f(program.uniform("uEmission"), emission.r, emission.g, emission.b);
    const int lit = material.shader == "Lit" ? 1 : material.shader == "Planet" ? 2 : 0;
    glUniform1i(program.uniform("uLit"), lit);
    if (lit == 2) {
        static const int kRimColor = engine::Material::propertyId("_RimColor");
        const Color rim = material.getColor(kRimColor);
        glUniform3f(program.uniform("uRim"), rim.r, rim.g, rim.b);
        const Vec3 eye = view.view.inverse().transformPoint({0, 0, 0});
        glUniform3f(program.uniform("uCameraPos"), eye.x, eye.y, eye.z);
    }
    glUniform3f(program.uniform("uToLight"), kToLight.x, kToLight.y, kToLight.z);
    glUniform3fv(program.uniform("uLightColor"), 1, kLightColor);
    glUniform3fv(program.uniform("uAmbient"), 1, kAmbient);
    textureFor(material.mainTexture.get()).bind(0);
    glUniform1i(program.uniform("uTexture"), 0);

    GLenum mode = mesh.topology == engine::MeshTopology::Triangles ? GL_TRIANGLES
                  : mesh.topology == engine::MeshTopology::Lines   ? GL_LINES
                                                                   : GL_POINTS;
    if (mode == GL_LINES) glLineWidth(std::max(1.0f, mesh.lineWidth * screen_.dpiScale));
    glBindVertexArray(gpu.vao);
    if (gpu.indexed)
        glDrawElements(mode, gpu.count, GL_UNSIGNED_INT, nullptr);
    else
        glDrawArrays(mode, 0, gpu.count);
    ++stats_.drawCalls;
    ++stats_.meshes;
}

GlRenderer::GpuMesh& GlRenderer::upload(const engine::Mesh& mesh) {
    GpuMesh& gpu = meshes_[mesh.id()];
    gpu.lastUsed = frame_;
    if (gpu.vao && gpu.version == mesh.version()) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    // Interleaved: position 3, normal 3, uv 2, colour 4. Missing arrays take
    // neutral values (no normal, uv 0, white).
    std::size_t n = mesh.positions.size();
    std::vector<float> data;
    data.reserve(n * 12);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& p = mesh.positions[i];
        Vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vec3{};
        engine::Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : engine::Vec2{};
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        data.insert(data.end(),
                    {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[a]);
    }
    // Indices that point past the vertices would read out of bounds on the GPU.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    for (uint32_t i : mesh.indices)
        if (i < n) indices.push_back(i);
    if (indices.size() != mesh.indices.size())
        engine::Log::error("Render: mesh \"" + mesh.name + "\" has indices past its vertices");
    gpu.indexed = !mesh.indices.empty();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    gpu.count = static_cast<GLsizei>(gpu.indexed ? indices.size() : n);
    glBindVertexArray(0);
    gpu.version = mesh.version();
    return gpu;
}

const GlTexture& GlRenderer::textureFor(const engine::Texture* texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0 ||
        texture->pixels().size() !=
            static_cast<std::size_t>(texture->width()) * texture->height() * 4)
        return *white_;
    GpuTexture& gpu = textures_[texture->id()];
    gpu.lastUsed = frame_;
    if (!gpu.texture) {
        gpu.texture = GlTexture::fromStraightRgba(
            texture->width(), texture->height(), texture->pixels().data(),
            texture->filter == engine::TextureFilter::Linear,
            texture->wrap == engine::TextureWrap::Repeat, texture->mipmaps);
        gpu.version = texture->version();
    } else if (gpu.version != texture->version()) {
        gpu.texture->upload(texture->width(), texture->height(), texture->pixels().data());
        gpu.version = texture->version();
    }
    return *gpu.texture;
}

const GlRenderer::TextEntry& GlRenderer::textRun(const TextRun& run, int pixels, TextStyle style) {
    uint64_t generation = run.face == FontFace::Cjk ? text_.cjkGeneration() : 0;
    TextKey key{static_cast<int>(run.face), pixels, generation, style.bold, style.italic, run.text};
    if (const TextEntry* found = textRuns_.find(key, frame_)) {
        ++stats_.cachedTextRuns;
        return *found;
    }
    RunImage image = text_.rasterize(run, static_cast<float>(pixels), style);
    TextEntry entry;
    entry.width = image.width;
    entry.height = image.height;
    entry.ascent = image.ascent;
    std::size_t bytes = 0;
    if (image.width > 0 && image.height > 0) {
        entry.texture = GlTexture::fromStraightRgba(image.width, image.height, image.rgba.data());
        bytes = image.rgba.size();
    }
    return textRuns_.insert(std::move(key), std::move(entry), bytes, frame_);
}

void GlRenderer::drawCanvas(const engine::Canvas&, const std::vector<engine::UiDrawItem>& items,
                            const engine::CameraView* view) {
    worldSpace_ = view != nullptr;
    uiProgram_->use();
    glDisable(GL_CULL_FACE);
    applyBlend(kBlendOver);
    glDepthMask(GL_FALSE);
    if (view) {
        // World-space UI: behind nearer 3D, in front of farther.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        setMatrix(uiProgram_->uniform("uMatrix"), view->projection * view->view);
    } else {
        glDisable(GL_DEPTH_TEST);
        glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
        glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
        auto w = static_cast<float>(screen_.width), h = static_cast<float>(screen_.height);
        setMatrix(uiProgram_->uniform("uMatrix"), Mat4::orthographic(0, w, 0, h, -10000, 10000));
    }
    glUniform1i(uiProgram_->uniform("uTexture"), 0);
    const Rect* cut = nullptr;  // the clip the scissor holds; none: the whole view
    for (const engine::UiDrawItem& item : items) {
        const Rect* want = item.clipped && !view ? &item.clip : nullptr;
        if (want ? !cut || !(*want == *cut) : cut != nullptr) {
            flushQuads();
            scissorTo(want);
            cut = want;
        }
        pixelScale_ = view ? projectedPixelScale(item, *view) : item.pixelScale;
        if (item.image) drawImage(item);
        if (item.label) drawLabel(item);
    }
    flushQuads();
    if (cut) scissorTo(nullptr);
}

void GlRenderer::scissorTo(const Rect* clip) {
    if (!clip) {
        glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
        return;
    }
    // Screen-space UI is in screen units laid over the game view's pixels.
    const float sx = static_cast<float>(viewport_.width) / std::max(screen_.width, 1);
    const float sy = static_cast<float>(viewport_.height) / std::max(screen_.height, 1);
    const int x0 = static_cast<int>(std::lround(clip->x * sx));
    const int y0 = static_cast<int>(std::lround(clip->y * sy));
    const int x1 = static_cast<int>(std::lround(clip->xMax() * sx));
    const int y1 = static_cast<int>(std::lround(clip->yMax() * sy));
    glScissor(viewport_.x + x0, viewport_.y + y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

float GlRenderer::projectedPixelScale(const engine::UiDrawItem& item,
                                      const engine::CameraView& view) const {
    // Screen pixels covered by one local unit at the rectangle's centre, so world
    // text is rasterised about as large as it shows (within sane bounds).
    engine::Vec2 c = item.rect.center();
    Mat4 toClip = view.projection * view.view * item.matrix;
    engine::Vec4 a = toClip.transform({c.x, c.y, 0, 1});
    engine::Vec4 b = toClip.transform({c.x + 1, c.y, 0, 1});
    if (a.w <= 1e-4f || b.w <= 1e-4f) return 1;
    float dx = (b.x / b.w - a.x / a.w) * view.pixelRect.width * 0.5f;
    float dy = (b.y / b.w - a.y / a.w) * view.pixelRect.height * 0.5f;
    return std::clamp(std::hypot(dx, dy), 0.05f, 8.0f);
}

void GlRenderer::quad(const GlTexture& texture, const Mat4& toWorld, Rect local, Rect uv,
                      Color straight, bool snapToPixels) {
    if (quadTexture_ && quadTexture_ != &texture) flushQuads();
    quadTexture_ = &texture;
    Color c = premultiplied(straight);
    Vec3 corners[4] = {
        toWorld.transformPoint({local.x, local.y, 0}),
        toWorld.transformPoint({local.xMax(), local.y, 0}),
        toWorld.transformPoint({local.xMax(), local.yMax(), 0}),
        toWorld.transformPoint({local.x, local.yMax(), 0}),
    };
    if (snapToPixels) {
        // Screen roots' world space is pixels: a whole-pixel corner puts each texel on a pixel.
        float dx = std::round(corners[0].x) - corners[0].x;
        float dy = std::round(corners[0].y) - corners[0].y;
        for (Vec3& corner : corners) {
            corner.x += dx;
            corner.y += dy;
        }
    }
    const float us[4] = {uv.x, uv.xMax(), uv.xMax(), uv.x};
    const float vs[4] = {uv.y, uv.y, uv.yMax(), uv.yMax()};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        quadVertices_.push_back(
            {corners[i].x, corners[i].y, corners[i].z, us[i], vs[i], c.r, c.g, c.b, c.a});
    }
}

void GlRenderer::flushQuads() {
    if (quadVertices_.empty() || !quadTexture_) {
        quadVertices_.clear();
        quadTexture_ = nullptr;
        return;
    }
    quadTexture_->bind(0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertices_.size() * sizeof(UiVertex)),
                 quadVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quadVertices_.size()));
    ++stats_.drawCalls;
    quadVertices_.clear();
    quadTexture_ = nullptr;
}

void GlRenderer::drawImage(const engine::UiDrawItem& item) {
    const engine::Image& image = *item.image;
    const engine::Texture* texture =
        image.sprite ? image.sprite->texture.get() : image.texture.get();
    if (image.sliced && image.sprite) {
        std::array<engine::ImageSlice, 9> slices;
        const int n = image.slices(slices);
        const GlTexture& gpu = textureFor(texture);
        for (int i = 0; i < n; ++i) {
            const engine::ImageSlice& slice = slices[static_cast<std::size_t>(i)];
            quad(gpu, item.matrix, slice.rect, slice.uv, item.color);
        }
        return;
    }
    Rect uv = image.drawUv();
    quad(textureFor(texture), item.matrix, image.drawRect(), uv, item.color);
}

const engine::Sprite* GlRenderer::spriteFor(int index, const std::string& name) const {
    if (!sprites_) return nullptr;
    std::shared_ptr<engine::Sprite> s = index >= 0 ? sprites_->get(index) : sprites_->find(name);
    return s.get();
}

void GlRenderer::drawLabel(const engine::UiDrawItem& item) {
    const engine::Label& label = *item.label;
    const engine::TextLayout& layout = label.layout(metrics_);
    const Rect& box = item.rect;
    float scale = std::max(pixelScale_, 1e-3f);
    // Layout runs from the box's top-left with y down; the rectangle has y up.
    auto toLocal = [&](float x, float top, float width, float height) {
        return Rect{box.x + x, box.yMax() - top - height, width, height};
    };
    for (const engine::TextLayout::Line& line : layout.lines) {
        for (const engine::TextLayout::Run& run : line.runs) {
            Color color = label.runColor(run, item.alpha);
            if (run.kind == engine::RichText::Kind::Sprite) {
                const engine::Sprite* sprite = spriteFor(run.sprite, run.spriteName);
                if (!sprite) continue;
                // Icons keep their own colours; only the alpha follows the text.
                Color tint = Color::white().withAlpha(color.a);
                quad(textureFor(sprite->texture.get()), item.matrix,
                     toLocal(run.x, run.top, run.width, run.height), sprite->uv, tint);
                continue;
            }
            text_.reportMissing(run.text);
            float exact = run.size * scale;
            int pixels = worldSpace_ ? steppedPixels(exact)
                                     : std::max(1, static_cast<int>(std::lround(exact)));
            // Texels per local unit: on screen one texel is one pixel; in the
            // world the image is scaled to the run's size.
            float texels =
                worldSpace_ ? static_cast<float>(pixels) / std::max(run.size, 1e-3f) : scale;
            TextStyle style{run.bold, run.italic};
            for (const TextRun& faceRun : text_.splitRuns(run.text)) {
                const TextEntry& entry = textRun(faceRun, pixels, style);
                ++stats_.textRuns;
                if (!entry.texture) continue;
                float x =
                    run.x + (faceRun.start < run.glyphX.size() ? run.glyphX[faceRun.start] : 0);
                float top = run.baseline - static_cast<float>(entry.ascent) / texels;
                quad(*entry.texture, item.matrix,
                     toLocal(x, top, static_cast<float>(entry.width) / texels,
                             static_cast<float>(entry.height) / texels),
                     Rect{0, 0, 1, 1}, color, !worldSpace_);
            }
        }
    }
}

void GlRenderer::endFrame() {
    flushQuads();
    glDisable(GL_SCISSOR_TEST);
    // A label whose text changes every frame (a counting wallet) makes new runs
    // every frame: past the budget the least recently used go at once.
    textRuns_.trim(frame_);
    if (frame_ % kEvictEveryFrames == 0) evictUnused();
    stats_.textCacheBytes = textRuns_.bytes();
}

void GlRenderer::evictUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(textures_,
                  [&](const auto& e) { return frame_ - e.second.lastUsed > kEvictAfterFrames; });
    textRuns_.evictOlderThan(frame_, kEvictAfterFrames);
}

}  // namespace platform

/*
 * Draws a frame in GL ES: camera views with their sky and meshes, and UI as textured quads. The
 * calls run beginFrame, then drawCamera and drawCanvas in the order the pictures stack, then
 * endFrame. Two layers save work: still opaque meshes are kept with their depth in stillTarget_
 * and copied in, and screen canvases are collected in ui_ so that just their changed boxes are
 * redrawn in uiTarget_. The still layer needs the frame itself to be drawn in frameTarget_, which
 * endFrame copies to the window. Meshes, textures and text runs are uploaded when first drawn and
 * dropped after a time unused.
 */
#include "platform/sdl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <SDL.h>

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

// x1 and y1 lie just past the last pixel, so the size is a plain difference: {10, 20, 110, 70}
// gives a scissor 100 wide and 50 high. A box must not be inverted: GL refuses a negative size and
// keeps the scissor it had.
void setScissor(const PixelBox& b) {
    glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
}

using engine::Color;
using engine::Mat4;
using engine::Rect;
using engine::Vec3;

// Resources unused for this many frames go (texts that changed, destroyed meshes);
// text runs also go sooner when their cache is over its byte budget.
constexpr int64_t kEvictAfterFrames = 240;
// The sweep runs in each 60th frame, so a mesh or texture goes at the first multiple of 60 that is
// more than 240 frames after its last use: last drawn in frame 100, it stays through frame 300
// (200 frames) and goes in frame 360 (260 frames).
constexpr int64_t kEvictEveryFrames = 60;

// A light from above, to the left and in front of the usual camera (which
// stands at -z looking along +z).
const Vec3 kToLight = Vec3{-0.45f, 0.75f, -0.5f}.normalized();
constexpr float kLightColor[3] = {0.85f, 0.83f, 0.80f};
constexpr float kAmbient[3] = {0.28f, 0.30f, 0.38f};

enum : int { kBlendOpaque = 0, kBlendOver = 1, kBlendAdd = 2 };

// How bright the sky in the letterbox bars is beside the game view's.
constexpr float kBarLight = 0.45f;

// From GL_EXT_texture_format_BGRA8888 and GL_MESA_framebuffer_flip_y.
constexpr GLenum kBgra = 0x80E1;
constexpr GLenum kFramebufferFlipY = 0x8BBB;

// Mat4 keeps its columns one after another, as GL reads them, so nothing is transposed on the way.
void setMatrix(GLint location, const Mat4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
}

void setColor(GLint location, Color c) {
    glUniform4f(location, c.r, c.g, c.b, c.a);
}

// Upper 3x3 of the inverse transpose: normals stay perpendicular under non-uniform scale.
void normalMatrix(const Mat4& model, float out[9]) {
    // Reading inv with row and column swapped is the transposing, while out is filled column by
    // column for GL. A model stretched by 2 along x gives a matrix that shrinks the normals' x to
    // a half. Their length is not kept.
    Mat4 inv = model.inverse();
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = inv.at(col, row);
}

// World text is rasterised at sizes a quarter octave apart and its quad scaled
// to the size it shows, so a zooming camera reuses a few images of each run
// instead of making a new one every frame.
int steppedPixels(float exact) {
    // Sizes snap to powers of 2^(1/4). For 30 pixels log2 is 4.91, times 4 is 19.6, rounded 20,
    // and 2^(20/4) is 32; 34 pixels also rounds to 20 and shares that image. Before the rounding
    // to whole pixels the step is at most a factor of 2^(1/8), about 9 %, off the exact size.
    // Sizes below 1 count as 1, which keeps the logarithm from going negative.
    float quarterOctaves = std::round(std::log2(std::max(exact, 1.0f)) * 4);
    return std::max(1, static_cast<int>(std::lround(std::exp2(quarterOctaves / 4))));
}

// The form kBlendOver expects, since it adds the source as it stands: white at half alpha becomes
// {0.5, 0.5, 0.5, 0.5}.
Color premultiplied(Color c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// A property the material does not hold takes the fallback, so a sky material may leave any of its
// colours out.
Color colorProperty(const engine::Material& m, const char* name, Color fallback) {
    int id = engine::Material::propertyId(name);
    return m.hasColor(id) ? m.getColor(id) : fallback;
}

float floatProperty(const engine::Material& m, const char* name, float fallback) {
    int id = engine::Material::propertyId(name);
    return m.hasFloat(id) ? m.getFloat(id) : fallback;
}

// A vertex array of 2D corners at location 0, in a buffer of its own.
void makeCornerArray(GLuint& vao, GLuint& vbo, const float* corners, GLsizeiptr bytes) {
    // The order matters: the vertex array records the buffer bound at the time of
    // glVertexAttribPointer, so both have to be bound before that call. The vertex array is still
    // bound on return.
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, bytes, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
}

// GLSL wants #version on the very first line, so the defines that choose the variant go between it
// and the shared body.
std::string meshFragment(int lighting, int textured, bool trueSphere) {
    return "#version 300 es\n#define LIGHTING " + std::to_string(lighting) + "\n#define TEXTURED " +
           std::to_string(textured) + "\n#define TRUE_SPHERE " + (trueSphere ? "1" : "0") + "\n" +
           shaders::kMeshFragmentBody;
}

}  // namespace

// Builds the programs, buffers and the white texture, then finds out which of the layers this
// driver can serve. A GL context has to be current already, since the first call compiles shaders.
std::unique_ptr<GlRenderer> GlRenderer::create(TextRasterizer& text,
                                               const engine::FontMetrics& metrics,
                                               std::string& error, std::size_t textCacheBytes,
                                               const engine::ContentCache* cache) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(text, metrics, textCacheBytes));
    for (int lighting = 0; lighting < kLightings; ++lighting) {
        for (int textured = 0; textured < 2; ++textured) {
            const std::string fragment = meshFragment(lighting, textured, false);
            auto& program = r->meshPrograms_[lighting][textured];
            program = GlProgram::build(
                "mesh (lighting " + std::to_string(lighting) + (textured ? ", textured)" : ")"),
                shaders::kMeshVertex, fragment.c_str(), error);
            // The half-built renderer is destroyed on the way out, so the destructor also runs for
            // one whose arrays and buffers were not made yet. Those names have to start at 0,
            // which GL ignores when deleting.
            if (!program) return nullptr;
            // The one light never changes.
            program->use();
            // Uniform values stay with a linked program, so drawRenderer does not send these
            // again.
            glUniform3f(program->uniform("uToLight"), kToLight.x, kToLight.y, kToLight.z);
            glUniform3fv(program->uniform("uLightColor"), 1, kLightColor);
            glUniform3fv(program->uniform("uAmbient"), 1, kAmbient);
            glUniform1i(program->uniform("uTexture"), 0);
        }
    }
    // Shares the mesh vertex shader, so a "Stars" mesh goes through drawRenderer with the same
    // vertex layout and transform uniforms as other meshes.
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
    // The long side runs from (3, -1) to (-1, 3) and passes through (1, 1), so the clip square
    // from -1 to 1 lies wholly inside the triangle, with no diagonal seam across the view.
    makeCornerArray(r->skyVao_, r->skyVbo_, corners, sizeof corners);
    r->uploadSkyStars(cache);
    // The square a true sphere is traced over, as a strip.
    const float square[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    makeCornerArray(r->trueSphereVao_, r->trueSphereVbo_, square, sizeof square);

    glGenVertexArrays(1, &r->uiVao_);
    glBindVertexArray(r->uiVao_);
    glGenBuffers(1, &r->uiVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, r->uiVbo_);
    // Attribute 0 reads from the very start of UiVertex, so x, y, z have to stay its first
    // members, and u, v and r, g, b, a have to stay together in that order.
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
    // Stands for "no texture" too: textureFor returns this very object then, and drawRenderer
    // compares addresses with it to choose the untextured program.
    r->white_ = GlTexture::fromStraightRgba(1, 1, white, false);

    // Frames start from the still layer only where showing it is a plain copy (Mesa:
    // framebuffers that run top down like the window, in the window's BGRA order).
    // Elsewhere the copy may cost a drawing of its own, and every frame is drawn in full.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString gives null when it fails; each extension then counts as absent.
    auto has = [&](std::string_view name) {
        return extensions && std::string_view(extensions).find(name) != std::string_view::npos;
    };
    r->flipFramebufferRows_ = reinterpret_cast<FramebufferParameter>(
        SDL_GL_GetProcAddress("glFramebufferParameteriMESA"));
    r->bgraTargets_ = has("GL_EXT_texture_format_BGRA8888");
    // The function pointer alone proves little: on some platforms the lookup returns an address
    // even for a function the driver does not have. So the extension's name is asked for as well.
    r->stillLayerPossible_ =
        r->flipFramebufferRows_ && has("GL_MESA_framebuffer_flip_y") && r->bgraTargets_;
    r->stillLayerOn_ = r->stillLayerPossible_;
    // This layer needs no extension, since makeUiTarget can fall back to plain RGBA. It is
    // switched off there if the driver cannot make the framebuffer.
    r->uiLayerOn_ = r->uiLayerPossible_ = true;
    // With a software GL a blend is the driver's whole per-pixel pipeline run on the CPU, some
    // ten times the work of blending the layer in a plain loop; reading the pixels under it and
    // writing them back are copies of memory there.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view name = renderer ? renderer : "";
    const bool software = name.find("llvmpipe") != std::string_view::npos ||
                          name.find("softpipe") != std::string_view::npos;
    // The CPU blend reads and writes the texels of frameTarget_ in BGRA order, and that target
    // exists just for the still layer. So it needs all that the still layer needs, and BGRA reads
    // besides.
    r->uiBlendOnCpuPossible_ = software && r->stillLayerPossible_ && has("GL_EXT_read_format_bgra");
    r->uiBlendOnCpu_ = r->uiBlendOnCpuPossible_;
    return r;
}

// The context has to be current still, both for these deletes and for the programs in the
// unique_ptr members, which go after this body has run.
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
    glDeleteVertexArrays(1, &trueSphereVao_);
    glDeleteBuffers(1, &trueSphereVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    deleteTarget(stillTarget_);
    deleteTarget(frameTarget_);
    deleteTarget(uiTarget_);
}

void GlRenderer::setUiBlendOnCpu(bool on) {
    // Turning it on where create found it impossible quietly leaves it off.
    on = on && uiBlendOnCpuPossible_;
    // The copy of the texels is kept only while it is used: the layer is drawn whole again.
    if (on != uiBlendOnCpu_) ui_.drop();
    uiBlendOnCpu_ = on;
}

// Keeps the numbers and makes no GL call: beginFrame applies the viewport. Targets made for
// another drawable size are noticed and remade where they are next needed, in chooseFrame,
// showStillLayer and drawCanvas.
void GlRenderer::setViewport(const Viewport& viewport, int drawableWidth, int drawableHeight) {
    viewport_ = viewport;
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
}

// Has to come before any drawing of the frame, because it takes back the choices the last frame
// made: its target, its clear and its bars. No pixel is touched yet.
void GlRenderer::beginFrame(const engine::Screen& screen) {
    screen_ = screen;
    // The clock of the caches: each lastUsed mark and each age at eviction counts in these frames.
    ++frame_;
    stats_ = Stats{};
    barsDrawn_ = false;
    // Where the frame is drawn is chosen as its first drawing starts (chooseFrame).
    drawingToFrame_ = false;
    frameChosen_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Only the game view is drawn; the clear of the whole drawable comes before the first
    // drawing, unless a still layer covers it all first.
    clearPending_ = true;
    glEnable(GL_SCISSOR_TEST);
    glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
}

// Settles once a frame whether it goes to frameTarget_ or to the window; the first caller decides
// and later calls return at once. drawCamera passes true, clearFrame and showUiLayer pass false. A
// frame settled in the window stays there, and cameras that follow are drawn without the still
// layer, since showStillLayer needs drawingToFrame_.
void GlRenderer::chooseFrame(bool camera) {
    if (frameChosen_) return;
    frameChosen_ = true;
    // With the still layer a frame that starts with a camera is drawn in a framebuffer of our
    // own, where the layer can be copied in whole, depth and all, and shown at the end. A frame
    // of screen UI alone (the title) has no layer to copy and is drawn in the window itself.
    if (!camera || !stillLayerOn_) return;
    // A target of the right size is used again. Otherwise a new one is made, and if that fails the
    // frame goes to the window.
    drawingToFrame_ =
        (frameTarget_.width == drawableWidth_ && frameTarget_.height == drawableHeight_) ||
        makeTarget(frameTarget_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawingToFrame_ ? frameTarget_.fbo : 0);
}

// Clears the whole drawable, at most once a frame. It is called late, just before something is
// drawn that may leave parts of the drawable bare, so that a still layer copied over everything
// can save the clear altogether.
void GlRenderer::clearFrame() {
    chooseFrame(false);
    if (!clearPending_) return;
    clearPending_ = false;
    // Callers may already have set the rectangle they draw in (drawCamera has, when it draws
    // directly), so it is put back afterwards. The scissor has to be off in between, or the bars
    // beside the game view would keep old pixels.
    GLint viewport[4], scissor[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
}

// Draws one view: first the sky in the bars, if this is the view to do it, then either everything
// directly, or a copy of the still layer followed by the stars and the meshes the layer does not
// hold. Blended meshes are thus always drawn over the opaque ones of the layer.
void GlRenderer::drawCamera(const engine::CameraView& view) {
    // Asked before showUiLayer, whose own chooseFrame(false) would otherwise settle the frame in
    // the window and shut the still layer out.
    chooseFrame(true);
    // Screen UI collected so far lies under this camera's picture, so it has to reach the frame
    // first.
    if (collectingUi_) showUiLayer();
    const Rect& px = view.pixelRect;
    // pixelRect counts from the game view's corner, and viewport_ moves it into the drawable: with
    // the game view at x 240, a rectangle at x 10.4 starts at pixel 250.
    auto x = viewport_.x + static_cast<int>(std::lround(px.x));
    auto y = viewport_.y + static_cast<int>(std::lround(px.y));
    auto w = static_cast<int>(std::lround(px.width)), h = static_cast<int>(std::lround(px.height));
    const engine::Camera* camera = view.camera;
    const engine::CameraClear clear = camera ? camera->clear : engine::CameraClear::SolidColor;
    const Color background = camera ? camera->backgroundColor : Color::black();
    // A skybox camera without a sky material leaves this null and is cleared to its background
    // colour instead.
    const engine::Material* sky =
        clear == engine::CameraClear::Skybox && view.sky ? view.sky : nullptr;
    // A still layer copied over the whole drawable leaves nothing of the clear to show.
    const bool coversDrawable = x == 0 && y == 0 && w == drawableWidth_ && h == drawableHeight_;
    if (!coversDrawable) clearFrame();
    // The first sky that fills the game view also fills the bars beside it.
    if (sky && !barsDrawn_ && x == viewport_.x && y == viewport_.y && w == viewport_.width &&
        h == viewport_.height) {
        barsDrawn_ = true;
        drawSkyInBars(view, *sky);
    }
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);

    // Each opaque draw's world matrix and key, for the still layer.
    const Mat4 viewProjection = view.projection * view.view;
    // Stays empty unless the still layer is consulted below; the model lambda then works each
    // matrix out when it is drawn.
    models_.clear();
    StillLayer::Use use = StillLayer::Use::Direct;
    const bool clears =
        clear == engine::CameraClear::Skybox || clear == engine::CameraClear::SolidColor;
    // A camera that clears depth alone, or nothing, draws over the picture already there. A copied
    // layer would wipe that out, so such a view is drawn directly.
    if (stillLayerOn_ && clears) {
        const int rect[4] = {x, y, w, h};
        // The layer is told the view, then each opaque draw, and decides last: draw directly, make
        // the layer, or reuse it. The keys have to cover whatever shapes the pixels, since a
        // reused layer is not drawn again.
        still_.beginView(stillViewKey(view, rect, static_cast<int>(clear), background, sky),
                         frame_);
        for (const engine::MeshRenderer* renderer : view.renderers) {
            // Pushed before anything is skipped, so that models_[i] stays the matrix of
            // view.renderers[i] in the loops further down.
            models_.push_back(renderer->transform().localToWorldMatrix());
            const engine::Material* material = renderer->sharedMaterial().get();
            // Blended draws are not offered to the layer: they mix with what lies behind them, so
            // they have to be drawn after the copy.
            if (!renderer->mesh || !material || material->blend != engine::BlendMode::Opaque)
                continue;
            // The key is taken from the level of detail that would be drawn, not from the full
            // mesh, so a switch of level changes the key.
            const engine::Mesh& mesh = meshToDraw(view, *renderer, models_.back());
            still_.addDraw(renderer, stillDrawKey(*renderer, mesh, models_.back()),
                           material->depthTest);
        }
        use = still_.decide();
    }

    auto clearCamera = [&] {
        // glClear obeys the depth mask as well as the scissor. A blended draw before this may have
        // left the mask off, and the old depth would then survive the clear.
        glDepthMask(GL_TRUE);
        if (clears) {
            glClearColor(background.r, background.g, background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (clear == engine::CameraClear::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
    };
    auto model = [&](std::size_t i, const engine::MeshRenderer& r) {
        return i < models_.size() ? models_[i] : r.transform().localToWorldMatrix();
    };

    if (use != StillLayer::Use::Direct && !showStillLayer(use, view, sky, x, y, w, h)) {
        use = StillLayer::Use::Direct;
    }
    if (use == StillLayer::Use::Direct) {
        // A view over the whole drawable put this off above, in the hope of a copy that would make
        // it needless.
        clearFrame();
        clearCamera();
        if (sky) {
            drawSkyGradient(skyView(view), *sky);
            drawSkyStars(skyView(view), *sky, false);
        }
        for (std::size_t i = 0; i < view.renderers.size(); ++i)
            drawRenderer(view, viewProjection, *view.renderers[i], model(i, *view.renderers[i]));
        return;
    }
    // The copy replaced colour and depth alike: over the whole drawable it stood in for the
    // frame's clear (otherwise the clear came first, above).
    if (coversDrawable) clearPending_ = false;
    // The layer holds the clear, the gradient and the still meshes, with their depth: the
    // stars go where the sky still shows, then everything the layer does not hold.
    if (sky) drawSkyStars(skyView(view), *sky, true);
    for (std::size_t i = 0; i < view.renderers.size(); ++i) {
        const engine::MeshRenderer* renderer = view.renderers[i];
        // models_ is full here: a use other than Direct comes only from the branch that filled it.
        // The depth copied with the layer lets these draws pass behind or in front of the still
        // meshes.
        if (!still_.holds(renderer)) drawRenderer(view, viewProjection, *renderer, models_[i]);
    }
}

// Brings the still layer into the frame, drawing it first when it is to be made. False means that
// the frame did not get it and that still_ has forgotten it, so it cannot be reused by mistake.
bool GlRenderer::showStillLayer(StillLayer::Use use, const engine::CameraView& view,
                                const engine::Material* sky, int x, int y, int w, int h) {
    // The window's own framebuffer is not laid out to take the layer with its depth; that needs
    // frameTarget_.
    if (!drawingToFrame_) {
        still_.drop();
        return false;
    }
    if (stillTarget_.width != drawableWidth_ || stillTarget_.height != drawableHeight_) {
        // Reuse means that the pixels are there already. A target of another size has none worth
        // keeping, so a new one is built for Make alone.
        if (use == StillLayer::Use::Reuse || !makeTarget(stillTarget_)) {
            still_.drop();
            return false;
        }
    }
    if (use == StillLayer::Use::Make) {
        // The viewport and scissor drawCamera has set stay in force, so each pixel lies in the
        // layer where it lies in the frame, and the copy needs no offset.
        glBindFramebuffer(GL_FRAMEBUFFER, stillTarget_.fbo);
        const engine::Camera* camera = view.camera;
        Color background = camera ? camera->backgroundColor : Color::black();
        glDepthMask(GL_TRUE);
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The gradient alone: the stars depend on _Rotation and _StarBrightness, which are no part
        // of the view's key, so drawCamera adds them anew over each copy.
        if (sky) drawSkyGradient(skyView(view), *sky);
        const Mat4 viewProjection = view.projection * view.view;
        for (std::size_t i = 0; i < view.renderers.size(); ++i) {
            const engine::MeshRenderer* renderer = view.renderers[i];
            if (still_.holds(renderer)) drawRenderer(view, viewProjection, *renderer, models_[i]);
        }
        ++stats_.stillLayersMade;
    }
    copyTarget(stillTarget_, frameTarget_.fbo, {x, y, w, h},
               GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_.fbo);
    ++stats_.drawCalls;
    ++stats_.stillLayerFrames;
    return true;
}

// Copies one rectangle to the same place, so nothing moves or is scaled. GL copies depth only with
// GL_NEAREST and between equal depth formats, which holds for two targets built by makeTarget. The
// read and draw framebuffers are left apart, so callers bind GL_FRAMEBUFFER again before they
// draw.
void GlRenderer::copyTarget(const Target& from, GLuint to, Viewport area, GLbitfield mask) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Without a scissor the driver may copy the memory as it is instead of drawing it.
    glDisable(GL_SCISSOR_TEST);
    const int x1 = area.x + area.width, y1 = area.y + area.height;
    glBlitFramebuffer(area.x, area.y, x1, y1, area.x, area.y, x1, y1, mask, GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
}

// Replaces a target by one of the drawable's size, with colour and depth. The size is written
// last, after the driver has accepted it, so a target that failed is not taken for one that fits.
// The window's framebuffer is bound on return: callers have to bind what they mean to draw into.
bool GlRenderer::makeTarget(Target& target) {
    deleteTarget(target);
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) return false;
    // Laid out as the window is, so that showing it is a copy of memory rather than a
    // drawing: its colour order (software GL keeps BGRA) and its orientation (a window's
    // rows run top down).
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    // The pointer may be null on other drivers, so targets of this kind are made just while the
    // still layer is on.
    flipFramebufferRows_(GL_FRAMEBUFFER, kFramebufferFlipY, GL_TRUE);
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    // Storage without pixels. The texture is attached, copied and written to but not sampled by a
    // shader, so it needs no filter settings.
    glTexImage2D(GL_TEXTURE_2D, 0, kBgra, drawableWidth_, drawableHeight_, 0, kBgra,
                 GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, drawableWidth_, drawableHeight_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    if (!framebufferMade(0, "still layer", "drawing every frame in full")) {
        deleteTarget(target);
        // One refusal is taken as lasting, or the attempt and its warning would come back in each
        // frame.
        stillLayerOn_ = stillLayerPossible_ = false;
        return false;
    }
    target.width = drawableWidth_;
    target.height = drawableHeight_;
    return true;
}

// Brings the changed boxes of the UI layer into uiPixels_, a copy of the whole layer with its
// bottom row first, as GL counts. Boxes that did not change are not read, so the copy is right
// only if each earlier change was read too. showUiLayer therefore calls this after each redraw,
// before the blend that uses it.
void GlRenderer::keepUiPixels(const std::vector<PixelBox>& boxes) {
    const std::size_t pixels =
        static_cast<std::size_t>(drawableWidth_) * static_cast<std::size_t>(drawableHeight_);
    if (uiPixels_.size() != pixels) uiPixels_.assign(pixels, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, uiTarget_.fbo);
    // Makes glReadPixels set its rows a whole drawable apart, so that a narrow box lands in its
    // place in the full-size copy: in a drawable 1000 wide, a box at x0 20, y0 3 starts at texel
    // 3020 and its next row at 4020. It goes back to 0 below because blendUiLayerOnCpu reads
    // tightly packed rows.
    glPixelStorei(GL_PACK_ROW_LENGTH, drawableWidth_);
    for (const PixelBox& b : boxes) {
        const PixelBox box = b.intersection({0, 0, drawableWidth_, drawableHeight_});
        if (box.empty()) continue;
        uint32_t* first = uiPixels_.data() + static_cast<std::size_t>(box.y0) * drawableWidth_ +
                          static_cast<std::size_t>(box.x0);
        glReadPixels(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, kBgra, GL_UNSIGNED_BYTE,
                     first);
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

// Does in memory what the blend in showUiLayer does through GL: for each covered box it reads the
// frame, lays the kept layer texels over it row by row, and writes the result into the frame's
// texture. It needs a frame drawn in frameTarget_ and uiPixels_ brought up to date.
void GlRenderer::blendUiLayerOnCpu(const std::vector<PixelBox>& cover) {
    // The frame's pixels come back as GL counts rows, from the bottom; its texture runs top
    // down like the window (makeTarget), so each blended row goes back mirrored.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameTarget_.fbo);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frameTarget_.color);
    for (const PixelBox& b : cover) {
        const PixelBox box = b.intersection({0, 0, drawableWidth_, drawableHeight_});
        if (box.empty()) continue;
        const int w = box.x1 - box.x0, h = box.y1 - box.y0;
        const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        belowUi_.resize(pixels);
        blendedUi_.resize(pixels);
        glReadPixels(box.x0, box.y0, w, h, kBgra, GL_UNSIGNED_BYTE, belowUi_.data());
        for (int row = 0; row < h; ++row) {
            const uint32_t* layer = uiPixels_.data() +
                                    static_cast<std::size_t>(box.y0 + row) * drawableWidth_ +
                                    static_cast<std::size_t>(box.x0);
            blendOverRow(layer, belowUi_.data() + static_cast<std::size_t>(row) * w,
                         blendedUi_.data() + static_cast<std::size_t>(h - 1 - row) * w, w);
        }
        // The rows are mirrored: with 600 rows, GL's rows 100 to 149 are the texture's rows 450 to
        // 499. So the box is written from row 600 - 150 = 450, and the row read first (100) was
        // blended into the last place, which lands on row 499.
        glTexSubImage2D(GL_TEXTURE_2D, 0, box.x0, drawableHeight_ - box.y1, w, h, kBgra,
                        GL_UNSIGNED_BYTE, blendedUi_.data());
    }
    // Not left bound while the frame it holds is drawn into.
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget_.fbo);
}

// Makes the layer for screen UI, without depth because that UI is drawn in item order and
// untested. ui_ has to forget what it drew, since the new texture holds none of it. Unlike
// makeTarget, this binds the frame's own framebuffer again on its way out.
bool GlRenderer::makeUiTarget() {
    deleteTarget(uiTarget_);
    ui_.drop();
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) return false;
    // In the frame's colour order, so that drawing into it and blending it over the frame
    // take the driver's plain paths; its rows run as GL's do, so a pixel reads its own texel.
    glGenFramebuffers(1, &uiTarget_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, uiTarget_.fbo);
    glGenTextures(1, &uiTarget_.color);
    glBindTexture(GL_TEXTURE_2D, uiTarget_.color);
    // The texture has no mipmaps and the default minifying filter asks for them; without this the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, bgraTargets_ ? kBgra : GL_RGBA8, drawableWidth_, drawableHeight_,
                 0, bgraTargets_ ? kBgra : GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, uiTarget_.color, 0);
    if (!framebufferMade(drawingToFrame_ ? frameTarget_.fbo : 0, "screen UI layer",
                         "drawing the screen UI directly")) {
        deleteTarget(uiTarget_);
        uiLayerOn_ = uiLayerPossible_ = false;
        return false;
    }
    uiTarget_.width = drawableWidth_;
    uiTarget_.height = drawableHeight_;
    return true;
}

bool GlRenderer::framebufferMade(GLuint rebind, const char* layer, const char* instead) {
    // Read before the rebinding, because the status speaks of the framebuffer bound at that
    // moment. The GL error is asked for too, as it also tells of storage the driver had no memory
    // for.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, rebind);
    const GLenum error = glGetError();
    if (status == GL_FRAMEBUFFER_COMPLETE && error == GL_NO_ERROR) return true;
    engine::Log::warn(std::string("Render: no ") + layer +
                      " (the driver cannot make its framebuffer: status " + std::to_string(status) +
                      ", error " + std::to_string(error) + "); " + instead);
    return false;
}

// Works on a target that is empty or partly made. The reset to Target{} forgets the names, so that
// a second call deletes nothing, and the size, so that the target no longer passes for one that
// fits. The UI layer has no depth buffer, hence the separate checks.
void GlRenderer::deleteTarget(Target& target) {
    if (target.fbo) glDeleteFramebuffers(1, &target.fbo);
    if (target.color) glDeleteTextures(1, &target.color);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    target = Target{};
}

// Gathers what the view itself adds to the still layer's pixels. Whatever drawSkyGradient or
// drawRenderer newly takes from the view, the screen or the sky has to be added here as well, or
// the layer would go on showing the old picture after a change.
StillViewKey GlRenderer::stillViewKey(const engine::CameraView& view, const int rect[4], int clear,
                                      Color background, const engine::Material* sky) const {
    StillViewKey key;
    std::copy(std::begin(view.view.m), std::end(view.view.m), key.view);
    std::copy(std::begin(view.projection.m), std::end(view.projection.m), key.projection);
    key.x = rect[0];
    key.y = rect[1];
    key.width = rect[2];
    key.height = rect[3];
    key.drawableWidth = drawableWidth_;
    key.drawableHeight = drawableHeight_;
    key.clear = clear;
    // Alpha is left out here and in the sky's colours: the clear writes 1 and the gradient is sent
    // three components, so it cannot change the picture.
    key.background[0] = background.r;
    key.background[1] = background.g;
    key.background[2] = background.b;
    // drawRenderer multiplies point sizes and line widths by this scale, so a change of it changes
    // the still picture.
    key.dpiScale = screen_.dpiScale;
    if (sky) {
        key.sky = true;
        const SkyGradient g = skyGradient(*sky);
        const Color colors[4] = {g.top, g.horizon, g.ground, g.tint};
        for (int i = 0; i < 4; ++i) {
            key.skyColors[i * 3] = colors[i].r;
            key.skyColors[i * 3 + 1] = colors[i].g;
            key.skyColors[i * 3 + 2] = colors[i].b;
        }
    }
    return key;
}

// Chooses the level of detail by the pixels one local unit covers on screen. drawCamera calls this
// for the still layer's key and drawRenderer for the drawing; both have to reach the same level
// from the same matrices, or the layer would hold a mesh its key does not describe.
const engine::Mesh& GlRenderer::meshToDraw(const engine::CameraView& view,
                                           const engine::MeshRenderer& renderer,
                                           const Mat4& model) {
    const engine::Mesh& mesh = *renderer.mesh;
    if (mesh.levels.empty()) return mesh;
    // Pixels per local unit at the mesh's origin: the model's largest scale, over its depth
    // in front of the camera, times the projection's pixels per unit of depth. Off the
    // view's axis perspective stretches a shape outwards by distance / depth, so that
    // counts too.
    float scale = 0;
    for (int col = 0; col < 3; ++col) {
        const Vec3 axis{model.at(0, col), model.at(1, col), model.at(2, col)};
        scale = std::max(scale, axis.length());
    }
    const float pixelsPerUnit = scale * view.projection.m[5] * view.pixelRect.height * 0.5f;
    // The last element is 1 in an orthographic projection and 0 in a perspective one. Without
    // perspective the size does not depend on depth, so the scale alone decides.
    const bool orthographic = view.projection.m[15] == 1;
    if (orthographic) return mesh.levelFor(pixelsPerUnit);
    const Vec3 centre = view.view.transformPoint(model.transformPoint({0, 0, 0}));
    // The camera looks along -z in view space, so points in front have a positive depth. At or
    // behind the camera's plane the division below means nothing, and the full mesh is taken.
    const float depth = -centre.z;
    if (depth <= 1e-3f) return mesh;
    // With a model scale of 2, m[5] of 1.73 and a view 1000 pixels high, pixelsPerUnit is 1730. At
    // depth 10 on the axis that gives 1730 * 10 / 100 = 173; off the axis, at distance 12 and the
    // same depth, 1730 * 12 / 100, about 208.
    return mesh.levelFor(pixelsPerUnit * centre.length() / (depth * depth));
}

// Gathers what one opaque draw adds to the layer's pixels, from the level of detail passed in
// rather than from renderer.mesh. The renderer needs a material, which drawCamera has checked. A
// material property that drawRenderer newly reads has to be added here, or changing it would not
// show on a still mesh.
StillDrawKey GlRenderer::stillDrawKey(const engine::MeshRenderer& renderer,
                                      const engine::Mesh& mesh, const Mat4& model) {
    const engine::Material& material = *renderer.sharedMaterial();
    StillDrawKey key;
    std::copy(std::begin(model.m), std::end(model.m), key.model);
    key.mesh = mesh.id();
    key.meshVersion = mesh.version();
    if (const engine::Texture* t = material.mainTexture.get()) {
        key.texture = t->id();
        key.textureVersion = t->version();
    }
    const Color c = material.color(), e = material.emissionColor();
    const float color[4] = {c.r, c.g, c.b, c.a}, emission[3] = {e.r, e.g, e.b};
    std::copy(std::begin(color), std::end(color), key.color);
    std::copy(std::begin(emission), std::end(emission), key.emission);
    const float uv[4] = {material.mainTextureScale.x, material.mainTextureScale.y,
                         material.mainTextureOffset.x, material.mainTextureOffset.y};
    std::copy(std::begin(uv), std::end(uv), key.uvTransform);
    key.pointSize = mesh.pointSize;
    key.lineWidth = mesh.lineWidth;
    key.topology = static_cast<int>(mesh.topology);
    // 0 to 2 are the lighting numbers drawRenderer uses; 3 marks the stars' program, which has no
    // lighting number of its own.
    key.program = material.shader == "Stars"    ? 3
                  : material.shader == "Planet" ? 2
                  : material.shader == "Lit"    ? 1
                                                : 0;
    // Just the planet's program is sent a rim colour, so for other draws a change of it must not
    // cost a new layer.
    if (key.program == 2) {
        static const int kRimColor = engine::Material::propertyId("_RimColor");
        const Color rim = material.getColor(kRimColor);
        key.rim[0] = rim.r;
        key.rim[1] = rim.g;
        key.rim[2] = rim.b;
    }
    key.cull = static_cast<int>(material.cull);
    return key;
}

// Puts the stars of the layers into one buffer that is not written again, five floats to a star,
// one layer after another. skyLayers_ notes where each layer's run lies, so that drawSkyStars can
// draw or skip a layer with a single call.
void GlRenderer::uploadSkyStars(const engine::ContentCache* cache) {
    // Per star: its place in its layer's cubes, the layer's scale, its brightness.
    std::vector<float> vertices;
    for (std::size_t l = 0; l < std::size(kSkyStarLayers); ++l) {
        const SkyStarLayer& layer = kSkyStarLayers[l];
        std::vector<SkyStar> stars = skyStarsOf(l, cache);
        // glDrawArrays counts in vertices, not floats: after a first layer of 1000 stars, which is
        // 5000 floats, the second starts at 1000.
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

// Both the still layer's key and the drawing take the colours from here, defaults included, so the
// two cannot disagree.
GlRenderer::SkyGradient GlRenderer::skyGradient(const engine::Material& sky) {
    return {colorProperty(sky, "_TopColor", {0.01f, 0.02f, 0.08f}),
            colorProperty(sky, "_HorizonColor", {0.08f, 0.14f, 0.32f}),
            colorProperty(sky, "_GroundColor", {0.02f, 0.03f, 0.06f}), sky.color()};
}

// With the translation taken out, just the camera's turning moves the sky, which therefore seems
// endlessly far away. The rectangle is moved from the game view into the drawable, as in
// drawCamera, but not rounded.
GlRenderer::SkyView GlRenderer::skyView(const engine::CameraView& view) const {
    Mat4 rotationOnly = view.view;
    rotationOnly.m[12] = rotationOnly.m[13] = rotationOnly.m[14] = 0;
    const Rect& px = view.pixelRect;
    // The last value is how many pixels a small angle covers at the middle of the view. With a 60
    // degree field of view m[5] is 1.73, so a view 1000 pixels high has about 866 pixels to the
    // radian.
    return {view.projection * rotationOnly,
            {static_cast<float>(viewport_.x) + px.x, static_cast<float>(viewport_.y) + px.y,
             px.width, px.height},
            view.projection.m[5] * px.height * 0.5f};
}

// Fills the current scissor, whatever was there. As it neither tests nor writes depth, it has to
// come before the meshes, and the cleared depth stays as it was for them and for the stars. light
// dims the whole gradient through its tint.
void GlRenderer::drawSkyGradient(const SkyView& view, const engine::Material& sky, float light) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    skyProgram_->use();
    setMatrix(skyProgram_->uniform("uInverseViewProjection"), view.viewProjection.inverse());
    const SkyGradient g = skyGradient(sky);
    glUniform3f(skyProgram_->uniform("uTopColor"), g.top.r, g.top.g, g.top.b);
    glUniform3f(skyProgram_->uniform("uHorizonColor"), g.horizon.r, g.horizon.g, g.horizon.b);
    glUniform3f(skyProgram_->uniform("uGroundColor"), g.ground.r, g.ground.g, g.ground.b);
    glUniform3f(skyProgram_->uniform("uTint"), g.tint.r * light, g.tint.g * light,
                g.tint.b * light);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

void GlRenderer::drawSkyStars(const SkyView& view, const engine::Material& sky,
                              bool onlyWhereSkyShows, float light) {
    // The stars add their light over the gradient, each lit layer in one draw. Over a
    // picture that already holds meshes they stand at the far plane, behind every one.
    const Color tint = sky.color();
    // light dims the stars along with the gradient. In the bars, with _StarBrightness at 1 and a
    // white tint, the first layer's red of 1.6 is sent as 1.6 * 0.45 = 0.72.
    const float brightness = floatProperty(sky, "_StarBrightness", 1) * light;
    GlProgram& stars = *skyStarsProgram_;
    stars.use();
    if (onlyWhereSkyShows) {
        glEnable(GL_DEPTH_TEST);
        // A star at the far plane has depth 1, equal to the cleared depth, so GL_LESS would drop
        // it. Where a mesh has written a smaller depth the star fails the test and stays hidden.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUniform1i(stars.uniform("uAtFarPlane"), onlyWhereSkyShows ? 1 : 0);
    setMatrix(stars.uniform("uViewProjection"), view.viewProjection);
    setMatrix(stars.uniform("uInverseViewProjection"), view.viewProjection.inverse());
    glUniform4f(stars.uniform("uViewport"), view.pixels.x, view.pixels.y, view.pixels.width,
                view.pixels.height);
    glUniform1f(stars.uniform("uRotation"), floatProperty(sky, "_Rotation", 0) * engine::kDegToRad);
    glUniform1f(stars.uniform("uPixelsPerRadian"), view.pixelsPerRadian);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(skyStarsVao_);
    for (std::size_t l = 0; l < std::size(kSkyStarLayers); ++l) {
        // The keywords count from 1 and the layers from 0: STAR_LAYER_1 switches
        // kSkyStarLayers[0].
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

// Draws the view's sky into the parts of the drawable outside the game view, up to four bars. It
// changes the viewport and scissor to do so and sets them back to the game view at the end.
void GlRenderer::drawSkyInBars(const engine::CameraView& view, const engine::Material& sky) {
    const int dw = drawableWidth_, dh = drawableHeight_;
    const Viewport& v = viewport_;
    if (dw <= 0 || dh <= 0 || (v.width >= dw && v.height >= dh)) return;
    // The view's sky carried on past its edges: the same directions at the same pixels, as
    // if the camera saw the whole window, only dimmer so that the game view stands out.
    SkyView wide = skyView(view);
    const auto fw = static_cast<float>(dw), fh = static_cast<float>(dh);
    const auto vw = static_cast<float>(v.width), vh = static_cast<float>(v.height);
    // Maps the game view's clip space into that of the whole drawable. For a view 800 wide at x 0
    // in a drawable 1000 wide, the scale is 0.8 and the shift 800 / 1000 - 1 = -0.2, so the view's
    // edges at -1 and 1 go to -1 and 0.6, which are pixels 0 and 800. The shift sits in the
    // matrix's last column, so it is multiplied by w and still holds after the perspective
    // division.
    Mat4 toWindow = Mat4::identity();
    toWindow.m[0] = vw / fw;
    toWindow.m[5] = vh / fh;
    toWindow.m[12] = (2 * static_cast<float>(v.x) + vw) / fw - 1;
    toWindow.m[13] = (2 * static_cast<float>(v.y) + vh) / fh - 1;
    wide.viewProjection = toWindow * wide.viewProjection;
    wide.pixels = {0, 0, fw, fh};
    glViewport(0, 0, dw, dh);
    // Where side bars and top or bottom bars both exist, the corners belong to two of them. They
    // come out no brighter, because each bar's gradient replaces what is there before its stars
    // are added.
    const int bars[4][4] = {
        {0, 0, v.x, dh},                               // left
        {v.x + v.width, 0, dw - v.x - v.width, dh},    // right
        {0, 0, dw, v.y},                               // bottom
        {0, v.y + v.height, dw, dh - v.y - v.height},  // top
    };
    for (const auto& bar : bars) {
        if (bar[2] <= 0 || bar[3] <= 0) continue;
        glScissor(bar[0], bar[1], bar[2], bar[3]);
        drawSkyGradient(wide, sky, kBarLight);
        drawSkyStars(wide, sky, false, kBarLight);
    }
    glViewport(v.x, v.y, v.width, v.height);
    glScissor(v.x, v.y, v.width, v.height);
}

// Both blends take the source colour as it is, so it has to be multiplied by its alpha beforehand.
// Over: red at half alpha, {0.5, 0, 0, 0.5}, on blue {0, 0, 1} gives {0.5, 0, 0.5}. Add leaves
// what is below at full strength, whatever the alpha.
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

// Draws one renderer and sets the blend, depth and cull state it depends on, because the sky, the
// UI and other materials leave theirs behind. The target, viewport and scissor are the caller's,
// which lets the same code fill the still layer and the frame.
void GlRenderer::drawRenderer(const engine::CameraView& view, const Mat4& viewProjection,
                              const engine::MeshRenderer& renderer, const Mat4& model) {
    if (!renderer.mesh || !renderer.sharedMaterial()) return;
    const engine::Mesh& mesh = meshToDraw(view, renderer, model);
    const engine::Material& material = *renderer.sharedMaterial();
    if (mesh.positions.empty()) return;
    GpuMesh& gpu = upload(mesh);
    // Happens when each index pointed past the vertices and upload dropped them all.
    if (gpu.count == 0) return;

    const bool stars = material.shader == "Stars";
    const int lighting = material.shader == "Lit" ? 1 : material.shader == "Planet" ? 2 : 0;
    const GlTexture& texture = textureFor(material.mainTexture.get());
    // textureFor hands back white_ itself for a missing or unusable texture, so the address tells
    // whether there is one.
    const bool textured = &texture != white_.get();
    const std::optional<TrueSphere> sphere = trueSphere(view, mesh, lighting, model);
    // Null when the mesh is no true sphere, and also when the program for it did not build; either
    // way the mesh's triangles are drawn.
    GlProgram* sphereProgram = sphere ? trueSphereProgram(lighting, textured) : nullptr;
    GlProgram& program = stars           ? *starsProgram_
                         : sphereProgram ? *sphereProgram
                                         : *meshPrograms_[lighting][textured];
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
    // Blended surfaces are tested against depth but do not write it, or they would hide what is
    // drawn behind them later.
    glDepthMask(blend == kBlendOpaque ? GL_TRUE : GL_FALSE);
    // Lines and points have no faces to cull. The square of a true sphere is not the mesh's
    // surface, so the material's cull mode says nothing about it.
    if (material.cull == engine::CullMode::None || sphereProgram ||
        mesh.topology != engine::MeshTopology::Triangles) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(material.cull == engine::CullMode::Back ? GL_BACK : GL_FRONT);
        glFrontFace(GL_CCW);
    }

    float normals[9];
    normalMatrix(model, normals);
    // One list serves the different programs: where a program lacks one of these uniforms, the
    // location is -1 and the write is ignored.
    setMatrix(program.uniform("uModel"), model);
    setMatrix(program.uniform("uViewProjection"), viewProjection);
    glUniformMatrix3fv(program.uniform("uNormalMatrix"), 1, GL_FALSE, normals);
    glUniform4f(program.uniform("uUvTransform"), material.mainTextureScale.x,
                material.mainTextureScale.y, material.mainTextureOffset.x,
                material.mainTextureOffset.y);
    glUniform1f(program.uniform("uPointSize"), mesh.pointSize * screen_.dpiScale);
    setColor(program.uniform("uColor"), material.color());
    Color emission = material.emissionColor();
    glUniform3f(program.uniform("uEmission"), emission.r, emission.g, emission.b);
    if (lighting == 2) {
        static const int kRimColor = engine::Material::propertyId("_RimColor");
        const Color rim = material.getColor(kRimColor);
        glUniform3f(program.uniform("uRim"), rim.r, rim.g, rim.b);
    }
    if (lighting == 2 || sphereProgram) {
        // The inverse of the view matrix takes the origin of view space back to the camera's place
        // in the world.
        const Vec3 eye = view.view.inverse().transformPoint({0, 0, 0});
        glUniform3f(program.uniform("uCameraPos"), eye.x, eye.y, eye.z);
    }
    texture.bind(0);
    if (sphereProgram) {
        glUniform3f(program.uniform("uCentre"), sphere->centre.x, sphere->centre.y,
                    sphere->centre.z);
        glUniform3f(program.uniform("uAcross"), sphere->across.x, sphere->across.y,
                    sphere->across.z);
        glUniform3f(program.uniform("uUpward"), sphere->upward.x, sphere->upward.y,
                    sphere->upward.z);
        glUniform1f(program.uniform("uRadius"), sphere->radius);
        glUniformMatrix3fv(program.uniform("uToMesh"), 1, GL_FALSE, sphere->toMesh);
        glBindVertexArray(trueSphereVao_);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats_.drawCalls;
        ++stats_.meshes;
        return;
    }

    GLenum mode = mesh.topology == engine::MeshTopology::Triangles ? GL_TRIANGLES
                  : mesh.topology == engine::MeshTopology::Lines   ? GL_LINES
                                                                   : GL_POINTS;
    // GL refuses a width of 0 or less, so thin lines are held at one pixel. How wide a line may
    // get is up to the driver.
    if (mode == GL_LINES) glLineWidth(std::max(1.0f, mesh.lineWidth * screen_.dpiScale));
    glBindVertexArray(gpu.vao);
    if (gpu.indexed)
        glDrawElements(mode, gpu.count, GL_UNSIGNED_INT, nullptr);
    else
        glDrawArrays(mode, 0, gpu.count);
    ++stats_.drawCalls;
    ++stats_.meshes;
}

// Decides whether a mesh can be drawn as an exact sphere on one square, and works that square out:
// its centre, two half sides in the world and the rotation back into the mesh's space. Returns
// none when the mesh has to be drawn as it is.
std::optional<GlRenderer::TrueSphere> GlRenderer::trueSphere(const engine::CameraView& view,
                                                             const engine::Mesh& mesh, int lighting,
                                                             const Mat4& model) {
    // Only the planet: small spheres cost little as meshes, and keep their facets' look.
    if (lighting != 2 || mesh.sphereRadius <= 0 || mesh.topology != engine::MeshTopology::Triangles)
        return std::nullopt;
    if (view.projection.m[15] == 1) return std::nullopt;  // orthographic
    const Vec3 axes[3] = {{model.m[0], model.m[1], model.m[2]},
                          {model.m[4], model.m[5], model.m[6]},
                          {model.m[8], model.m[9], model.m[10]}};
    const float scale = axes[0].length();
    // The three axes must agree in length to within 0.01 % and stand at right angles just as
    // closely; otherwise the model squashes or skews the sphere into a shape that one radius
    // cannot describe. Writing !(scale > 0) also turns away a scale that is not a number.
    constexpr float kAlike = 1e-4f;
    for (int i = 0; i < 3; ++i) {
        if (!(scale > 0) || std::abs(axes[i].length() - scale) > kAlike * scale ||
            std::abs(dot(axes[i], axes[(i + 1) % 3])) > kAlike * scale * scale)
            return std::nullopt;
    }
    TrueSphere s;
    s.centre = model.transformPoint({0, 0, 0});
    s.radius = mesh.sphereRadius * scale;
    const Vec3 eye = view.view.inverse().transformPoint({0, 0, 0});
    const Vec3 toCentre = s.centre - eye;
    const float d = toCentre.length();
    // As the eye nears the surface the root below goes to 0 and the square grows without bound, so
    // a little distance is kept from that.
    if (d <= s.radius * 1.001f) return std::nullopt;  // from inside or on it: the mesh
    // The rays that graze the sphere meet the plane through its centre, across the line of
    // sight, in a circle r d / sqrt(d^2 - r^2) round: the square holds that circle.
    const Vec3 sight = toCentre / d;
    // With radius 3 and the eye 5 away, the root is 4 and the half side 3 * 5 / 4 = 3.75. A square
    // of half side 3 would cut the rim off, since the grazing rays touch the sphere nearer to the
    // eye than its centre.
    const float half = s.radius * d / std::sqrt(d * d - s.radius * s.radius);
    // Any direction not along the line of sight will do. Looking nearly straight up or down, the y
    // axis would give a cross product close to zero, so the x axis takes its place.
    const Vec3 up = std::abs(sight.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 across = cross(sight, up).normalized();
    s.across = across * half;
    s.upward = cross(across, sight).normalized() * half;
    // The model's rotation turned back: its transpose, the axes as rows.
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            const Vec3& axis = axes[row];
            const float c[3] = {axis.x, axis.y, axis.z};
            // Filled column by column for GL. Dividing by the scale leaves a pure rotation, so a
            // unit direction stays one unit long.
            s.toMesh[column * 3 + row] = c[column] / scale;
        }
    }
    return s;
}

GlProgram* GlRenderer::trueSphereProgram(int lighting, bool textured) {
    std::unique_ptr<GlProgram>& program = trueSpherePrograms_[lighting][textured];
    // Built when first needed, not in create, as many scenes have no such sphere to draw. A
    // failure is remembered, so it is neither compiled nor warned of again.
    if (program || trueSphereFailed_[lighting][textured]) return program.get();
    std::string error;
    program = GlProgram::build(
        "true sphere (lighting " + std::to_string(lighting) + (textured ? ", textured)" : ")"),
        shaders::kTrueSphereVertex, meshFragment(lighting, textured, true).c_str(), error);
    if (!program) {
        trueSphereFailed_[lighting][textured] = true;
        engine::Log::warn("Render: " + error + "; spheres are drawn as meshes");
        return nullptr;
    }
    program->use();
    // Each program keeps its own uniforms, so the light is set here too. It has to match create's,
    // or a planet would change its look when it switches between sphere and mesh.
    glUniform3f(program->uniform("uToLight"), kToLight.x, kToLight.y, kToLight.z);
    glUniform3fv(program->uniform("uLightColor"), 1, kLightColor);
    glUniform3fv(program->uniform("uAmbient"), 1, kAmbient);
    glUniform1i(program->uniform("uTexture"), 0);
    return program.get();
}

// Gives the buffers of a mesh, filling them when it is new or its version has moved on, and marks
// it as used in this frame. A mesh changed without a new version would go on showing its old
// shape.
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
    // 48 bytes to a vertex: the position starts at byte 0, the normal at 12, the uv at 24 and the
    // colour at 32. The sizes below have to follow the order in which the floats were put in
    // above.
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
    // Asked of the mesh's own list, not of the filtered one: if all indices were dropped, the mesh
    // still counts as indexed, with a count of 0, and is not drawn as a bare run of vertices.
    gpu.indexed = !mesh.indices.empty();
    // The vertex array bound above records this binding, so it must not be unbound until the
    // indices are in place.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    gpu.count = static_cast<GLsizei>(gpu.indexed ? indices.size() : n);
    glBindVertexArray(0);
    gpu.version = mesh.version();
    return gpu;
}

// Does the conversion of the pixels ahead of the upload, so that textureFor has less to do when it
// first draws the texture. adoptPrepared hands the result to the renderer.
PreparedTexture prepareTexture(const engine::Texture& texture) {
    PreparedTexture prepared;
    prepared.id = texture.id();
    prepared.smooth = texture.filter == engine::TextureFilter::Linear;
    prepared.repeat = texture.wrap == engine::TextureWrap::Repeat;
    // The pixels first: reading them may paint them, or take a picture handed over, and either
    // moves the version on.
    const std::vector<uint8_t>& pixels = texture.pixels();
    prepared.version = texture.version();
    // Four bytes to a pixel: a 64 x 32 texture has to hold 8192 bytes. Anything else would be read
    // past its end.
    if (texture.width() <= 0 || texture.height() <= 0 ||
        pixels.size() != static_cast<std::size_t>(texture.width()) * texture.height() * 4) {
        prepared.version = 0;  // drawn white, never uploaded
        return prepared;
    }
    prepared.pixels = TexturePixels::premultiplied(texture.width(), texture.height(), pixels.data(),
                                                   prepared.smooth && texture.mipmaps);
    return prepared;
}

// A result prepared again for the same texture replaces the earlier one. It waits until textureFor
// first needs it, but no longer than the next endFrame, which throws the rest away.
void GlRenderer::adoptPrepared(PreparedTexture prepared) {
    if (prepared.version == 0) return;
    const uint64_t id = prepared.id;
    prepared_[id] = std::move(prepared);
}

const GlTexture& GlRenderer::textureFor(const engine::Texture* texture) {
    // pixels() is asked for before any version() below. As in prepareTexture, reading the pixels
    // can move the version on, and a number taken too early would look out of date in the next
    // frame and cost a second upload.
    if (!texture || texture->width() <= 0 || texture->height() <= 0 ||
        texture->pixels().size() !=
            static_cast<std::size_t>(texture->width()) * texture->height() * 4)
        return *white_;
    GpuTexture& gpu = textures_[texture->id()];
    gpu.lastUsed = frame_;
    if (!gpu.texture) {
        const bool smooth = texture->filter == engine::TextureFilter::Linear;
        const bool repeat = texture->wrap == engine::TextureWrap::Repeat;
        const bool mipmaps = smooth && texture->mipmaps;
        auto prepared = prepared_.find(texture->id());
        // Prepared texels serve only if they were made from this very version and with the same
        // filter, wrap and mipmap choice; otherwise the texture is converted here as if nothing
        // had been prepared.
        if (prepared != prepared_.end() && prepared->second.version == texture->version() &&
            prepared->second.smooth == smooth && prepared->second.repeat == repeat &&
            prepared->second.pixels.mipmaps == mipmaps) {
            gpu.texture = GlTexture::fromPixels(prepared->second.pixels, smooth, repeat);
            prepared_.erase(prepared);
        } else {
            gpu.texture = GlTexture::fromStraightRgba(texture->width(), texture->height(),
                                                      texture->pixels().data(), smooth, repeat,
                                                      texture->mipmaps);
        }
        gpu.version = texture->version();
    } else if (gpu.version != texture->version()) {
        // A new version hands over the size and pixels alone: filter and wrap were passed when the
        // texture was first made. The GlTexture object stays the same, so its address does not
        // show the change.
        gpu.texture->upload(texture->width(), texture->height(), texture->pixels().data());
        gpu.version = texture->version();
    }
    return *gpu.texture;
}

// Gives the image of one run of text in one face, size and style, rasterising it when the cache
// does not hold it yet.
const GlRenderer::TextEntry& GlRenderer::textRun(const TextRun& run, int pixels, TextStyle style) {
    // Part of the key, so that when the generation moves on, runs of the CJK face no longer match
    // their old images and are made anew. Other faces always carry 0 and keep theirs.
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
    // A run whose image has no size is cached too, without a texture and at no cost in bytes, so
    // it is not rasterised in each frame. drawLabel passes over it.
    if (image.width > 0 && image.height > 0) {
        entry.texture = GlTexture::fromStraightRgba(image.width, image.height, image.rgba.data());
        bytes = image.rgba.size();
    }
    return textRuns_.insert(std::move(key), std::move(entry), bytes, frame_);
}

// Draws a canvas at once, or collects it. Screen canvases (no view) are collected while the UI
// layer is on, and showUiLayer draws them later; world canvases, and screen canvases without the
// layer, are batched and drawn here. drawImage and drawLabel serve both ways, as quad looks at
// collectingUi_.
void GlRenderer::drawCanvas(const engine::Canvas&, const std::vector<engine::UiDrawItem>& items,
                            const engine::CameraView* view) {
    // A world canvas goes over the screen UI given before it, so what is collected is drawn first.
    // The next screen canvas then starts collecting anew.
    if (collectingUi_ && view) showUiLayer();
    worldSpace_ = view != nullptr;
    const bool uiTargetFits =
        uiTarget_.fbo && uiTarget_.width == drawableWidth_ && uiTarget_.height == drawableHeight_;
    if (!view && uiLayerOn_ && !collectingUi_ && (uiTargetFits || makeUiTarget())) {
        // Pixels to one screen unit: a game view 1600 pixels wide over a screen of 800 units gives
        // 2. The max keeps an empty screen from dividing by zero.
        const float sx = static_cast<float>(viewport_.width) / std::max(screen_.width, 1);
        const float sy = static_cast<float>(viewport_.height) / std::max(screen_.height, 1);
        ui_.beginFrame({drawableWidth_, drawableHeight_, scissorBox(nullptr),
                        static_cast<float>(viewport_.x), static_cast<float>(viewport_.y), sx, sy});
        collectingUi_ = true;
    }
    if (collectingUi_) {
        // Screen canvases are collected, then drawn through their layer once all are in.
        for (const engine::UiDrawItem& item : items) {
            // Has to come before the drawing calls: the quads they make are added under the item
            // begun here, with its scissor.
            ui_.beginItem(item.graphic, scissorBox(item.clipped ? &item.clip : nullptr));
            pixelScale_ = item.pixelScale;
            if (item.image) drawImage(item);
            if (item.label) drawLabel(item);
        }
        return;
    }
    clearFrame();
    beginUi(view);
    const Rect* cut = nullptr;  // the clip the scissor holds; none: the whole view
    for (const engine::UiDrawItem& item : items) {
        // Clips are in screen units, so they are used for screen canvases alone.
        const Rect* want = item.clipped && !view ? &item.clip : nullptr;
        // True when the clip changes: from none to one, from one to none, or to another rectangle.
        // The quads gathered so far belong to the old scissor, so they are drawn before it moves.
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

// Sets the state that flushQuads relies on. For a screen canvas that includes the viewport and
// scissor of the game view; a world canvas is drawn within whatever is set, so its camera has to
// be drawn first.
void GlRenderer::beginUi(const engine::CameraView* view) {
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
        // Screen units with the origin at the lower left. The deep range keeps an element with a z
        // of its own from being cut away.
        setMatrix(uiProgram_->uniform("uMatrix"), Mat4::orthographic(0, w, 0, h, -10000, 10000));
    }
    glUniform1i(uiProgram_->uniform("uTexture"), 0);
}

// Ends the collecting and puts the screen UI on the frame in one of three ways: the quads straight
// onto it, the layer blended on the CPU, or the layer drawn as textured boxes. The game view's
// viewport and scissor are set again at the end.
void GlRenderer::showUiLayer() {
    // Has to be settled before frameBuffer is worked out below, which depends on drawingToFrame_.
    chooseFrame(false);
    collectingUi_ = false;
    const std::vector<PixelBox>& changed = ui_.endFrame();
    const GLuint frameBuffer = drawingToFrame_ ? frameTarget_.fbo : 0;
    if (ui_.drawnDirectly()) {
        // Most of it changed: each quad once, over the frame.
        clearFrame();
        beginUi(nullptr);
        drawUiItems(scissorBox(nullptr));
        ++stats_.uiDirectFrames;
        glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
        setScissor(scissorBox(nullptr));
        return;
    }
    if (!changed.empty()) {
        // Each changed box cleared and drawn again with every quad that reaches into it.
        glBindFramebuffer(GL_FRAMEBUFFER, uiTarget_.fbo);
        beginUi(nullptr);
        // Starting from transparent, the layer gathers premultiplied colour and alpha. Over gives
        // the same result however it is grouped, so laying the finished layer on the frame looks
        // like drawing its quads there one by one, apart from rounding.
        glClearColor(0, 0, 0, 0);
        for (const PixelBox& box : changed) {
            setScissor(box);
            glClear(GL_COLOR_BUFFER_BIT);
            drawUiItems(box);
            ++stats_.uiRegionsDrawn;
        }
        if (uiBlendOnCpu_) keepUiPixels(changed);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    }
    // The layer over the frame where it holds anything: one texel to a pixel. It goes through
    // the UI quads' own program, its texels times white (exactly themselves): with a software
    // GL every program that reads other inputs costs its own triangle set-up code, compiled at
    // the first frame that draws with it.
    clearFrame();
    const std::vector<PixelBox>& cover = ui_.coverage();
    // The CPU blend writes into the texture of frameTarget_, so a frame drawn in the window itself
    // has to take the way through GL.
    if (!cover.empty() && uiBlendOnCpu_ && drawingToFrame_) {
        blendUiLayerOnCpu(cover);
        ++stats_.uiLayerFrames;
        ++stats_.uiCpuBlends;
    } else if (!cover.empty()) {
        uiProgram_->use();
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        applyBlend(kBlendOver);
        const auto w = static_cast<float>(drawableWidth_), h = static_cast<float>(drawableHeight_);
        glViewport(0, 0, drawableWidth_, drawableHeight_);
        setScissor(scissorBox(nullptr));
        setMatrix(uiProgram_->uniform("uMatrix"), Mat4::orthographic(0, w, 0, h, -1, 1));
        glUniform1i(uiProgram_->uniform("uTexture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, uiTarget_.color);
        quadVertices_.clear();
        for (const PixelBox& b : cover) {
            const float x0 = static_cast<float>(b.x0), x1 = static_cast<float>(b.x1);
            const float y0 = static_cast<float>(b.y0), y1 = static_cast<float>(b.y1);
            // Position and texture coordinate come from the same pixel edge, so they match over
            // the whole box: in a drawable 1000 wide the edge at 250 has u 0.25, and the pixel
            // centre at 250.5 falls on the centre of texel 250.
            const UiVertex corners[4] = {{x0, y0, 0, x0 / w, y0 / h, 1, 1, 1, 1},
                                         {x1, y0, 0, x1 / w, y0 / h, 1, 1, 1, 1},
                                         {x1, y1, 0, x1 / w, y1 / h, 1, 1, 1, 1},
                                         {x0, y1, 0, x0 / w, y1 / h, 1, 1, 1, 1}};
            for (int i : {0, 1, 2, 0, 2, 3}) quadVertices_.push_back(corners[i]);
        }
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(quadVertices_.size() * sizeof(UiVertex)),
                     quadVertices_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quadVertices_.size()));
        // quad and drawUiItems add to this same list, so it must not keep the layer's boxes.
        quadVertices_.clear();
        ++stats_.drawCalls;
        ++stats_.uiLayerFrames;
    }
    glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    setScissor(scissorBox(nullptr));
}

// Draws the collected quads that reach into one box, in the order they were collected, so that
// overlaps stack as the canvases gave them. quads() holds the items' quads in one list, and each
// item names its stretch of it.
void GlRenderer::drawUiItems(const PixelBox& box) {
    setScissor(box);
    PixelBox cut = box;
    const std::vector<UiLayer::Quad>& quads = ui_.quads();
    for (const UiLayer::Item& item : ui_.items()) {
        if (!item.bounds.overlaps(box)) continue;
        // Cut to the box as well as to the item's own clip. Outside the box the layer was not
        // cleared, and a translucent quad drawn there a second time would come out too strong.
        const PixelBox want = item.scissor.intersection(box);
        if (!(want == cut)) {
            flushQuads();
            setScissor(want);
            cut = want;
        }
        for (std::size_t i = item.firstQuad; i < item.firstQuad + item.quadCount; ++i) {
            // The pointer was stored by quad earlier in the frame and has to lead to a living
            // texture still, which is why endFrame trims the text cache and evicts only after the
            // layer is shown.
            const auto* texture = static_cast<const GlTexture*>(quads[i].texture);
            // One draw call reads one texture, so a change of texture ends the batch.
            if (quadTexture_ && quadTexture_ != texture) flushQuads();
            quadTexture_ = texture;
            quadVertices_.insert(quadVertices_.end(), std::begin(quads[i].vertices),
                                 std::end(quads[i].vertices));
        }
    }
    flushQuads();
}

void GlRenderer::scissorTo(const Rect* clip) {
    setScissor(scissorBox(clip));
}

// Turns a clip in screen units into pixels of the drawable; no clip means the whole game view.
PixelBox GlRenderer::scissorBox(const Rect* clip) const {
    if (!clip) {
        return {viewport_.x, viewport_.y, viewport_.x + viewport_.width,
                viewport_.y + viewport_.height};
    }
    // Screen-space UI is in screen units laid over the game view's pixels.
    const float sx = static_cast<float>(viewport_.width) / std::max(screen_.width, 1);
    const float sy = static_cast<float>(viewport_.height) / std::max(screen_.height, 1);
    // The edges are rounded, not the size, so two clips that share an edge leave neither a gap nor
    // an overlap. With 2 pixels to a unit and the game view at x 100, a clip from 10 to 60 becomes
    // 20 to 120 and then pixels 120 to 220.
    const int x0 = static_cast<int>(std::lround(clip->x * sx));
    const int y0 = static_cast<int>(std::lround(clip->y * sy));
    const int x1 = static_cast<int>(std::lround(clip->xMax() * sx));
    const int y1 = static_cast<int>(std::lround(clip->yMax() * sy));
    // A clip with a negative width or height becomes an empty box at its corner instead of an
    // inverted one, which setScissor could not take.
    return {viewport_.x + x0, viewport_.y + y0, viewport_.x + std::max(x1, x0),
            viewport_.y + std::max(y1, y0)};
}

float GlRenderer::projectedPixelScale(const engine::UiDrawItem& item,
                                      const engine::CameraView& view) const {
    // Screen pixels covered by one local unit at the rectangle's centre, so world
    // text is rasterised about as large as it shows (within sane bounds).
    engine::Vec2 c = item.rect.center();
    Mat4 toClip = view.projection * view.view * item.matrix;
    engine::Vec4 a = toClip.transform({c.x, c.y, 0, 1});
    engine::Vec4 b = toClip.transform({c.x + 1, c.y, 0, 1});
    // One of the two points is at or behind the camera, where dividing by w gives no usable place,
    // so a plain scale of 1 is used.
    if (a.w <= 1e-4f || b.w <= 1e-4f) return 1;
    // Clip space is 2 wide, hence the half: on a view 1000 pixels wide, two points 0.01 apart lie
    // 5 pixels apart.
    float dx = (b.x / b.w - a.x / a.w) * view.pixelRect.width * 0.5f;
    float dy = (b.y / b.w - a.y / a.w) * view.pixelRect.height * 0.5f;
    return std::clamp(std::hypot(dx, dy), 0.05f, 8.0f);
}

// Turns a local rectangle into two triangles. While collecting, they go to ui_ as one Quad with
// its texture; otherwise they join the batch in quadVertices_, which is drawn first if it belongs
// to another texture.
void GlRenderer::quad(const GlTexture& texture, const Mat4& toWorld, Rect local, Rect uv,
                      Color straight, bool snapToPixels) {
    if (!collectingUi_) {
        if (quadTexture_ && quadTexture_ != &texture) flushQuads();
        quadTexture_ = &texture;
    }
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
        // All four corners move by what the first one needs, so the size stays as it was: a corner
        // at (10.3, 20.6) shifts the whole quad by (-0.3, 0.4).
        for (Vec3& corner : corners) {
            corner.x += dx;
            corner.y += dy;
        }
    }
    const float us[4] = {uv.x, uv.xMax(), uv.xMax(), uv.x};
    const float vs[4] = {uv.y, uv.y, uv.yMax(), uv.yMax()};
    UiLayer::Quad collected;
    UiVertex* out = collectingUi_ ? collected.vertices : nullptr;
    // The corners run round the rectangle, and the two triangles share the diagonal from 0 to 2.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const UiVertex v{corners[i].x, corners[i].y, corners[i].z, us[i], vs[i],
                         c.r,          c.g,          c.b,          c.a};
        if (out)
            *out++ = v;
        else
            quadVertices_.push_back(v);
    }
    if (collectingUi_) {
        collected.texture = &texture;
        // Kept beside the pointer, which stays the same when textureFor uploads new pixels into a
        // texture.
        collected.revision = texture.revision();
        ui_.addQuad(collected);
    }
}

// Draws the gathered quads in one call and empties the batch. The program, blend and scissor in
// force have to be those the quads were meant for, so callers flush before they change any of
// them.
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
    // A sprite goes before a plain texture. With neither, textureFor gives white_ and the image
    // shows as a plain rectangle in its colour.
    const engine::Texture* texture =
        image.sprite ? image.sprite->texture.get() : image.texture.get();
    // A sliced image is drawn in up to nine pieces, as many as slices reports. They share one
    // texture, so they stay in one batch.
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

// An index of 0 or more decides, and the name counts otherwise. The shared_ptr ends with this
// call, so the registry has to keep the sprite alive while the caller draws it. Null, for no
// registry or no such sprite, makes drawLabel leave the icon out.
const engine::Sprite* GlRenderer::spriteFor(int index, const std::string& name) const {
    if (!sprites_) return nullptr;
    std::shared_ptr<engine::Sprite> s = index >= 0 ? sprites_->get(index) : sprites_->find(name);
    return s.get();
}

// Walks the label's laid out lines and draws each run as an icon or as one quad for each font face
// its text needs. The layout is in local units and the images are in pixels; texels converts
// between the two.
void GlRenderer::drawLabel(const engine::UiDrawItem& item) {
    const engine::Label& label = *item.label;
    const engine::TextLayout& layout = label.layout(metrics_);
    const Rect& box = item.rect;
    float scale = std::max(pixelScale_, 1e-3f);
    // Layout runs from the box's top-left with y down; the rectangle has y up.
    auto toLocal = [&](float x, float top, float width, float height) {
        // In a box reaching up to y 100, a run with its top at 10 and a height of 20 starts at y
        // 100 - 10 - 20 = 70.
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
            // A run of size 20 at a scale of 1.5 wants 30 pixels. On screen it gets exactly that;
            // in the world it steps to 32, texels is 32 / 20 = 1.6, and an image 160 texels wide
            // covers 100 local units.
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
                // Each face's part starts where the layout put its first glyph, so a face whose
                // image is a little wide does not push the next one along. A start past the list
                // falls back to the run's own x.
                float x =
                    run.x + (faceRun.start < run.glyphX.size() ? run.glyphX[faceRun.start] : 0);
                // The image's baseline lies ascent texels below its top, so faces of different
                // heights stand on one line: a baseline at 40 with an ascent of 24 texels, at 1.6
                // to the unit, puts the top at 40 - 15 = 25.
                float top = run.baseline - static_cast<float>(entry.ascent) / texels;
                quad(*entry.texture, item.matrix,
                     toLocal(x, top, static_cast<float>(entry.width) / texels,
                             static_cast<float>(entry.height) / texels),
                     Rect{0, 0, 1, 1}, color, !worldSpace_);
            }
        }
    }
}

// Finishes the frame in a fixed order: the UI that is still collected, the clear if nothing caused
// it yet, the copy to the window, and the caches last, because the drawing before them still uses
// their textures.
void GlRenderer::endFrame() {
    flushQuads();
    if (collectingUi_) showUiLayer();
    // A frame in which nothing was drawn is still cleared, and does not show old pixels.
    clearFrame();
    if (drawingToFrame_) {
        // Colour alone: nothing is drawn in the window after this that would need depth.
        copyTarget(frameTarget_, 0, {0, 0, drawableWidth_, drawableHeight_}, GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (GLenum error = glGetError(); error != GL_NO_ERROR) {
            engine::Log::warn("Render: the frame cannot be copied to the window (GL error " +
                              std::to_string(error) + "); drawing every frame in full");
            stillLayerOn_ = stillLayerPossible_ = false;
            still_.drop();
        }
    }
    glDisable(GL_SCISSOR_TEST);
    prepared_.clear();  // what the first frame did not draw is uploaded as it comes
    // A label whose text changes every frame (a counting wallet) makes new runs
    // every frame: past the budget the least recently used go at once.
    textRuns_.trim(frame_);
    if (frame_ % kEvictEveryFrames == 0) evictUnused();
    stats_.textCacheBytes = textRuns_.bytes();
}

// Drops what has not been drawn for a while; if it is drawn again, upload, textureFor or textRun
// makes it anew. meshes_ holds bare GL names, which have to be deleted before their entry goes,
// while a texture's entry owns its GlTexture.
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

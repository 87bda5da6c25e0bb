#pragma once
// The OpenGL ES 3.0 renderer: draws the engine's render model.
// Does: the letterbox bars (the sky carried on, dimmed), per-camera clears, the "Sky"
// dome (gradient and three procedural star layers with _Rotation), meshes with "Unlit",
// "Lit" and "Stars" materials (colour, emission, texture, vertex colours, blend, cull,
// depth), UI canvases in screen and world space (images, sprites, nine-slice panels, fills,
// rich-text labels with inline icons), GPU caches for meshes, textures and text runs (a
// texture's first upload may come from texels made ready on another thread), and the still
// layer: a camera's clear, gradient and resting opaque meshes kept with their depth, so that
// a frame copies them and draws only what moved (StillLayer.h; a frame of screen UI alone is
// drawn in the window itself); and
// the screen UI layer: the screen-space canvases kept in a picture of their own, drawn anew
// only where they changed and blended over each frame at once (UiLayer.h), by the CPU where
// GL draws in software.
// Does not: decide what is drawn or in which order (engine::SceneRenderer does),
// open the window, read input.
//
// Alpha: premultiplied everywhere. Textures are premultiplied on upload, every
// program writes premultiplied colour, "over" blends with (ONE, ONE_MINUS_SRC_ALPHA)
// and additive with (ONE, ONE). The engine's colours stay straight alpha.

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "platform/LruCache.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlTexture.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/StillLayer.h"
#include "platform/sdl/TextRasterizer.h"
#include "platform/sdl/UiLayer.h"

namespace engine {
class ContentCache;
class Mesh;
class Texture;
class SpriteRegistry;
struct FontMetrics;
struct Sprite;
}  // namespace engine

namespace platform {

// A picture's texels made ready for its first upload (premultiplied, with its halved copies),
// on a thread of its own while the window opens; no GL is needed for it.
struct PreparedTexture {
    uint64_t id = 0, version = 0;  // the engine's picture, as it was when prepared
    bool smooth = true, repeat = false;
    TexturePixels pixels;
};
// Reads (and so paints, when it is painted on first use) `texture`: nothing else may touch it
// meanwhile.
PreparedTexture prepareTexture(const engine::Texture& texture);

class GlRenderer final : public engine::RenderDevice {
    using Color = engine::Color;

public:
    // Texture bytes the rasterised text runs may keep between frames.
    static constexpr std::size_t kTextCacheBytes = 48u << 20;

    // Compiles the programs; on failure returns none with the driver's words in `error`.
    static std::unique_ptr<GlRenderer> create(TextRasterizer& text,
                                              const engine::FontMetrics& metrics,
                                              std::string& error,
                                              std::size_t textCacheBytes = kTextCacheBytes,
                                              const engine::ContentCache* cache = nullptr);
    ~GlRenderer() override;

    // Where the game view sits in the drawable this frame (set before beginFrame).
    void setViewport(const Viewport& viewport, int drawableWidth, int drawableHeight);
    // Whether frames may start from the still layer where the driver can show it by a copy
    // (on by default there; off draws every frame in full, to compare the two).
    void setStillLayer(bool on) { stillLayerOn_ = on && stillLayerPossible_; }
    // Whether the screen UI is drawn through its layer (on by default where the driver can
    // make it; off draws every quad over the frame directly, to compare the two).
    void setUiLayer(bool on) { uiLayerOn_ = on && uiLayerPossible_; }
    // Whether the UI layer is laid over the frame by the CPU, from a copy of its texels kept in
    // step with it (on by default where GL draws in software and both read and write BGRA: there
    // a blend in our own loop costs a small part of the driver's per-pixel pipeline; off blends
    // through GL, to compare the two).
    void setUiBlendOnCpu(bool on);
    // The sprites that "<sprite=N>" names.
    void setSprites(const engine::SpriteRegistry* sprites) { sprites_ = sprites; }
    // Texels to upload in place of the picture's own, if the first frame draws it unchanged
    // (after that frame they are let go).
    void adoptPrepared(PreparedTexture prepared);

    void beginFrame(const engine::Screen& screen) override;
    void drawCamera(const engine::CameraView& view) override;
    void drawCanvas(const engine::Canvas& canvas, const std::vector<engine::UiDrawItem>& items,
                    const engine::CameraView* view) override;
    void endFrame() override;

    // Counts for the frame just drawn (tests and the frame report).
    struct Stats {
        int drawCalls = 0;
        int meshes = 0;
        int textRuns = 0;
        int cachedTextRuns = 0;          // of textRuns, drawn from the cache
        std::size_t textCacheBytes = 0;  // after this frame's eviction
        int stillLayersMade = 0;         // cameras whose still layer was drawn anew
        int stillLayerFrames = 0;        // cameras that started from their still layer
        int uiRegionsDrawn = 0;          // boxes of the screen UI layer drawn anew
        int uiLayerFrames = 0;           // screen UIs shown from their layer
        int uiDirectFrames = 0;          // screen UIs that changed too much for it, drawn directly
        int uiCpuBlends = 0;             // of uiLayerFrames, blended by the CPU
    };
    const Stats& stats() const { return stats_; }

private:
    GlRenderer(TextRasterizer& text, const engine::FontMetrics& metrics, std::size_t textCacheBytes)
        : text_(text), metrics_(metrics), textRuns_(textCacheBytes) {}

    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        bool indexed = false;
        uint64_t version = 0;
        int64_t lastUsed = 0;
    };
    struct GpuTexture {
        std::unique_ptr<GlTexture> texture;
        uint64_t version = 0;
        int64_t lastUsed = 0;
    };
    struct TextKey {
        int face, pixels;
        // Which regional CJK face drew it (the rasteriser's generation); 0 for Latin runs.
        uint64_t faceGeneration;
        bool bold, italic;
        std::u32string text;
        bool operator<(const TextKey& o) const {
            return std::tie(face, pixels, faceGeneration, bold, italic, text) <
                   std::tie(o.face, o.pixels, o.faceGeneration, o.bold, o.italic, o.text);
        }
    };
    struct TextEntry {
        std::unique_ptr<GlTexture> texture;  // none for a run without ink (spaces)
        int width = 0, height = 0, ascent = 0;
    };
    using UiVertex = UiLayer::Vertex;

    GpuMesh& upload(const engine::Mesh& mesh);
    const GlTexture& textureFor(const engine::Texture* texture);
    const TextEntry& textRun(const TextRun& run, int pixels, TextStyle style);

    struct SkyGradient {
        Color top, horizon, ground, tint;
    };
    static SkyGradient skyGradient(const engine::Material& sky);
    void uploadSkyStars(const engine::ContentCache* cache);
    // Where a sky is drawn: its rotation-only view-projection, the pixels it covers in the
    // drawable, and pixels per radian at its centre.
    struct SkyView {
        engine::Mat4 viewProjection;
        engine::Rect pixels;
        float pixelsPerRadian = 1;
    };
    SkyView skyView(const engine::CameraView& view) const;
    void drawSkyGradient(const SkyView& view, const engine::Material& sky, float light = 1);
    void drawSkyStars(const SkyView& view, const engine::Material& sky, bool onlyWhereSkyShows,
                      float light = 1);
    // The letterbox bars of a window off the game's shape show the sky, dimmed.
    void drawSkyInBars(const engine::CameraView& view, const engine::Material& sky);
    void drawRenderer(const engine::CameraView& view, const engine::Mat4& viewProjection,
                      const engine::MeshRenderer& renderer, const engine::Mat4& model);
    // Where a sphere mesh may be drawn as the true sphere (see kMeshFragmentBody): its centre
    // and radius in world space and the square that holds its outline from the camera.
    struct TrueSphere {
        engine::Vec3 centre, across, upward;
        float radius = 0;
        float toMesh[9] = {};  // world directions to the mesh's own, column by column
    };
    // The planet's lighting on a sphere seen from outside, under a perspective camera and
    // a model that scales alike every way; otherwise none, and the mesh is drawn.
    static std::optional<TrueSphere> trueSphere(const engine::CameraView& view,
                                                const engine::Mesh& mesh, int lighting,
                                                const engine::Mat4& model);
    GlProgram* trueSphereProgram(int lighting, bool textured);

    // Makes the still layer (Make) and copies it into the window's picture; false when it
    // could not, and the camera is drawn directly.
    bool showStillLayer(StillLayer::Use use, const engine::CameraView& view,
                        const engine::Material* sky, int x, int y, int w, int h);
    // A framebuffer at the drawable's size, colour and depth.
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    bool makeTarget(Target& target);
    void deleteTarget(Target& target);
    void copyTarget(const Target& from, GLuint to, Viewport area, GLbitfield mask);
    StillViewKey stillViewKey(const engine::CameraView& view, const int rect[4], int clear,
                              Color background, const engine::Material* sky) const;
    static StillDrawKey stillDrawKey(const engine::MeshRenderer& renderer, const engine::Mesh& mesh,
                                     const engine::Mat4& model);
    // The renderer's mesh, or the coarser level of it that looks the same at its size in
    // this view.
    static const engine::Mesh& meshToDraw(const engine::CameraView& view,
                                          const engine::MeshRenderer& renderer,
                                          const engine::Mat4& model);
    void applyBlend(int blendMode);
    // Binds the framebuffer this frame is drawn in, once, as its first drawing starts: for a
    // camera (`camera`) or for anything else.
    void chooseFrame(bool camera);
    // The whole drawable black (the letterbox bars stay so without a sky), if the frame has
    // not been cleared or covered yet.
    void clearFrame();

    // Quads collected for one texture, flushed when the texture changes.
    void quad(const GlTexture& texture, const engine::Mat4& toWorld, engine::Rect local,
              engine::Rect uv, engine::Color straight, bool snapToPixels = false);
    void flushQuads();
    void drawImage(const engine::UiDrawItem& item);
    void drawLabel(const engine::UiDrawItem& item);
    float projectedPixelScale(const engine::UiDrawItem& item, const engine::CameraView& view) const;
    // Cuts the screen-space UI to `clip` (screen units), or to the whole game view.
    void scissorTo(const engine::Rect* clip);
    PixelBox scissorBox(const engine::Rect* clip) const;
    // Sets the GL state every canvas draws with.
    void beginUi(const engine::CameraView* view);
    // The screen UI collected since the last call drawn into its layer where it changed, and
    // the layer blended over the frame (before anything drawn after it, and at the frame's end).
    void showUiLayer();
    bool makeUiTarget();
    // The layer's boxes just drawn anew, read back into uiPixels_.
    void keepUiPixels(const std::vector<PixelBox>& boxes);
    // The layer over the frame's framebuffer within `cover`, by the CPU.
    void blendUiLayerOnCpu(const std::vector<PixelBox>& cover);
    // The screen UI collected this frame, every quad that reaches into `box` (drawable pixels)
    // cut to its own scissor within it, into the framebuffer bound.
    void drawUiItems(const PixelBox& box);
    // After a framebuffer's attachments, with it bound: whether it is complete and was made
    // without a GL error. Binds `rebind` either way; on failure warns that `layer` is off and
    // what is drawn `instead`.
    static bool framebufferMade(GLuint rebind, const char* layer, const char* instead);
    const engine::Sprite* spriteFor(int index, const std::string& name) const;

    void evictUnused();

    TextRasterizer& text_;
    const engine::FontMetrics& metrics_;
    const engine::SpriteRegistry* sprites_ = nullptr;
    // Meshes by lighting (unlit, lit, planet) and by whether they are textured.
    static constexpr int kLightings = 3;
    std::unique_ptr<GlProgram> meshPrograms_[kLightings][2];
    // Built at their first sphere; none after a failure, which leaves the mesh to draw.
    std::unique_ptr<GlProgram> trueSpherePrograms_[kLightings][2];
    bool trueSphereFailed_[kLightings][2] = {};
    GLuint trueSphereVao_ = 0, trueSphereVbo_ = 0;
    std::unique_ptr<GlProgram> starsProgram_, skyProgram_, skyStarsProgram_, uiProgram_;
    GLuint skyVao_ = 0, skyVbo_ = 0;
    GLuint skyStarsVao_ = 0, skyStarsVbo_ = 0;
    struct StarRange {
        GLint first = 0;
        GLsizei count = 0;
    };
    StarRange skyLayers_[3];  // the stars of each layer in the star buffer
    GLuint uiVao_ = 0, uiVbo_ = 0;

    StillLayer still_;
    bool stillLayerOn_ = false;        // where the driver can show it by a copy
    bool stillLayerPossible_ = false;  // that driver
    using FramebufferParameter = void (*)(GLenum, GLenum, GLint);
    FramebufferParameter flipFramebufferRows_ = nullptr;
    Target stillTarget_;                // the layer
    Target frameTarget_;                // the frame being drawn, shown at its end
    bool drawingToFrame_ = false;       // this frame goes to frameTarget_
    bool frameChosen_ = false;          // where this frame goes is settled (chooseFrame)
    std::vector<engine::Mat4> models_;  // world matrix of each renderer of the camera
    std::unique_ptr<GlTexture> white_;

    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::unordered_map<uint64_t, PreparedTexture> prepared_;  // by the engine's texture id
    LruCache<TextKey, TextEntry> textRuns_;

    UiLayer ui_;
    bool uiLayerOn_ = false, uiLayerPossible_ = false;
    bool bgraTargets_ = false;   // the driver takes BGRA colour attachments
    bool collectingUi_ = false;  // screen canvases go into ui_ until showUiLayer()
    Target uiTarget_;            // the screen UI layer: colour only, premultiplied
    bool uiBlendOnCpu_ = false, uiBlendOnCpuPossible_ = false;
    // While the layer is blended by the CPU: its texels, row by row from the bottom as GL
    // counts them, and the frame's pixels of the box being blended.
    std::vector<uint32_t> uiPixels_, belowUi_, blendedUi_;

    std::vector<UiVertex> quadVertices_;
    const GlTexture* quadTexture_ = nullptr;
    float pixelScale_ = 1;     // screen pixels per local unit of the item being drawn
    bool worldSpace_ = false;  // the canvas being drawn stands in the 3D scene

    Viewport viewport_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    engine::Screen screen_;
    int64_t frame_ = 0;
    bool barsDrawn_ = false;  // this frame
    // The frame's clear waits for its first drawing, which a still layer copied over the
    // whole drawable makes needless.
    bool clearPending_ = false;
    Stats stats_;
};

}  // namespace platform

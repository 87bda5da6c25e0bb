#pragma once
// An RGBA8 texture on the GPU, premultiplied alpha (the one convention of this
// renderer: every texture and every blend is premultiplied).
// Does: upload from straight-alpha RGBA pixels given top row first (premultiplying
// and turning them bottom-up on the way, so UV (0,0) is the picture's bottom-left),
// filtering and wrapping.
// Does not: keep the pixels on the CPU.

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Texels as the GPU takes them: premultiplied, bottom row first, and with `mipmaps` the chain of
// halved copies down to one texel. Made without GL, so on any thread.
struct TexturePixels {
    struct Level {
        int width = 0, height = 0;
        std::unique_ptr<uint8_t[]> rgba;  // width * height * 4 bytes
    };
    std::vector<Level> levels;  // the picture itself first
    bool mipmaps = false;

    // `rgba` as GlTexture::fromStraightRgba takes it.
    static TexturePixels premultiplied(int width, int height, const uint8_t* rgba, bool mipmaps);
};

class GlTexture {
public:
    // `rgba` is width*height*4 bytes, straight alpha, top row first.
    // `mipmaps` (smooth only) keeps a chain of halved copies for drawing it small.
    static std::unique_ptr<GlTexture> fromStraightRgba(int width, int height, const uint8_t* rgba,
                                                       bool smooth = true, bool repeat = false,
                                                       bool mipmaps = false);
    // The same from texels made ready beforehand (with `smooth`, if it keeps halved copies).
    static std::unique_ptr<GlTexture> fromPixels(const TexturePixels& pixels, bool smooth = true,
                                                 bool repeat = false);
    // Replaces the pixels (same rules as fromStraightRgba); the size may change.
    void upload(int width, int height, const uint8_t* rgba);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    GLuint id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void bind(int unit) const;
    // Names these pixels: every texture made and every upload gets a new one, so a picture
    // kept from earlier frames can tell that a texture is no longer what it drew.
    uint64_t revision() const { return revision_; }

private:
    GlTexture() = default;
    static std::unique_ptr<GlTexture> make(bool smooth, bool repeat, bool mipmaps);
    void send(const TexturePixels& pixels);
    GLuint id_ = 0;
    uint64_t revision_ = 0;
    int width_ = 0, height_ = 0;
    bool mipmaps_ = false;
};

}  // namespace platform

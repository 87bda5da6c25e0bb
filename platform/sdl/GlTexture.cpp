#include "platform/sdl/GlTexture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace platform {
namespace {

// colour x alpha / 255, rounded, for every alpha (rows) and colour byte (columns): one look-up
// in place of a multiply and a division for each channel of each texel.
const std::array<uint8_t, 256 * 256>& premultiplyTable() {
    static const std::array<uint8_t, 256 * 256> table = [] {
        std::array<uint8_t, 256 * 256> t{};
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned v = 0; v < 256; ++v)
                t[a * 256 + v] = static_cast<uint8_t>((v * a + 127) / 255);
        return t;
    }();
    return table;
}

}  // namespace

TexturePixels TexturePixels::premultiplied(int width, int height, const uint8_t* rgba,
                                           bool mipmaps) {
    TexturePixels out;
    out.mipmaps = mipmaps;
    auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    // Every byte is written below, so the buffers start unfilled: clearing megabytes first
    // costs as much as the premultiplying itself.
    auto premultiplied = std::make_unique_for_overwrite<uint8_t[]>(w * h * 4);
    const std::array<uint8_t, 256 * 256>& times = premultiplyTable();
    for (std::size_t y = 0; y < h; ++y) {
        const uint8_t* src = rgba + (h - 1 - y) * w * 4;
        uint8_t* dst = premultiplied.get() + y * w * 4;
        for (std::size_t x = 0; x < w * 4; x += 4) {
            // An opaque texel is its own premultiplied one (v * 255 / 255): most texels of
            // most pictures, and every one of a video's frames.
            if (src[x + 3] == 255) {
                std::memcpy(dst + x, src + x, 4);
                continue;
            }
            const uint8_t* byAlpha = times.data() + src[x + 3] * 256;
            dst[x + 0] = byAlpha[src[x + 0]];
            dst[x + 1] = byAlpha[src[x + 1]];
            dst[x + 2] = byAlpha[src[x + 2]];
            dst[x + 3] = src[x + 3];
        }
    }
    out.levels.push_back({width, height, std::move(premultiplied)});
    if (!mipmaps) return out;
    // The halved copies made here by averaging 2 x 2 texels: a software GL takes far
    // longer over glGenerateMipmap on a large picture.
    while (w > 1 || h > 1) {
        const uint8_t* level = out.levels.back().rgba.get();
        const std::size_t nw = std::max<std::size_t>(1, w / 2),
                          nh = std::max<std::size_t>(1, h / 2);
        auto next = std::make_unique_for_overwrite<uint8_t[]>(nw * nh * 4);
        // A side of one texel has no second texel to average with: it takes the first twice.
        const std::size_t stepX = w > 1 ? 4 : 0;
        for (std::size_t y = 0; y < nh; ++y) {
            const std::size_t y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            const uint8_t* top = level + y0 * w * 4;
            const uint8_t* bottom = level + y1 * w * 4;
            uint8_t* row = next.get() + y * nw * 4;
            for (std::size_t x = 0; x < nw; ++x) {
                const std::size_t left = 2 * x * 4, right = left + stepX;
                for (std::size_t c = 0; c < 4; ++c) {
                    const unsigned sum =
                        top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c];
                    row[x * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        out.levels.push_back({static_cast<int>(nw), static_cast<int>(nh), std::move(next)});
        w = nw;
        h = nh;
    }
    return out;
}

std::unique_ptr<GlTexture> GlTexture::make(bool smooth, bool repeat, bool mipmaps) {
    std::unique_ptr<GlTexture> t(new GlTexture());
    t->mipmaps_ = smooth && mipmaps;
    glGenTextures(1, &t->id_);
    glBindTexture(GL_TEXTURE_2D, t->id_);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    t->mipmaps_ ? GL_LINEAR_MIPMAP_LINEAR : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

std::unique_ptr<GlTexture> GlTexture::fromStraightRgba(int width, int height, const uint8_t* rgba,
                                                       bool smooth, bool repeat, bool mipmaps) {
    std::unique_ptr<GlTexture> t = make(smooth, repeat, mipmaps);
    t->upload(width, height, rgba);
    return t;
}

std::unique_ptr<GlTexture> GlTexture::fromPixels(const TexturePixels& pixels, bool smooth,
                                                 bool repeat) {
    std::unique_ptr<GlTexture> t = make(smooth, repeat, pixels.mipmaps);
    t->send(pixels);
    return t;
}

void GlTexture::upload(int width, int height, const uint8_t* rgba) {
    send(TexturePixels::premultiplied(width, height, rgba, mipmaps_));
}

void GlTexture::send(const TexturePixels& pixels) {
    static uint64_t revisions = 0;
    revision_ = ++revisions;
    width_ = pixels.levels.front().width;
    height_ = pixels.levels.front().height;
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t lv = 0; lv < pixels.levels.size(); ++lv) {
        const TexturePixels::Level& level = pixels.levels[lv];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(lv), GL_RGBA8, level.width, level.height, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.get());
    }
}

GlTexture::~GlTexture() {
    if (id_) glDeleteTextures(1, &id_);
}

void GlTexture::bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace platform

#include "platform/sdl/GlTexture.h"

#include <algorithm>
#include <vector>

namespace platform {

std::unique_ptr<GlTexture> GlTexture::fromStraightRgba(int width, int height, const uint8_t* rgba,
                                                       bool smooth, bool repeat, bool mipmaps) {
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
    t->upload(width, height, rgba);
    return t;
}

void GlTexture::upload(int width, int height, const uint8_t* rgba) {
    auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<uint8_t> premultiplied(w * h * 4);
    for (std::size_t y = 0; y < h; ++y) {
        const uint8_t* src = rgba + (h - 1 - y) * w * 4;
        uint8_t* dst = premultiplied.data() + y * w * 4;
        for (std::size_t x = 0; x < w * 4; x += 4) {
            unsigned a = src[x + 3];
            dst[x + 0] = static_cast<uint8_t>((src[x + 0] * a + 127) / 255);
            dst[x + 1] = static_cast<uint8_t>((src[x + 1] * a + 127) / 255);
            dst[x + 2] = static_cast<uint8_t>((src[x + 2] * a + 127) / 255);
            dst[x + 3] = static_cast<uint8_t>(a);
        }
    }
    width_ = width;
    height_ = height;
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 premultiplied.data());
    if (!mipmaps_) return;
    // The halved copies made here by averaging 2 x 2 texels: a software GL takes far
    // longer over glGenerateMipmap on a large picture.
    std::vector<uint8_t> level = std::move(premultiplied), next;
    for (int lv = 1; w > 1 || h > 1; ++lv) {
        const std::size_t nw = std::max<std::size_t>(1, w / 2),
                          nh = std::max<std::size_t>(1, h / 2);
        next.assign(nw * nh * 4, 0);
        for (std::size_t y = 0; y < nh; ++y) {
            const std::size_t y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (std::size_t x = 0; x < nw; ++x) {
                const std::size_t x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                for (std::size_t c = 0; c < 4; ++c) {
                    const unsigned sum =
                        level[(y0 * w + x0) * 4 + c] + level[(y0 * w + x1) * 4 + c] +
                        level[(y1 * w + x0) * 4 + c] + level[(y1 * w + x1) * 4 + c];
                    next[(y * nw + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, lv, GL_RGBA8, static_cast<GLsizei>(nw),
                     static_cast<GLsizei>(nh), 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
        level.swap(next);
        w = nw;
        h = nh;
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

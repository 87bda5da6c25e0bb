/*
 * Paints a night scene by formula and returns it as PNG bytes, with no image file involved. Each
 * pixel is computed on its own by shade, which lays sky, stars, planet, ring, building and ground
 * over one another, so the order of its steps decides what hides what. The colours stay floating
 * point until titlePicturePng rounds them to bytes and has stb_image_write encode them. The same
 * size gives the same scene each time.
 */
#include "backend/TitlePicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace lumenhall::backend {
namespace {

struct Rgb {
    float r, g, b;
};

// The clamp lets callers pass a blend factor outside 0..1 without overshooting either colour.
Rgb mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A repeatable pseudo-random number in 0..1 for a pixel, so the stars stay where they are.
float hash(int x, int y) {
    // Unsigned on purpose: these products overflow, which is defined as wrapping for uint32_t but
    // undefined for int.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

// The colour at (u, v), both 0..1 from the top-left.
Rgb shade(float u, float v, int px, int py) {
    // Sky: deep blue overhead to violet at the horizon.
    Rgb colour = mix(Rgb{0.02f, 0.03f, 0.12f}, Rgb{0.30f, 0.14f, 0.38f}, v * v);
    // About 0.8% of the pixels pass 0.992, and the rest of the range sets the brightness: 0.996
    // gives (0.996 - 0.992) * 125 = 0.5.
    const float star = hash(px, py);
    if (v < 0.72f && star > 0.992f)
        colour = mix(colour, Rgb{1, 0.97f, 0.88f}, (star - 0.992f) * 125);

    // A ringed planet high on the right.
    const float dx = u - 0.68f, dy = v - 0.30f;
    const float radius = std::sqrt(dx * dx + dy * dy);
    // Turns the offset by about 18 degrees and stretches one axis by 3.2, so a circle in these
    // coordinates shows as a flat, tilted ellipse: the outer edge at 0.25 reaches only about 0.078
    // across.
    const float ringX = dx * 0.95f + dy * 0.31f, ringY = (-dx * 0.31f + dy * 0.95f) * 3.2f;
    const float ring = std::sqrt(ringX * ringX + ringY * ringY);
    // The half with positive ringY passes in front of the planet; the other half shows only
    // outside the disc.
    const bool ringInFront = ringY > 0 || radius > 0.14f;
    if (radius < 0.14f) {
        // Lit from the upper left: the centre gets 0.55, and a point with dx + dy = -0.1 gets
        // 0.77.
        const float light = std::clamp(0.55f - (dx + dy) * 2.2f, 0.15f, 1.0f);
        colour = mix(Rgb{0.85f, 0.58f, 0.32f}, Rgb{0.98f, 0.84f, 0.55f},
                     std::sin(dy * 60) * 0.5f + 0.5f);
        colour = {colour.r * light, colour.g * light, colour.b * light};
    }
    if (ring > 0.20f && ring < 0.25f && ringInFront) {
        colour = mix(colour, Rgb{0.90f, 0.82f, 0.70f}, 0.75f);
    }

    // The museum on the horizon: a pediment over six columns on a stepped base.
    const float mu = (u - 0.5f) / 0.36f;  // -1..1 across the building
    if (std::fabs(mu) < 1) {
        const Rgb stone{0.10f, 0.08f, 0.16f};
        // v grows downwards, so the roof line rises from 0.70 at the building's ends to 0.61 in
        // the middle.
        const float roof = 0.70f - (1 - std::fabs(mu)) * 0.09f;
        const bool pediment = v > roof && v < 0.72f;
        const bool architrave = v >= 0.72f && v < 0.75f;
        // (mu + 1) * 3 runs from 0 to 6, and its fraction is the place within one of six bays. At
        // mu = 0.5 it is 4.5, so 0.5, inside the column's 0.3 to 0.7.
        const float column = std::fmod((mu + 1) * 3.0f, 1.0f);
        const bool columns = v >= 0.75f && v < 0.88f && column > 0.3f && column < 0.7f;
        const bool base = v >= 0.88f && v < 0.93f + 0.02f * (1 - std::fabs(mu));
        if (pediment || architrave || columns || base) colour = stone;
        // The gaps between the columns glow, as if lit from inside.
        if (v >= 0.75f && v < 0.88f && !columns) colour = mix(colour, Rgb{1, 0.82f, 0.45f}, 0.55f);
    }
    if (v >= 0.93f) colour = Rgb{0.05f, 0.04f, 0.09f};  // the ground
    return colour;
}

// The encoder's output callback; context is the std::string whose address titlePicturePng passes
// in.
void append(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

std::string titlePicturePng() {
    constexpr int w = kTitlePictureWidth, h = kTitlePictureHeight;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The half pixel samples each pixel at its centre. The whole-number x and y go along
            // for the star hash.
            const Rgb c = shade((x + 0.5f) / w, (y + 0.5f) / h, x, y);
            uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            // Clamped before narrowing, so the result fits a byte: 0.5 * 255 = 127.5 rounds to
            // 128.
            p[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            p[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            p[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            p[3] = 255;
        }
    }
    std::string png;
    // The last argument is the length of a row in bytes; rows follow one another without padding.
    if (!stbi_write_png_to_func(append, &png, w, h, 4, pixels.data(), w * 4)) {
        throw std::runtime_error("the title picture cannot be encoded as PNG");
    }
    return png;
}

}  // namespace lumenhall::backend

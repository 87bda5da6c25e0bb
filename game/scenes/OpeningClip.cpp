/*
 * Generates a night-sky clip from code. What the frames share, a background picture and a list of
 * stars, is built once in an Opening; painting a frame copies the background into the target and
 * adds light through Painter at places computed from the frame's time. The clip's paint callback
 * shares ownership of the Opening, which is const after construction, so frames can be painted in
 * any order. makeOpeningAhead can start that build on another thread and leave its future in one
 * static slot; makeOpeningClip takes it when shape and cache match, and otherwise builds its own.
 */
#include "game/scenes/OpeningClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/save/ContentCache.h"

namespace lumenhall {
namespace {

using engine::Color;

constexpr std::string_view kTitle = "LUMENHALL";
constexpr int kGlyphW = 5, kGlyphH = 7;
constexpr float kPi = 3.14159265f;

// 5 x 7 letters of the title, rows from the top, '#' lit.
const char* glyph(char c) {
    switch (c) {
        case 'L':
            return "#....#....#....#....#....#....#####";
        case 'U':
            return "#...##...##...##...##...##...#.###.";
        case 'M':
            return "#...###.###.#.##.#.##...##...##...#";
        case 'E':
            return "######....#....####.#....#....#####";
        case 'N':
            return "#...###..###..##.#.##..###..###...#";
        case 'H':
            return "#...##...##...#######...##...##...#";
        case 'A':
            return ".###.#...##...#######...##...##...#";
        default:
            return "...................................";
    }
}

float smoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A fixed sequence, so the opening is the same picture on every run and machine.
class Xorshift {
public:
    // The seed must not be 0: shifts and xors keep a zero state at zero, so next() would return 0
    // for good.
    explicit Xorshift(uint32_t seed) : state_(seed) {}
    float next() {  // 0..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The low 24 bits fit a float exactly, so the largest result stays just under 1.
        return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x1000000);
    }

private:
    uint32_t state_;
};

// Light added onto an RGBA8 picture (opaque), clamped at white.
class Painter {
public:
    // Holds a reference to the pixels, so the vector must outlive the painter and have width *
    // height * 4 bytes; add() checks against these sizes, not the vector's own.
    Painter(std::vector<uint8_t>& pixels, int width, int height)
        : px_(pixels), w_(width), h_(height) {}

    void add(int x, int y, Color c, float amount) {
        // Spots and rays may run past the picture; this check is what clips them.
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || amount <= 0) return;
        uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
        const float rgb[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) {
            float v = p[i] + rgb[i] * amount * 255.0f;
            // The 0.5 rounds to the nearest level, so light under half a level leaves the byte as
            // it was. An amount of 0.012 on a 0.35 channel is 1.07 levels and turns 10 into 11.
            p[i] = static_cast<uint8_t>(std::min(255.0f, v + 0.5f));
        }
    }
    // A round spot fading from its centre to nothing at `radius` pixels.
    void spot(float cx, float cy, float radius, Color c, float amount) {
        int x0 = static_cast<int>(std::floor(cx - radius)), x1 = static_cast<int>(cx + radius);
        int y0 = static_cast<int>(std::floor(cy - radius)), y1 = static_cast<int>(cy + radius);
        float r2 = radius * radius;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
                // Halfway out k is 0.75, and squaring it below leaves 0.5625 of the amount.
                // Corners of the square beyond the radius get a negative k and are skipped.
                float k = 1 - (dx * dx + dy * dy) / r2;
                if (k > 0) add(x, y, c, amount * k * k);
            }
        }
    }
    void box(int x, int y, int width, int height, Color c, float amount) {
        for (int j = y; j < y + height; ++j) {
            for (int i = x; i < x + width; ++i) add(i, j, c, amount);
        }
    }

private:
    std::vector<uint8_t>& px_;
    int w_, h_;
};

struct Star {
    float x, y;        // 0..1 of the picture, y from the top
    float depth;       // 0 far .. 1 near: near stars drift faster
    float brightness;  // 0..1
    float twinkleHz;
    // In turns, 0..1, so the stars do not pulse together.
    float phase;
    Color tint;
    bool bright;
};

class Opening {
public:
    // The cache is used during construction only and no pointer to it is kept. With a null cache
    // the sky is painted and not stored.
    Opening(const OpeningClipShape& shape, const engine::ContentCache* cache) : shape_(shape) {
        const std::string entry =
            "opening-sky-" + std::to_string(shape.width) + "x" + std::to_string(shape.height);
        const std::size_t size = static_cast<std::size_t>(shape.width) * shape.height * 4;
        // A kept sky is used as it is, so a change to paintSky shows only where no entry is found.
        if (std::optional<std::vector<uint8_t>> kept =
                cache ? cache->load(entry, size) : std::nullopt) {
            sky_ = std::move(*kept);
        } else {
            paintSky();
            if (cache) cache->store(entry, sky_);
        }
        makeStars();
    }

    void paint(int64_t frame, engine::Texture& target) const {
        // The copy below writes the whole sky, 2,073,600 bytes for 540 x 960, so a target of
        // another size is left untouched rather than overrun.
        if (target.width() != shape_.width || target.height() != shape_.height) return;
        std::vector<uint8_t>& px = target.mutablePixels();
        // Painter only adds light, so this copy has to come first: it replaces what the texture
        // held, and without it the stars of earlier frames would pile up.
        std::copy(sky_.begin(), sky_.end(), px.begin());
        Painter painter(px, shape_.width, shape_.height);
        // Seconds from the start: frame 45 at 30 frames a second is 1.5.
        float t = static_cast<float>(frame / shape_.frameRate);
        paintStars(painter, t);
        paintMeteor(painter, t);
    }

private:
    float w() const { return static_cast<float>(shape_.width); }
    float h() const { return static_cast<float>(shape_.height); }

    // Deep blue at the top, violet towards a faint glow at the bottom, and a milky band.
    void paintSky() {
        // The 255 makes alpha opaque; the loops below write just the three colour bytes.
        sky_.assign(static_cast<std::size_t>(shape_.width) * shape_.height * 4, 255);
        const Color top{0.01f, 0.015f, 0.05f}, middle{0.03f, 0.04f, 0.12f},
            bottom{0.11f, 0.06f, 0.20f};
        for (int y = 0; y < shape_.height; ++y) {
            // Dividing by height - 1 brings v to 1 on the last row, so the height must be above 1.
            float v = static_cast<float>(y) / static_cast<float>(shape_.height - 1);
            Color c =
                v < 0.6f ? lerp(top, middle, v / 0.6f) : lerp(middle, bottom, (v - 0.6f) / 0.4f);
            // Starts at 80% of the height. On the last row red is 0.11 + 0.06 = 0.17, stored as
            // 43.
            float glow = smoothstep(0.8f, 1.0f, v) * 0.06f;
            for (int x = 0; x < shape_.width; ++x) {
                uint8_t* p = &sky_[(static_cast<std::size_t>(y) * shape_.width + x) * 4];
                p[0] = toByte(c.r + glow);
                p[1] = toByte(c.g + glow * 0.6f);
                p[2] = toByte(c.b + glow * 0.9f);
            }
        }
        Painter painter(sky_, shape_.width, shape_.height);
        Xorshift random(0x6d696c6b);
        for (int i = 0; i < 260; ++i) {
            float along = random.next();
            // Three draws less 1.5 gather round 0, so the band is dense in its middle and thins
            // out towards 0.18 on either side.
            float across = (random.next() + random.next() + random.next() - 1.5f) * 0.12f;
            float x = (along + across * 0.5f) * w();
            // The middle of the band falls from 5% of the height at the left edge to 80% at the
            // right.
            float y = (0.05f + along * 0.75f - across) * h();
            painter.spot(x, y, 18 + random.next() * 40, Color{0.35f, 0.4f, 0.75f},
                         0.012f + random.next() * 0.018f);
        }
    }

    void makeStars() {
        Xorshift random(0x73746172);
        // The stars share one sequence, so adding, removing or moving a draw in this loop changes
        // the stars after it too.
        for (int i = 0; i < 420; ++i) {
            Star s{};
            s.x = random.next();
            s.y = random.next();
            s.depth = random.next();
            // The product of two draws favours small values: the range is 0.25 to 1, but the mean
            // is near 0.44.
            s.brightness = 0.25f + 0.75f * random.next() * random.next();
            s.twinkleHz = 0.4f + random.next() * 1.4f;
            s.phase = random.next();
            float warmth = random.next();
            s.tint = warmth < 0.3f   ? Color{1.0f, 0.88f, 0.72f}
                     : warmth < 0.8f ? Color{0.9f, 0.94f, 1.0f}
                                     : Color{0.7f, 0.8f, 1.0f};
            s.bright = random.next() < 0.07f;
            // Squeezes 0.25..1 into 0.85..1, so a star drawn with rays is not a dim one.
            if (s.bright) s.brightness = 0.8f + 0.2f * s.brightness;
            stars_.push_back(s);
        }
    }

    void paintStars(Painter& painter, float t) const {
        float fadeIn = smoothstep(0.0f, 0.8f, t);
        const float cx = 0.5f, cy = 0.42f;
        for (const Star& s : stars_) {
            // Pushes stars away from (cx, cy), the near ones faster: at 4 seconds depth 1 gives
            // 1.28 and depth 0 gives 1.08. A star at s.x = 0.75 and depth 1 has then moved to 0.82
            // of the width.
            float spread = 1 + 0.05f * t * (0.4f + s.depth);
            float x = (cx + (s.x - cx) * spread) * w();
            float y = (cy + (s.y - cy) * spread) * h();
            // Swings between 0.5 and 1, so a star dims but does not go out.
            float twinkle = 0.75f + 0.25f * std::sin(2 * kPi * (s.twinkleHz * t + s.phase));
            float amount = s.brightness * twinkle * fadeIn;
            if (s.bright) {
                painter.spot(x, y, 3.2f, s.tint, amount);
                for (int d = 2; d <= 6; ++d) {  // four short rays
                    // The rays weaken outwards, from a quarter of the amount at d = 2 to a
                    // twentieth at d = 6.
                    float k = amount * 0.35f * (1 - d / 7.0f);
                    int ix = static_cast<int>(x), iy = static_cast<int>(y);
                    painter.add(ix + d, iy, s.tint, k);
                    painter.add(ix - d, iy, s.tint, k);
                    painter.add(ix, iy + d, s.tint, k);
                    painter.add(ix, iy - d, s.tint, k);
                }
            } else {
                painter.spot(x, y, 1.6f, s.tint, amount);
            }
        }
    }

    // One meteor from the upper right towards the left, between 1.0 and 2.2 seconds.
    void paintMeteor(Painter& painter, float t) const {
        const float start = 1.0f, end = 2.2f;
        if (t < start || t > end) return;
        float u = (t - start) / (end - start);
        // Zero at both ends of the flight and full in the middle, at 1.6 seconds, so the meteor
        // does not pop in or out.
        float fade = std::sin(kPi * u);
        float fromX = 0.88f * w(), fromY = 0.10f * h(), toX = 0.28f * w(), toY = 0.36f * h();
        float hx = fromX + (toX - fromX) * u, hy = fromY + (toY - fromY) * u;
        // Points from the end of the path back to its start; scaled to length 1, it lays the tail
        // behind the head.
        float dx = fromX - toX, dy = fromY - toY;
        float len = std::sqrt(dx * dx + dy * dy);
        dx /= len;
        dy /= len;
        const float tail = 0.22f * w();
        const Color light{0.85f, 0.92f, 1.0f};
        // At a width of 540 the tail is 118.8 pixels long, so its spots lie 1.32 apart, closer
        // than their diameters, and read as one streak that thins and fades.
        for (int i = 0; i < 90; ++i) {
            float k = static_cast<float>(i) / 90.0f;
            painter.spot(hx + dx * tail * k, hy + dy * tail * k, 2.2f - 1.4f * k, light,
                         fade * 0.55f * (1 - k) * (1 - k));
        }
        painter.spot(hx, hy, 4.0f, light, fade);
    }

    // The name lights up from 2.0 s, then a line of light opens under it from 3.0 s.
    void paintTitle(Painter& painter, float t) const {
        float fade = smoothstep(2.0f, 3.4f, t);
        if (fade <= 0) return;
        const int columns = static_cast<int>(kTitle.size()) * (kGlyphW + 1) - 1;
        const int cell = std::max(1, static_cast<int>(w() * 0.86f) / columns);
        const int left = (shape_.width - columns * cell) / 2;
        const int top = static_cast<int>(h() * 0.40f) - kGlyphH * cell / 2;
        const Color glow{0.35f, 0.55f, 1.0f}, core{1.0f, 0.95f, 0.85f};
        for (std::size_t letter = 0; letter < kTitle.size(); ++letter) {
            const char* rows = glyph(kTitle[letter]);
            for (int gy = 0; gy < kGlyphH; ++gy) {
                for (int gx = 0; gx < kGlyphW; ++gx) {
                    if (rows[gy * kGlyphW + gx] != '#') continue;
                    int x = left + (static_cast<int>(letter) * (kGlyphW + 1) + gx) * cell;
                    int y = top + gy * cell;
                    painter.spot(x + cell * 0.5f, y + cell * 0.5f, cell * 1.6f, glow, fade * 0.22f);
                    painter.box(x, y, cell - 1, cell - 1, core, fade);
                }
            }
        }
        float open = smoothstep(3.0f, 4.2f, t);
        if (open <= 0) return;
        const float lineY = static_cast<float>(top + kGlyphH * cell + 3 * cell);
        const float half = 0.34f * w() * open;
        const Color line{0.6f, 0.75f, 1.0f};
        for (int x = static_cast<int>(w() / 2 - half); x <= static_cast<int>(w() / 2 + half); ++x) {
            float k = 1 - std::abs(x - w() / 2) / std::max(half, 1.0f);
            painter.add(x, static_cast<int>(lineY), line, k * open);
            painter.add(x, static_cast<int>(lineY) + 1, line, k * open);
            painter.add(x, static_cast<int>(lineY) - 1, line, 0.3f * k * open);
            painter.add(x, static_cast<int>(lineY) + 2, line, 0.3f * k * open);
        }
    }

    static Color lerp(Color a, Color b, float k) {
        return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k};
    }
    static uint8_t toByte(float v) {
        // Clamps before the cast, because converting a float outside the byte's range is
        // undefined.
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }

    OpeningClipShape shape_;
    std::vector<uint8_t> sky_;  // the background, painted once
    std::vector<Star> stars_;
};

// The opening made ahead (makeOpeningAhead), until a clip takes it.
struct OpeningAhead {
    // Owned here so that the address compared in makeOpeningClip cannot come to belong to a newer
    // cache.
    std::shared_ptr<const engine::ContentCache> cache;
    std::shared_future<std::shared_ptr<const Opening>> made;
};
// No lock guards this slot, so both functions that use it must run on the same thread.
OpeningAhead& openingAhead() {
    static OpeningAhead ahead;
    return ahead;
}

}  // namespace

void makeOpeningAhead(std::shared_ptr<const engine::ContentCache> cache) {
    OpeningAhead& ahead = openingAhead();
    ahead.cache = cache;
    // Replacing an unfinished build waits for it, since the last future of a std::async task
    // blocks when it is released. The task captures the shared pointer, which keeps the cache
    // alive while the worker loads or stores the sky.
    ahead.made = std::async(std::launch::async, [cache] {
                     return std::make_shared<const Opening>(OpeningClipShape{}, cache.get());
                 }).share();
}

std::shared_ptr<engine::VideoClip> makeOpeningClip(const OpeningClipShape& shape,
                                                   const engine::ContentCache* cache) {
    auto clip = std::make_shared<engine::VideoClip>();
    clip->name = "opening";
    clip->width = shape.width;
    clip->height = shape.height;
    clip->frameRate = shape.frameRate;
    clip->frameCount = shape.frameCount;
    std::shared_ptr<const Opening> opening;
    OpeningAhead& ahead = openingAhead();
    // The whole shape must match, frame rate and count included: 540 x 960 at 60 frames a second
    // is built afresh.
    if (ahead.made.valid() && ahead.cache.get() == cache && shape == OpeningClipShape{}) {
        // Blocks until the worker is done, if it still runs.
        opening = ahead.made.get();
        // Empties the slot, so one clip takes the build and the slot no longer keeps the sky in
        // memory.
        ahead = {};
    }
    if (!opening) opening = std::make_shared<const Opening>(shape, cache);
    // The captured pointer keeps the Opening alive as long as a copy of the callback exists.
    clip->paint = [opening](int64_t frame, engine::Texture& target) {
        opening->paint(frame, target);
    };
    return clip;
}

}  // namespace lumenhall

/*
 * Turns pixel measurements taken at one reference size into numbers per unit of font size, which
 * the engine scales to whatever size a label uses. The constructor installs two callbacks that
 * capture this object, so the metrics work only while it lives at the same address. An advance
 * goes from callback to cache and reaches the rasteriser only on a miss.
 */
#include "platform/sdl/TextMetrics.h"

#include "engine/ui/SpriteRegistry.h"
#include "platform/sdl/TextRasterizer.h"

namespace platform {
namespace {
// Large enough that whole-pixel rounding of advances stays below 1% of a glyph.
constexpr float kMeasureSize = 100;
}  // namespace

TextMetrics::TextMetrics(TextRasterizer& text, const engine::SpriteRegistry* sprites)
    : text_(text), sprites_(sprites) {
    metrics_.advance = [this](char32_t cp, float fontSize, bool bold) {
        return advancePerUnit(cp, bold) * fontSize;
    };
    metrics_.spriteAspect = [this](int sprite) {
        if (!sprites_) return 1.0f;
        auto s = sprites_->get(sprite);
        return s ? s->aspect() : 1.0f;
    };
    refresh();
}

// The caches go first, because their widths came from the previous face; the new generation number
// marks the metrics as changed.
void TextMetrics::refresh() {
    regular_.clear();
    bold_.clear();
    LineMetrics line = text_.lineMetrics(kMeasureSize);
    metrics_.ascent = line.ascent / kMeasureSize;
    metrics_.descent = line.descent / kMeasureSize;
    metrics_.lineHeight = line.lineHeight / kMeasureSize;
    metrics_.boldOverhang = text_.boldOverhang(kMeasureSize) / kMeasureSize;
    // Icons a little taller than capitals, sitting on the baseline.
    metrics_.spriteHeight = 1.0f;
    ++metrics_.generation;
}

float TextMetrics::advancePerUnit(char32_t cp, bool bold) {
    auto& cache = bold ? bold_ : regular_;
    if (auto found = cache.find(cp); found != cache.end()) return found->second;
    // An advance of 56 px at size 100 is cached as 0.56, so a label at size 30 gets 16.8.
    float a = text_.advance(cp, kMeasureSize, bold) / kMeasureSize;
    cache.emplace(cp, a);
    return a;
}

}  // namespace platform

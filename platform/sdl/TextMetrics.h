#pragma once
// The engine's FontMetrics answered from the real faces, so labels lay out with
// the widths the rasteriser will draw.
// Does: advances per code point (bold too) and line metrics per unit of font
// size, measured once at a reference size and cached; inline icon aspect from
// the sprite registry.
// Does not: draw (GlRenderer does), or parse markup (the engine does).

#include <functional>
#include <unordered_map>

#include "engine/ui/FontMetrics.h"

namespace engine {
class SpriteRegistry;
}

namespace platform {

class TextRasterizer;

class TextMetrics {
public:
    TextMetrics(TextRasterizer& text, const engine::SpriteRegistry* sprites);
    const engine::FontMetrics& metrics() const { return metrics_; }
    // Call after the rasteriser's language changed: labels measure again.
    void refresh();

private:
    float advancePerUnit(char32_t cp, bool bold);

    TextRasterizer& text_;
    const engine::SpriteRegistry* sprites_;
    engine::FontMetrics metrics_;
    std::unordered_map<char32_t, float> regular_, bold_;
};

}  // namespace platform

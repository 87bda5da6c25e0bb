#pragma once
// How big text is, supplied by whoever has the fonts (the backend measures with
// its real faces; tests use fixed widths). Sizes are in the units of the font
// size passed in (canvas units for labels).

#include <functional>

namespace engine {

struct FontMetrics {
    // Horizontal advance of one code point at a font size.
    std::function<float(char32_t codePoint, float fontSize, bool bold)> advance;
    // Per unit of font size: above the baseline, below it, baseline to baseline.
    float ascent = 0.9f;
    float descent = 0.25f;
    float lineHeight = 1.2f;
    // Per unit of font size: how much wider a bold run is drawn than its advances add up to
    // (a thickened outline spreads past the last glyph's advance once per run).
    float boldOverhang = 0;
    // Inline icons: height per unit of font size, and width / height of sprite n.
    float spriteHeight = 1.0f;
    std::function<float(int sprite)> spriteAspect;  // none: square
    // Changes whenever the functions above would answer differently (a new
    // language face), so labels re-measure.
    unsigned generation = 0;
};

}  // namespace engine

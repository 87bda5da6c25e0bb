/*
 * Turns a label's text into laid-out runs and keeps the last result. Setters raise version_ only
 * on a real change; layout compares that version, the rectangle's size, the public settings and
 * the metrics with the stored key, and rebuilds on a difference. Runs are parsed in white, and
 * runColor mixes in the label's colour at draw time, so recolouring needs no new layout.
 */
#include "engine/ui/Label.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void Label::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    ++version_;
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    ++version_;
}

std::vector<RichText::Span> Label::spans() const {
    return spansAt(fontSize_);
}

std::vector<RichText::Span> Label::spansAt(float size) const {
    auto spans = RichText::parse(text_, Color::white(), size, richText);
    if (bold) {
        for (auto& s : spans) s.bold = true;
    }
    return spans;
}

const TextLayout& Label::layout(const FontMetrics& metrics) const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // A new setting that affects the layout must join this key, or changing it would keep
    // returning the old result. The returned reference is to cache_, which the next rebuild
    // overwrites.
    CacheKey key{version_,          r.width, r.height,    alignH,           alignV,      wrap,
                 richText,          bold,    lineSpacing, characterSpacing, minFontSize, &metrics,
                 metrics.generation};
    if (key == cacheKey_) return cache_;
    TextLayout::Settings settings;
    settings.width = r.width;
    settings.height = r.height;
    settings.wrap = wrap;
    settings.alignH = alignH;
    settings.alignV = alignV;
    settings.lineSpacing = lineSpacing;
    settings.characterSpacing = characterSpacing;
    cache_ = TextLayout::build(spans(), settings, metrics);
    // Too big for the box: smaller steps until it fits or the smallest size is reached.
    const auto overflows = [&](const TextLayout& l) {
        return (r.width > 0 && l.width > r.width + 0.01f) ||
               (r.height > 0 && l.height > r.height + 0.01f);
    };
    float size = fontSize_;
    while (minFontSize > 0 && size > minFontSize && overflows(cache_)) {
        // Size 36 with a minimum of 32 tries 33.12, then exactly 32, where the loop ends even if
        // the text still overflows.
        size = std::max(minFontSize, size * 0.92f);
        cache_ = TextLayout::build(spansAt(size), settings, metrics);
    }
    cacheKey_ = key;
    return cache_;
}

Color Label::runColor(const TextLayout::Run& run, float groupAlpha) const {
    // Alphas multiply: a tag at 1, a label at 0.5 and a group at 0.5 draw at 0.25.
    Color c = run.hasColor ? run.color.withAlpha(run.color.a * color.a) : color;
    return c.withAlpha(c.a * groupAlpha);
}

}  // namespace engine

#include "engine/ui/Label.h"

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
    auto spans = RichText::parse(text_, Color::white(), fontSize_, richText);
    if (bold) {
        for (auto& s : spans) s.bold = true;
    }
    return spans;
}

const TextLayout& Label::layout(const FontMetrics& metrics) const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    CacheKey key{version_, r.width, r.height,    alignH,           alignV,   wrap,
                 richText, bold,    lineSpacing, characterSpacing, &metrics, metrics.generation};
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
    cacheKey_ = key;
    return cache_;
}

Color Label::runColor(const TextLayout::Run& run, float groupAlpha) const {
    Color c = run.hasColor ? run.color.withAlpha(run.color.a * color.a) : color;
    return c.withAlpha(c.a * groupAlpha);
}

}  // namespace engine

#pragma once
// A rich-text label (markup: see RichText.h) laid out in its rectangle.
// fontSize and spacings are in canvas units. The backend lays the text out
// with its real font metrics through layout() and draws the runs.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/FontMetrics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Label : public Graphic {
public:
    Label() { raycastTarget = false; }
    explicit Label(std::string text, float size = 36) : text_(std::move(text)), fontSize_(size) {
        raycastTarget = false;
    }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);

    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = true;
    bool richText = true;
    bool bold = false;
    float lineSpacing = 0;       // 1/100 of the font size
    float characterSpacing = 0;  // 1/100 of the font size
    // Text that does not fit the rectangle at fontSize is laid out smaller, down to this
    // size (0: never smaller), rather than crossing the border.
    float minFontSize = 0;

    // Bumped by every change of text or size.
    uint64_t version() const { return version_; }
    // Spans, untagged text in white (see runColor).
    std::vector<RichText::Span> spans() const;
    // Lays the text out in the current rectangle; cached until text, size,
    // settings, rectangle or metrics change. Runs carry tag colours only; see runColor.
    const TextLayout& layout(const FontMetrics& metrics) const;
    // The colour to draw a run in: its tag colour (alpha x the label's alpha) or
    // the label's colour, times the UI groups' alpha.
    Color runColor(const TextLayout::Run& run, float groupAlpha = 1) const;

private:
    std::vector<RichText::Span> spansAt(float size) const;

    std::string text_;
    float fontSize_ = 36;
    uint64_t version_ = 1;

    struct CacheKey {
        uint64_t version = 0;
        float width = -1, height = -1;
        TextAlignH alignH{};
        TextAlignV alignV{};
        bool wrap = false, richText = false, bold = false;
        float lineSpacing = 0, characterSpacing = 0, minFontSize = 0;
        const FontMetrics* metrics = nullptr;
        unsigned generation = 0;
        bool operator==(const CacheKey&) const = default;
    };
    mutable CacheKey cacheKey_;
    mutable TextLayout cache_;
};

}  // namespace engine

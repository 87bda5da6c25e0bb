/*
 * Places styled spans as lines of positioned runs. The spans are flattened into one item per
 * character, icon or line break, and the items are then cut into index ranges, first by width and
 * then with a correction for very short last lines. Only when the ranges are final are lines
 * emitted from top to bottom, each starting where the previous one left off, and alignment shifts
 * them last because it needs the size of the whole layout. Sizes come from the metrics as
 * multiples of the font size, and y grows downwards.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <string_view>

namespace engine {
namespace {

// Covers Hangul as well; breaksAnywhere takes it out again. For example, 0x3100 to 0x318F includes
// the Hangul letters from 0x3130 on.
bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FDF) ||
           (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x318F) ||
           (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Korean is written with spaces between words and breaks there, as Latin does.
bool isHangul(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF);
}

// Japanese and Chinese break between any two characters.
bool breaksAnywhere(char32_t c) {
    return isCjk(c) && !isHangul(c);
}

// U+3000 is the full-width space. A no-break space is not listed, so it is treated like a letter
// and gives no chance to break.
bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Closing punctuation and small kana: a line should not start with them.
bool noLineStart(char32_t c) {
    static constexpr std::u32string_view kSet =
        U"、。，．・：；？！ゝゞー々〻‐゠〜～）」』】〕〉》｝］〙〗”’"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
        U",.!?;:)]}%";
    return kSet.find(c) != std::u32string_view::npos;
}

// Opening brackets: a line should not end with them.
bool noLineEnd(char32_t c) {
    static constexpr std::u32string_view kSet = U"（「『【〔〈《｛［〘〖“‘([{";
    return kSet.find(c) != std::u32string_view::npos;
}

// The span index leads back to the style, so items need only a position in the text and a width.
struct Item {
    RichText::Kind kind;
    char32_t cp = 0;
    int span = 0;
    float advance = 0;
};

// Holds references to its inputs, which must outlive it, and is used for one run because the
// layout is moved out.
class Builder {
public:
    Builder(const std::vector<RichText::Span>& spans, const TextLayout::Settings& settings,
            const FontMetrics& metrics)
        : spans_(spans), settings_(settings), metrics_(metrics) {}

    TextLayout run() {
        flatten();
        breakLines();
        avoidShortLastLines();
        for (const Range& r : ranges_) emitLine(r.begin, r.end, r.span);
        align();
        return std::move(layout_);
    }

private:
    // One line: items [begin, end), ended by a wrap or by a line break / the end.
    struct Range {
        // The span supplies a font size when the range is empty. The flag tells a wrapped line
        // from one that ends a paragraph.
        std::size_t begin, end;
        int span;
        bool wrapped;
    };

    void breakLines() {
        std::size_t n = items_.size();
        std::size_t start = 0;
        // Without a positive width there is nothing to wrap against, and only line breaks end
        // lines.
        bool wrap = settings_.wrap && settings_.width > 0;
        while (true) {
            float x = 0;
            // Zero can serve as the mark because a break is recorded only for j > start, so it is
            // at least 1.
            std::size_t lastBreak = 0;  // 0: none on this line
            std::size_t j = start;
            bool wrapped = false;
            for (; j < n && items_[j].kind != RichText::Kind::LineBreak; ++j) {
                if (j > start && canBreakBefore(j)) lastBreak = j;
                float next = x + items_[j].advance;
                // Requiring j > start leaves at least one item on a line, however narrow the box,
                // so the loop always advances. Spaces may run past the edge, and the small
                // tolerance absorbs rounding in the summed widths.
                if (wrap && j > start && !spaceAt(j) && next > settings_.width + 1e-4f) {
                    // With items 10 wide and a width of 35, "ab cd" reaches 40 at the c, where the
                    // last allowed break also lies, so the lines are "ab " and "cd". A word with
                    // no break in it is cut at the item that overflows.
                    std::size_t at = lastBreak > start ? lastBreak : j;
                    // If the cut falls right before a character that should not start a line, the
                    // one before it moves down too, provided the line keeps something.
                    if (at == j && isChar(j) && noLineStart(items_[j].cp) && j - 1 > start)
                        at = j - 1;
                    ranges_.push_back({start, at, items_[start].span, true});
                    start = at;
                    while (start < n && spaceAt(start)) ++start;
                    wrapped = true;
                    break;
                }
                x = next;
            }
            if (wrapped) {
                if (start >= n) break;
                continue;
            }
            // A line ended by a break takes that break's span, otherwise that of its first item,
            // and failing both the last span. So "a" followed by a break gives a second, empty
            // line of the right height, and empty input still gives one line.
            int lineSpan = j < n ? items_[j].span : (start < n ? items_[start].span : lastSpan());
            ranges_.push_back({start, j, lineSpan, false});
            if (j >= n) break;
            start = j + 1;  // past the line break
        }
    }

    // A paragraph of Japanese or Chinese should not end in a line of one or two characters:
    // the line above gives up characters to it while its break stays allowed and the last
    // line still fits.
    void avoidShortLastLines() {
        constexpr std::size_t kShortest = 3;
        for (std::size_t i = 1; i < ranges_.size(); ++i) {
            Range& last = ranges_[i];
            Range& above = ranges_[i - 1];
            // Applies only where a paragraph's last line directly follows a wrapped one, with no
            // skipped spaces between them.
            if (last.wrapped || !above.wrapped || above.end != last.begin) continue;
            const std::size_t chars = last.end - last.begin;
            if (chars == 0 || chars >= kShortest) continue;
            if (!isChar(last.begin) || !breaksAnywhere(items_[last.begin].cp)) continue;
            // Tries the largest gift first: a last line of one character asks for two, then
            // settles for one. The unsigned counter stops at 0 and so never wraps round.
            for (std::size_t give = kShortest - chars; give >= 1; --give) {
                if (above.begin + 1 + give >= last.begin) continue;  // the line above keeps two
                const std::size_t at = last.begin - give;
                if (!canBreakBefore(at)) continue;
                if (!isChar(at) || !breaksAnywhere(items_[at].cp)) continue;
                float width = 0;
                for (std::size_t k = at; k < last.end; ++k) width += items_[k].advance;
                if (width > settings_.width + 1e-4f) continue;
                // Both ends move together, so no item is lost or shown twice.
                above.end = at;
                last.begin = at;
                break;
            }
        }
    }

    int lastSpan() const { return spans_.empty() ? -1 : static_cast<int>(spans_.size()) - 1; }
    bool isChar(std::size_t i) const { return items_[i].kind == RichText::Kind::Text; }
    bool spaceAt(std::size_t i) const { return isChar(i) && isSpace(items_[i].cp); }

    // Character spacing is in hundredths of the font size: 5 at size 36 adds 1.8.
    float spacing(float size) const { return settings_.characterSpacing * size / 100.0f; }

    float spriteWidth(const RichText::Span& s) const {
        // An icon given by name has index -1 here, so it is laid out as a square.
        float aspect = metrics_.spriteAspect && s.sprite >= 0 ? metrics_.spriteAspect(s.sprite) : 1;
        return metrics_.spriteHeight * s.size * aspect;
    }

    void flatten() {
        for (std::size_t si = 0; si < spans_.size(); ++si) {
            const RichText::Span& s = spans_[si];
            int span = static_cast<int>(si);
            switch (s.kind) {
                case RichText::Kind::Text:
                    for (char32_t c : s.text) {
                        float adv =
                            metrics_.advance ? metrics_.advance(c, s.size, s.bold) : s.size * 0.5f;
                        items_.push_back({s.kind, c, span, adv + spacing(s.size)});
                    }
                    // The overhang is added once, after the span's last character, not after each
                    // one. The test for empty text keeps it from landing on an item of an earlier
                    // span.
                    if (s.bold && !s.text.empty())
                        items_.back().advance += metrics_.boldOverhang * s.size;
                    break;
                case RichText::Kind::Sprite:
                    items_.push_back({s.kind, 0, span, spriteWidth(s) + spacing(s.size)});
                    break;
                case RichText::Kind::LineBreak:
                    items_.push_back({s.kind, 0, span, 0});
                    break;
            }
        }
    }

    // Needs i of at least 1, as it reads the item before; callers pass only positions past the
    // start of a line.
    bool canBreakBefore(std::size_t i) const {
        const Item& prev = items_[i - 1];
        const Item& cur = items_[i];
        if (spaceAt(i)) return false;  // spaces hang at the end of a line
        // Comes before the punctuation rules, so after a space even closing punctuation may start
        // a line.
        if (spaceAt(i - 1)) return true;
        // Icons count like Chinese or Japanese characters, so a line may break on either side of
        // one, subject to the punctuation rules below.
        bool prevCjk =
            prev.kind == RichText::Kind::Sprite || (isChar(i - 1) && breaksAnywhere(prev.cp));
        bool curCjk = cur.kind == RichText::Kind::Sprite || (isChar(i) && breaksAnywhere(cur.cp));
        if (!prevCjk && !curCjk) return false;  // inside a Latin word
        if (isChar(i) && noLineStart(cur.cp)) return false;
        if (isChar(i - 1) && noLineEnd(prev.cp)) return false;
        return true;
    }

    void emitLine(std::size_t begin, std::size_t end, int fallbackSpan) {
        TextLayout::Line line;
        float baseSize =
            fallbackSpan >= 0 ? spans_[static_cast<std::size_t>(fallbackSpan)].size : 0;
        float maxSize = 0;
        for (std::size_t i = begin; i < end; ++i)
            maxSize = std::max(maxSize, spans_[static_cast<std::size_t>(items_[i].span)].size);
        // An empty range has no items to measure, so the fallback span's size sets its height.
        if (maxSize <= 0) maxSize = baseSize;
        line.height = maxSize * metrics_.lineHeight;
        line.top = nextTop_;
        // Spare line height is split evenly above and below. With line height 1.2, ascent 0.9,
        // descent 0.2 and size 40, the half is 2 and the baseline lies 2 + 36 = 38 below the top.
        float halfLeading =
            (metrics_.lineHeight - metrics_.ascent - metrics_.descent) * maxSize * 0.5f;
        line.baseline = line.top + halfLeading + metrics_.ascent * maxSize;
        // Trailing spaces do not count for the width (or alignment).
        std::size_t visibleEnd = end;
        while (visibleEnd > begin && spaceAt(visibleEnd - 1)) --visibleEnd;
        float x = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const Item& it = items_[i];
            const RichText::Span& s = spans_[static_cast<std::size_t>(it.span)];
            // An icon gets a run to itself, and text starts a new run when its span changes, so a
            // run has one style.
            bool startsRun = line.runs.empty() || it.kind == RichText::Kind::Sprite ||
                             line.runs.back().kind == RichText::Kind::Sprite ||
                             lastRunSpan_ != it.span;
            if (startsRun) {
                TextLayout::Run run;
                run.kind = it.kind;
                run.sprite = s.sprite;
                run.spriteName = s.spriteName;
                run.color = s.color;
                run.hasColor = s.hasColor;
                run.size = s.size;
                run.bold = s.bold;
                run.italic = s.italic;
                run.x = x;
                run.baseline = line.baseline;
                if (it.kind == RichText::Kind::Sprite) {
                    run.height = metrics_.spriteHeight * s.size;
                    // The middle of the text's own height: with ascent 0.9, descent 0.2 and size
                    // 40 it lies 14 above the baseline.
                    float centre =
                        line.baseline + (metrics_.descent - metrics_.ascent) * s.size * 0.5f;
                    run.top = centre - run.height * 0.5f;
                } else {
                    run.top = line.baseline - metrics_.ascent * s.size;
                    run.height = (metrics_.ascent + metrics_.descent) * s.size;
                }
                line.runs.push_back(std::move(run));
                lastRunSpan_ = it.span;
            }
            TextLayout::Run& run = line.runs.back();
            if (it.kind == RichText::Kind::Text) {
                // Glyph positions are relative to the run, so align can move a whole run by
                // changing its x alone.
                run.glyphX.push_back(x - run.x);
                run.text.push_back(it.cp);
            }
            x += it.advance;
            run.width = x - run.x;
            // Taken right after the last visible item. A line of spaces alone never gets here and
            // keeps its initial width.
            if (i + 1 == visibleEnd) line.width = x;
        }
        for (auto& run : line.runs) {
            if (run.kind == RichText::Kind::Text) run.utf8 = RichText::encodeUtf8(run.text);
        }
        lastRunSpan_ = -1;
        // Line spacing is in hundredths of the largest size and affects only where the next line
        // starts, so the layout height below ends at the last line's bottom.
        nextTop_ = line.top + line.height + settings_.lineSpacing * maxSize / 100.0f;
        layout_.width = std::max(layout_.width, line.width);
        layout_.height = line.top + line.height;
        layout_.lines.push_back(std::move(line));
    }

    // Without a set width, lines align within the widest one: beside a line of 100, a centred line
    // of 60 moves by 20. Text taller than the box gets a negative shift, so with a height of 50
    // and 80 of text, Middle moves it by -15.
    void align() {
        float boxW = settings_.width > 0 ? settings_.width : layout_.width;
        float dy = 0;
        if (settings_.alignV == TextAlignV::Middle) dy = (settings_.height - layout_.height) * 0.5f;
        if (settings_.alignV == TextAlignV::Bottom) dy = settings_.height - layout_.height;
        for (auto& line : layout_.lines) {
            float dx = 0;
            if (settings_.alignH == TextAlignH::Center) dx = (boxW - line.width) * 0.5f;
            if (settings_.alignH == TextAlignH::Right) dx = boxW - line.width;
            line.x = dx;
            line.top += dy;
            line.baseline += dy;
            for (auto& run : line.runs) {
                run.x += dx;
                run.baseline += dy;
                run.top += dy;
            }
        }
    }

    const std::vector<RichText::Span>& spans_;
    const TextLayout::Settings& settings_;
    const FontMetrics& metrics_;
    std::vector<Item> items_;
    TextLayout layout_;
    std::vector<Range> ranges_;
    float nextTop_ = 0;
    // Span of the latest run in the line being emitted; reset to -1 after each line.
    int lastRunSpan_ = -1;
};
}  // namespace

TextLayout TextLayout::build(const std::vector<RichText::Span>& spans, const Settings& settings,
                             const FontMetrics& metrics) {
    return Builder(spans, settings, metrics).run();
}

}  // namespace engine

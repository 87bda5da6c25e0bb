#pragma once
// Places parsed rich text in a box: lines of runs with positions. Latin and
// Korean text wraps at spaces (a word longer than the line breaks by character);
// Japanese and Chinese text wraps between any two characters, except that a line
// never starts with closing punctuation (。、」 and the like) or ends with an
// opening bracket when that can be helped, and a paragraph does not end in a
// line of one or two characters when the line above can give some up. Spaces
// at a wrap are dropped.
//
// Coordinates: from the top-left corner of the box, x to the right, y down;
// a run's `baseline` is the y of its baseline. Units: those of the font sizes.

#include <string>
#include <vector>

#include "engine/ui/FontMetrics.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

class TextLayout {
public:
    struct Settings {
        float width = 0;  // box size; width <= 0 never wraps
        float height = 0;
        bool wrap = true;
        TextAlignH alignH = TextAlignH::Left;
        TextAlignV alignV = TextAlignV::Top;
        float lineSpacing = 0;       // extra, 1/100 of the font size
        float characterSpacing = 0;  // extra after each character, 1/100 of the font size
    };

    struct Run {
        RichText::Kind kind = RichText::Kind::Text;  // Text or Sprite
        std::u32string text;
        std::string utf8;
        int sprite = -1;
        std::string spriteName;
        Color color;
        bool hasColor = false;  // from a colour tag
        float size = 0;
        bool bold = false;
        bool italic = false;
        float x = 0;         // left edge
        float baseline = 0;  // y of the baseline
        float top = 0;       // y of the top edge (text: baseline - ascent)
        float width = 0;
        float height = 0;  // text: ascent + descent; sprite: the icon's height
        // Text: x of each code point from the run's left edge.
        std::vector<float> glyphX;
    };

    struct Line {
        std::vector<Run> runs;
        float x = 0;  // left edge after alignment
        float width = 0;
        float top = 0;
        float baseline = 0;
        float height = 0;
    };

    std::vector<Line> lines;
    float width = 0;   // widest line
    float height = 0;  // all lines

    static TextLayout build(const std::vector<RichText::Span>& spans, const Settings& settings,
                            const FontMetrics& metrics);
};

}  // namespace engine

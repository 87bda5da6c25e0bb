#pragma once
// The label markup. Understood tags:
//   <sprite=N>            inline icon: sprite N of the runtime's registry
//   <sprite name="x">     inline icon by name
//   <#rgb> <#rrggbb> <#rrggbbaa> <color=#..> <color=red> <color="red"> ... </color>
//   <size=N> (canvas units) <size=N%> ... </size>
//   <b> </b> <i> </i>
//   <br> and "\n"         line break
// Colour and size tags nest. A closing tag with nothing open is dropped.
// Anything else in angle brackets, or a tag whose value does not parse, is
// shown as it is written. Bad UTF-8 bytes show as U+FFFD.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class RichText {
public:
    enum class Kind { Text, Sprite, LineBreak };

    // A stretch of one style, or one icon, or a line break.
    struct Span {
        Kind kind = Kind::Text;
        std::u32string text;  // Text
        int sprite = -1;      // Sprite: registry index (-1 when named)
        std::string spriteName;
        Color color = Color::white();
        bool hasColor = false;  // inside a colour tag (else color is the base colour)
        float size = 36;        // font size, canvas units
        bool bold = false;
        bool italic = false;
    };

    // `markup` false takes the text literally (only "\n" breaks lines).
    static std::vector<Span> parse(std::string_view utf8, Color baseColor, float baseSize,
                                   bool markup = true);

    static std::u32string decodeUtf8(std::string_view utf8);
    static std::string encodeUtf8(std::u32string_view text);
    // The text as the player reads it, tags removed, icons as U+FFFC.
    static std::string plainText(std::string_view utf8);
};

}  // namespace engine

#pragma once
// A per-language adjustment of one fixed label of the interface.

#include "game/core/Enums.h"

namespace lumenhall {

struct UITextOption {
    LangType langType = LangType::ja;  // the language it applies to
    bool isSpcialCharSpace = false;    // whether to override the label's character spacing
    float spcialCharSpace = 0;         // the spacing to use (1/100 of the font size)
};

}  // namespace lumenhall

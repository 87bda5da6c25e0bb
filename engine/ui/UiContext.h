#pragma once
// UI settings shared by every canvas of a runtime.

#include <string>

#include "engine/ui/SpriteRegistry.h"

namespace engine {

struct UiContext {
    SpriteRegistry sprites;
    // The game's language, "ja", "en", "zhtw" or "ko": picks the CJK face
    // (Japanese, Traditional Chinese or Korean glyph forms) the backend uses.
    std::string textLanguage = "en";
};

}  // namespace engine

#pragma once
// UI settings shared by every canvas of a runtime.

#include <string>
#include <vector>

#include "engine/reactive/EventStream.h"
#include "engine/ui/SpriteRegistry.h"

namespace engine {

class Object;

struct UiContext {
    SpriteRegistry sprites;
    // The game's language, "ja", "en", "zhtw" or "ko": picks the CJK face
    // (Japanese, Traditional Chinese or Korean glyph forms) the backend uses.
    std::string textLanguage = "en";
    // Every click of every button, whatever it then does (the game plays its click sound).
    EventStream<Unit> buttonClicked;
    // The objects of the enabled RectClips (few, and none while no clipped view is open).
    std::vector<const Object*> clipObjects;
};

}  // namespace engine

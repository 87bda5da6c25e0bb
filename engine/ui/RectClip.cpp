/*
 * Adds the object to the runtime's clip list on enable and removes it on disable.
 */
#include "engine/ui/RectClip.h"

#include <algorithm>

#include "engine/core/RuntimeParts.h"
#include "engine/ui/UiContext.h"

namespace engine {

void RectClip::onEnable() {
    uiOf(runtime()).clipObjects.push_back(&object());
}

void RectClip::onDisable() {
    auto& clips = uiOf(runtime()).clipObjects;
    // Removes one entry only, matching the one onEnable added; a missing entry is ignored.
    if (auto it = std::find(clips.begin(), clips.end(), &object()); it != clips.end()) {
        clips.erase(it);
    }
}

}  // namespace engine

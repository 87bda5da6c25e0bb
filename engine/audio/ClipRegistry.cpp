/*
 * Stores shared clips under their own names for lookup.
 */
#include "engine/audio/ClipRegistry.h"

namespace engine {

void ClipRegistry::add(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    // Copied first, because the clip itself is moved in the next statement.
    std::string name = clip->name();
    byName_[std::move(name)] = std::move(clip);
}

std::shared_ptr<AudioClip> ClipRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

}  // namespace engine

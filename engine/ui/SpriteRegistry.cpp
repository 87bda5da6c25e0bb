/*
 * Keeps sprites in a map by index, with a second map from name to index, so a lookup by name goes
 * through the index.
 */
#include "engine/ui/SpriteRegistry.h"

namespace engine {

void SpriteRegistry::set(int index, std::shared_ptr<Sprite> sprite) {
    if (auto old = byIndex_.find(index); old != byIndex_.end() && old->second) {
        // The name is dropped only if it still leads to this index, as a later sprite of the same
        // name may have taken it over.
        auto named = byName_.find(old->second->name);
        if (named != byName_.end() && named->second == index) byName_.erase(named);
    }
    if (sprite) byName_[sprite->name] = index;
    byIndex_[index] = std::move(sprite);
}

int SpriteRegistry::add(std::shared_ptr<Sprite> sprite) {
    // Gaps are not refilled: with 0 and 5 taken, the next is 5 + 1 = 6.
    int index = byIndex_.empty() ? 0 : byIndex_.rbegin()->first + 1;
    set(index, std::move(sprite));
    return index;
}

std::shared_ptr<Sprite> SpriteRegistry::get(int index) const {
    auto it = byIndex_.find(index);
    return it == byIndex_.end() ? nullptr : it->second;
}

std::shared_ptr<Sprite> SpriteRegistry::find(std::string_view name) const {
    int i = indexOf(name);
    return i < 0 ? nullptr : get(i);
}

int SpriteRegistry::indexOf(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? -1 : it->second;
}

void SpriteRegistry::clear() {
    byIndex_.clear();
    byName_.clear();
}

}  // namespace engine

#pragma once
// The runtime's sprites by index and by name. "<sprite=N>" in a label is the
// sprite at index N (0 money, 1 shard; the game's sprite manager fills it).

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace engine {

class SpriteRegistry {
public:
    // Puts `sprite` at `index` (replacing what was there) under `sprite->name`.
    void set(int index, std::shared_ptr<Sprite> sprite);
    // Puts it at the next free index after the highest; returns the index.
    int add(std::shared_ptr<Sprite> sprite);
    std::shared_ptr<Sprite> get(int index) const;
    std::shared_ptr<Sprite> find(std::string_view name) const;
    int indexOf(std::string_view name) const;  // -1 when absent
    int size() const { return static_cast<int>(byIndex_.size()); }
    void clear();

private:
    std::map<int, std::shared_ptr<Sprite>> byIndex_;
    std::map<std::string, int, std::less<>> byName_;
};

}  // namespace engine

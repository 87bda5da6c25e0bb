#pragma once
// The runtime's sound clips by name (runtime.audio().clips()). The process
// that runs the game fills it at start with the clips it makes; scenes take
// their music and effects from it by the names they were registered under.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipRegistry {
public:
    // Keeps `clip` under its own name, replacing a clip of the same name.
    void add(std::shared_ptr<AudioClip> clip);
    // The clip of that name, or nullptr.
    std::shared_ptr<AudioClip> find(std::string_view name) const;
    int size() const { return static_cast<int>(byName_.size()); }
    void clear() { byName_.clear(); }

private:
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> byName_;
};

}  // namespace engine

#pragma once
// The caption on a level bar: how far the level has come from the last special level
// towards the next, as "3 / 5".

#include <algorithm>
#include <string>

namespace lumenhall {

// "crnt / max"; empty when there is no next special level (max of zero or less).
inline std::string levelBarCaption(int crnt, int max) {
    if (max <= 0) return {};
    return std::to_string(std::clamp(crnt, 0, max)) + " / " + std::to_string(max);
}

}  // namespace lumenhall

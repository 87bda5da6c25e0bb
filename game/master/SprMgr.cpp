/*
 * Bounds-checked sprite lookup that returns a copy, so the caller's sprite stays valid if the list
 * later changes.
 */
#include "game/master/SprMgr.h"

#include "engine/core/Log.h"

namespace lumenhall {

Sprite SprMgr::tGetSpr(const std::vector<Sprite>& sprList, int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < sprList.size())
        return sprList[static_cast<std::size_t>(index)];
    engine::Log::info("wrong sprite index:" + std::to_string(index));
    return emptySpr;
}

}  // namespace lumenhall

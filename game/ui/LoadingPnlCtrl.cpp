/*
 * Turns the count of finished preparation steps into a 0 to 1 share and eases the bar towards it
 * each frame.
 */
#include "game/ui/LoadingPnlCtrl.h"

#include <algorithm>

#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/core/GameMgr.h"

namespace lumenhall {

float LoadingPnlCtrl::loadProgress() {
    const GameMgr* game = GameMgr::Instance();
    if (!game) return 0;
    return std::clamp(static_cast<float>(game->gameStartCheckCounter.value()) /
                          static_cast<float>(GameMgr::PREPARE_COUNT),
                      0.0f, 1.0f);
}

void LoadingPnlCtrl::update() {
    const float dt = engine::timeOf(runtime()).unscaledDeltaTime;
    // At 0.02 s a frame the bar covers 16% of the remaining distance; from 0.125 s up the factor
    // stops at 1, so a slow frame lands on the target instead of passing it.
    shown += (loadProgress() - shown) * std::min(1.0f, dt * kEasePerSec);
    if (engine::Image* fill = barFill.get()) fill->fillAmount = shown;
}

}  // namespace lumenhall

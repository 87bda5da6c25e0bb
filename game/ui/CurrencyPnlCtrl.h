#pragma once
// The currency bar at the top of the screen: money and shards, each with what
// it earns per second. The amounts arrive already readable from the view
// manager; the bar only wraps the gains in their per-second text. It slides in
// and out with the rest of the top UI and stays active either way. An amount
// that changes swells a little and settles, so the counting shows as a beat.

#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/ui/PnlBase.h"
#include "game/ui/SlideX.h"

namespace engine {
class Label;
class RectTransform;
}  // namespace engine

namespace lumenhall {

class CurrencyPnlCtrl : public PnlBase {
public:
    engine::Ref<engine::RectTransform> thisRT;  // moved to show or hide the bar
    float hidePosX = -540;                      // anchored x when hidden; shown at 0
    engine::Ref<engine::Label> shardText;
    engine::Ref<engine::Label> shardGainText;
    engine::Ref<engine::Label> moneyText;
    engine::Ref<engine::Label> moneyGainText;

    using PnlBase::setPnl;
    // Slides to anchored x 0 (true) or hidePosX (false) over SlideX::kSeconds.
    void setPnl(bool isOn) override;

    void updateMoneyText(const std::string& crnt);
    void updateMoneyGainText(const std::string& gain);
    void updateShardText(const std::string& crnt);
    void updateShardGainText(const std::string& gain);

    // How far a changed amount swells (scale 1 + kSwell at the peak), and how long.
    static constexpr float kSwell = 0.12f;
    static constexpr float kSwellSeconds = 0.22f;

private:
    // `label` shows `text`; a change of what it showed before swells it once (not again
    // while it still swells).
    void writeAmount(const engine::Ref<engine::Label>& label, const std::string& text,
                     engine::Tween& swell);

    SlideX slide_;
    engine::Tween moneySwell_, shardSwell_;
};

}  // namespace lumenhall

#pragma once
// The currency bar at the top of the screen: money and shards, each with what
// it earns per second. The amounts arrive already readable from the view
// manager; the bar only wraps the gains in their per-second text. It slides in
// and out with the rest of the top UI and stays active either way.

#include <string>

#include "engine/core/Ref.h"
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

private:
    SlideX slide_;
};

}  // namespace lumenhall

#pragma once
// What the planet and museum menus share: the area and effect captions, the money
// and shard effect rows now and at the next level, the upgrade button with its
// price, and the way each writes its level bar and rows. Each menu adds its own
// level, bar and caption under its own names.

#include <string>

#include "engine/core/Ref.h"
#include "game/ui/PnlBase.h"

namespace engine {
class Label;
class Slider;
}  // namespace engine

namespace lumenhall {

class UpgradeBtnCtrl;

class LevelMenuPnl : public PnlBase {
public:
    engine::Ref<engine::Label> areaLabel;   // fixed caption, filled with the fixed labels
    engine::Ref<engine::Label> boostLabel;  // fixed caption, filled with the fixed labels
    engine::Ref<engine::Label> moneyBoostText;
    engine::Ref<engine::Label> moneyNextText;  // ... at the next level
    engine::Ref<engine::Label> shardBoostText;
    engine::Ref<engine::Label> shardNextText;  // ... at the next level
    engine::Ref<UpgradeBtnCtrl> upgradeBtn;

protected:
    // The bar's maximum, then its value (the slider clamps it), and the "3 / 5" caption.
    static void showLevelBar(const engine::Ref<engine::Slider>& bar,
                             const engine::Ref<engine::Label>& caption, int crnt, int max);
    // The effect rows: now and at the next level.
    void showMoneyEffects(const std::string& moneyNow, const std::string& moneyNext);
    void showShardEffects(const std::string& shardNow, const std::string& shardNext);
    // The price on the upgrade button after the money icon: the lit face while the
    // wallet can pay, else the price in red on the dull face.
    void showUpgradePrice(const std::string& price, bool affordable);
};

}  // namespace lumenhall

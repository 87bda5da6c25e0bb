#pragma once
// The museum menu: the museum level with its bar, the museum's money and shard
// boosts now and at the next boost level, and the upgrade button that raises the
// museum level for money. An early version of the feature: the level lives only
// while the game runs and raises no income yet.
//
// A click the wallet cannot pay does nothing at all; the red, dull face of the
// button is the only hint (unlike the planet menu, no message).

#include "engine/core/Ref.h"
#include "game/ui/PnlBase.h"

namespace engine {
class Label;
class Slider;
}  // namespace engine

namespace lumenhall {

class UpgradeBtnCtrl;

class MuseumMenuPnlCtrl : public PnlBase {
public:
    engine::Ref<engine::Label> areaLabel;   // fixed caption, filled with the fixed labels
    engine::Ref<engine::Label> boostLabel;  // fixed caption, filled with the fixed labels
    engine::Ref<engine::Slider> museumLvBar;
    engine::Ref<engine::Label> museumLvBarText;  // "3 / 5" on the bar; may be unset
    engine::Ref<engine::Label> museumLvText;
    engine::Ref<engine::Label> moneyBoostText;  // "+5%"
    engine::Ref<engine::Label> moneyNextText;   // ... at the next boost level
    engine::Ref<engine::Label> shardBoostText;
    engine::Ref<engine::Label> shardNextText;
    engine::Ref<UpgradeBtnCtrl> upgradeBtn;

    using PnlBase::setPnl;
    // Refreshes every text and the button, then shows the menu.
    void setPnl() override;

    void updateMuseumLvBar();
    void setMuseumLvBar(int crnt, int max);
    void updateMoneyBoostText();
    void updateShardBoostText();
    void updateUpgradeBtn();

protected:
    void start() override;

private:
    void upgradeMuseum();
};

}  // namespace lumenhall

#pragma once
// The museum menu: the museum level with its bar, the museum's money and shard
// boosts now and at the next boost level, and the upgrade button that raises the
// museum level for money. An early version of the feature: the level lives only
// while the game runs and raises no income yet.
//
// A click the wallet cannot pay does nothing at all; the red, dull face of the
// button is the only hint (unlike the planet menu, no message).

#include "game/ui/LevelMenuPnl.h"  // Ref, Label, Slider

namespace lumenhall {

class MuseumMenuPnlCtrl : public LevelMenuPnl {
public:
    engine::Ref<engine::Slider> museumLvBar;
    engine::Ref<engine::Label> museumLvBarText;  // "3 / 5" on the bar; may be unset
    engine::Ref<engine::Label> museumLvText;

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

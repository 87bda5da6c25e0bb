#pragma once
// The planet menu: where the player buys planet levels with money, the game's
// main money sink. It shows the level with a bar towards the next special
// level, the planet's money and shard effects now and at the next level, and
// the upgrade button with the price. Opening it brings the planet close-up
// camera in; closing it lets the camera go.
//
// The button's face follows the money, but it never gates the click: a click
// the wallet cannot pay is answered by the wallet's "money_not_enough".
// Holding the button buys again and again (see the repeat fields); the hold
// ends at the first shortage with one message, and the release after a hold
// that bought buys nothing more.

#include "game/ui/LevelMenuPnl.h"  // Ref, Label, Slider

namespace lumenhall {

class PlntMenuPnlCtrl : public LevelMenuPnl {
public:
    engine::Ref<engine::Slider> plntLvBar;     // from the previous to the next special level
    engine::Ref<engine::Label> plntLvBarText;  // "3 / 5" on the bar; may be unset
    engine::Ref<engine::Label> plntLvText;

    // Holding the upgrade button repeats the purchase: the first repeat this many
    // frames after the press, then one every repeatIntervalFrames frames. A delay of
    // 0 or less leaves holding without effect.
    int repeatDelayFrames = 15;
    int repeatIntervalFrames = 3;

    using PnlBase::setPnl;
    // Refreshes every text and the button, brings the planet camera in, shows the menu.
    void setPnl() override;
    // Lets the planet camera go and hides the menu.
    void initPnl() override;

    void updatePlntLvBar();
    void setPlntLvBar(int crnt, int max);
    void updateMoneyBoostText();
    void updateShardBoostText();
    void updateUpgradeBtn();
    // One level-up, paid by the caller's check: spends the price, raises the level,
    // unlocks the constellations of the new level, refreshes and plays the sound.
    void upgradePlnt();

protected:
    void start() override;

private:
    // A click or a repeat: buys one level when the wallet can pay. False on a shortage.
    bool tryUpgrade(bool withAlart);
    void onRepeat();

    bool repeatedThisPress_ = false;  // a repeat came since the press: the release buys nothing
    bool holdStopped_ = false;        // a repeat found the wallet short: the hold buys no more
};

}  // namespace lumenhall

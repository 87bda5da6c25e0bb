/*
 * Static and member helpers that write a level bar, the effect rows and the upgrade price into
 * whichever widgets are set; a missing widget is skipped. Callers pass finished strings and decide
 * themselves whether the price is affordable.
 */
#include "game/ui/LevelMenuPnl.h"

#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/ui/LevelBarCaption.h"
#include "game/ui/UpgradeBtnCtrl.h"

namespace lumenhall {
namespace {

void setLabel(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.get()) l->setText(text);
}

}  // namespace

void LevelMenuPnl::showLevelBar(const engine::Ref<engine::Slider>& bar,
                                const engine::Ref<engine::Label>& caption, int crnt, int max) {
    engine::Slider* slider = bar.get();
    // Without a slider the caption is left alone too.
    if (!slider) return;
    // The maximum goes first, because the value is clamped against it: going from 3 of 5 to 8 of
    // 10 in the other order would cut the 8 down to 5.
    slider->setMaxValue(static_cast<float>(max));
    slider->setValue(static_cast<float>(crnt));
    setLabel(caption, levelBarCaption(crnt, max));
}

void LevelMenuPnl::showMoneyEffects(const std::string& moneyNow, const std::string& moneyNext) {
    setLabel(moneyBoostText, moneyNow);
    setLabel(moneyNextText, moneyNext);
}

void LevelMenuPnl::showShardEffects(const std::string& shardNow, const std::string& shardNext) {
    setLabel(shardBoostText, shardNow);
    setLabel(shardNextText, shardNext);
}

void LevelMenuPnl::showUpgradePrice(const std::string& price, bool affordable) {
    UpgradeBtnCtrl* btn = upgradeBtn.get();
    if (!btn) return;
    // <sprite=0> is the money icon (the sprite id of the money's item type).
    if (affordable) {
        btn->setBtn("<sprite=0> " + price);
        btn->toEnable();
    } else {
        // The colour tag closes right after the price, so the red covers the number and not the
        // icon.
        btn->setBtn("<sprite=0> <#f00>" + price + "</color>");
        btn->toDisable();
    }
}

}  // namespace lumenhall

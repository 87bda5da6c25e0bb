/*
 * Compares the wallet with two prices on a repeating timer and sets the badges of two sub menu
 * buttons and of the menu button from the result. Without a DataMgr both checks answer false, so
 * the badges go off.
 */
#include "game/ui/GuidanceBadges.h"

#include "engine/core/Object.h"
#include "engine/reactive/TimeStreams.h"
#include "engine/util/BigInt.h"
#include "game/economy/DataMgr.h"
#include "game/ui/BadgeImpl.h"
#include "game/ui/SubMenuBtnCtrl.h"

namespace lumenhall {

bool GuidanceBadges::planetUpgradeAffordable() {
    const DataMgr* data = DataMgr::Instance();
    return data && data->checkMoney(data->getPlntUpgradeCost(0));
}

bool GuidanceBadges::projectionAffordable() {
    DataMgr* data = DataMgr::Instance();
    if (!data) return false;
    bool waiting = false;  // an unlocked constellation not yet projected
    // One constellation still to be projected is enough; once true, the flag stays true for the
    // rest of the walk.
    data->ForEachZodiac([&](MyZodiac& zodiac) { waiting = waiting || !zodiac.isProjected; });
    const auto shards = data->myItemMap.find(ItemType::Shard);
    // An item map with no shard entry counts as being unable to pay.
    return waiting && shards != data->myItemMap.end() &&
           shards->second.num >= data->getZodiacCreateCost();
}

void GuidanceBadges::refresh() {
    const bool planet = planetUpgradeAffordable();
    const bool projection = projectionAffordable();
    auto show = [](const engine::Ref<SubMenuBtnCtrl>& btn, bool on) {
        if (SubMenuBtnCtrl* b = btn.get()) on ? b->showBadge() : b->hideBadge();
    };
    show(plntBtn, planet);
    show(starBtn, projection);
    // The menu badge is touched only when its state differs from the wanted one, so an unchanged
    // result does not call showBadge twice a second.
    if (BadgeImpl* badge = menuBadge.get(); badge && badge->isOn != (planet || projection)) {
        badge->showBadge(planet || projection);
    }
}

void GuidanceBadges::start() {
    engine::interval(kCheckSec).subscribe([this](const int64_t&) { refresh(); }).addTo(object());
}

}  // namespace lumenhall

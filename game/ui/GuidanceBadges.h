#pragma once
// Guidance at a glance: the planet button's badge shows while the wallet can pay the
// next planet level, the constellation button's while an unlocked constellation can
// be projected, and the menu button's while either does (its group may be closed).
// Checked twice a second, not every frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

namespace lumenhall {

class BadgeImpl;
class SubMenuBtnCtrl;

class GuidanceBadges : public engine::Component {
public:
    static constexpr double kCheckSec = 0.5;

    engine::Ref<SubMenuBtnCtrl> plntBtn;
    engine::Ref<SubMenuBtnCtrl> starBtn;
    engine::Ref<BadgeImpl> menuBadge;

    static bool planetUpgradeAffordable();
    static bool projectionAffordable();
    // Shows and hides the badges for the wallet as it is now.
    void refresh();

protected:
    void start() override;
};

}  // namespace lumenhall

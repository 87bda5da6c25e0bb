#pragma once
// The tutorial's current goal: its plate slides in from hidePosY and stays
// until the panel is closed, when it slides back, empties and hides.
//
// A new goal given while the plate slides out stops that slide, so the goal
// stays shown; closing while it slides in stops the slide-in the same way.

#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/ui/PnlBase.h"

namespace engine {
class Label;
class RectTransform;
}  // namespace engine

namespace lumenhall {

class MissionPnlCtrl : public PnlBase {
public:
    using PnlBase::setPnl;

    static constexpr float kSlideSeconds = 0.4f;

    engine::Ref<engine::Label> missionText;
    engine::Ref<engine::RectTransform> missionBgImg;
    float hidePosY = 0;  // the plate's anchored y while hidden, UI units (0 is shown)

    // Shows `mission` and slides the plate in.
    void setPnl(const std::string& mission);
    // Slides the plate out, then empties the text and hides the panel.
    void initPnl() override;

private:
    engine::Tween slideTo(float y);

    engine::Tween slide_;  // the slide in progress
};

}  // namespace lumenhall

#pragma once
// The common menu: settings (the settings panel, opened through GameMgr), quests and
// collection (each announced for later).
// It shows while no menu is open (the view manager slides it) and slides with
// the rest of the top UI.

#include <string>

#include "engine/core/Ref.h"
#include "game/ui/PnlBase.h"
#include "game/ui/SlideX.h"

namespace engine {
class Button;
class Object;
class RectTransform;
}  // namespace engine

namespace lumenhall {

class CommonMenuPnlCtrl : public PnlBase {
public:
    engine::Ref<engine::RectTransform> thisRT;  // moved to show or hide the panel
    float hidePosX = -540;                      // anchored x when hidden; shown at 0
    engine::Ref<engine::Button> setupBtn;
    engine::Ref<engine::Button> questBtn;
    engine::Ref<engine::Button> collectionBtn;
    engine::Ref<engine::Object> settingPnl;  // what setupBtn opens

    using PnlBase::setPnl;
    // Slides to anchored x 0 (true) or hidePosX (false); the panel stays active.
    void setPnl(bool isOn) override;
    // The dialog announcing a feature for later: "prepare_content", a line break, `textId`.
    void showPrepareDialog(const std::string& textId);

protected:
    void start() override;

private:
    SlideX slide_;
};

}  // namespace lumenhall

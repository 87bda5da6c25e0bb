#pragma once
// The exhibit menu: a sideways list of twenty exhibits with the selected one's
// name, description and price below it. An early version of the feature: putting
// an exhibit on display and switching the list are announced as coming later.
//
// The list index is the exhibit id. The selection lives in the list and survives
// closing and reopening the menu; the details change only with the selection.

#include "engine/core/Ref.h"
#include "game/ui/PnlBase.h"

namespace engine {
class Label;
}  // namespace engine

namespace lumenhall {

class BtnBase;
class ExhibitMenuScrollView;

class ExhibitMenuPnlCtrl : public PnlBase {
public:
    static constexpr int kExhibitCount = 20;

    engine::Ref<engine::Label> areaLabel;  // fixed caption, filled with the fixed labels
    engine::Ref<engine::Label> switchText;
    engine::Ref<engine::Label> exhibitNameText;
    engine::Ref<engine::Label> exhibitDesText;
    engine::Ref<engine::Label> exhibitCostText;
    engine::Ref<engine::Label> researchLvText;
    engine::Ref<engine::Label> unravelLvText;
    engine::Ref<engine::Label> unlockExhibitLabel;  // fixed caption, filled with the fixed labels
    engine::Ref<BtnBase> putExhibitBtn;
    engine::Ref<BtnBase> switchScrollBtn;
    engine::Ref<ExhibitMenuScrollView> scrollView;

    using PnlBase::setPnl;
    void setPnl() override;

    void OnExhibitSelected(int exhibitID);
    void updateSwitchText();
    void updateResearchLvText();
    void updateUnravelLvText();

protected:
    void start() override;
};

}  // namespace lumenhall

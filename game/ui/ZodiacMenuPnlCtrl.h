#pragma once
// The constellation menu: every constellation of the master data in a
// sideways list, and below it the selected one's name and, by its state, the
// condition that unlocks it, the shards that project it or the bonus it
// gives. The project button spends the shards, saves the constellation as
// projected and hands over to the sky's projection show.

#include "engine/core/Ref.h"
#include "game/ui/PnlBase.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace lumenhall {

class BtnBase;
class ZodiacMenuScrollView;
struct ZodiacMst;

class ZodiacMenuPnlCtrl : public PnlBase {
public:
    engine::Ref<engine::Label> areaLabel;
    engine::Ref<engine::Label> switchText;
    engine::Ref<engine::Label> zodiacNameText;
    engine::Ref<engine::Label> zodiacDesText;
    engine::Ref<engine::Label> zodiacCostText;
    engine::Ref<engine::Label> researchLvText;
    engine::Ref<engine::Label> unravelLvText;
    engine::Ref<engine::Label> unlockZodiacLabel;
    engine::Ref<engine::Label> zodiacCondText;
    engine::Ref<BtnBase> projectZodiacBtn;
    engine::Ref<BtnBase> switchScrollBtn;
    engine::Ref<engine::Image> projectBtnEnableImage;  // shown when a projection is affordable now
    engine::Ref<ZodiacMenuScrollView> scrollView;

    int crntSelectedZodiacIndex = -1;

    using PnlBase::setPnl;
    void setPnl() override;

    void OnZodiacSelected(int index);
    void updateZodiacSelected();
    void updateSwitchText();
    void updateResearchLvText();
    void updateUnravelLvText();

    bool isUnlocked(const ZodiacMst& mst) const;
    bool isProjected(const ZodiacMst& mst) const;
    bool isProjectable(const ZodiacMst& mst) const;
    std::string makeCondText(const ZodiacMst& mst) const;

protected:
    void start() override;

private:
    void projectZodiac();
    void setShown(const engine::Ref<engine::Label>& label, bool shown);
    void showEnableImage(bool shown);
};

}  // namespace lumenhall

/*
 * Fills the exhibit list with numbered captions and shows the name, description and upgrade price
 * of the selected index. A selection made in the list reaches OnExhibitSelected through the
 * callback set in start, and a change of texts rebuilds the captions and details around the
 * current selection. Opening the panel refreshes only the three header texts before the base class
 * shows it.
 */
#include "game/ui/ExhibitMenuPnlCtrl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "game/economy/DataMgr.h"
#include "game/master/MstMgr.h"
#include "game/master/TextFormat.h"
#include "game/ui/BtnBase.h"
#include "game/ui/DialogPnlCtrl.h"
#include "game/ui/ExhibitMenuItemData.h"
#include "game/ui/ExhibitMenuScrollView.h"
#include "game/ui/ResearchLines.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

void setText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.get()) l->setText(text);
}

void showPrepareDialog() {
    ViewMgr* view = ViewMgr::Instance();
    const MstMgr* mst = MstMgr::Instance();
    if (view && view->dialogPnl && mst) {
        view->dialogPnl->setPnl(mst->GetText("prepare_content"), nullptr);
    }
}

// The number in a caption is the exhibit id itself, so the entries run from 0 to 19. Without a
// MstMgr the prefix is empty and only the number is left to tell them apart.
std::vector<ExhibitMenuItemData> exhibitItems() {
    std::vector<ExhibitMenuItemData> items;
    const MstMgr* mst = MstMgr::Instance();
    const std::string prefix = mst ? mst->GetText("exhibit") : std::string();
    for (int i = 0; i < ExhibitMenuPnlCtrl::kExhibitCount; ++i) {
        items.push_back({formatText("{0} {1}", {prefix, std::to_string(i)})});
    }
    return items;
}

}  // namespace

void ExhibitMenuPnlCtrl::start() {
    if (ExhibitMenuScrollView* list = scrollView.get(); list && MstMgr::Instance()) {
        list->UpdateData(exhibitItems());
        list->SelectCell(0);
        // Hooked up after SelectCell(0), so the first selection does not come through here; the
        // direct call below draws it, and also covers a panel without a list.
        list->onSelectionChanged = [this](int index) { OnExhibitSelected(index); };
    }
    OnExhibitSelected(0);

    redrawOnTextsChanged(*this, [this] {
        updateSwitchText();
        updateResearchLvText();
        updateUnravelLvText();
        ExhibitMenuScrollView* list = scrollView.get();
        if (list) list->UpdateData(exhibitItems());
        // A negative index from the list is raised to 0, so the details show the first exhibit.
        OnExhibitSelected(list ? std::max(list->selectedIndex(), 0) : 0);
    });
    for (BtnBase* btn : {putExhibitBtn.get(), switchScrollBtn.get()}) {
        if (!btn) continue;
        btn->OnClick().subscribe([](const engine::Unit&) { showPrepareDialog(); }).addTo(*this);
    }
}

void ExhibitMenuPnlCtrl::setPnl() {
    updateSwitchText();
    updateResearchLvText();
    updateUnravelLvText();
    PnlBase::setPnl();
}

void ExhibitMenuPnlCtrl::OnExhibitSelected(int exhibitID) {
    const MstMgr* mst = MstMgr::Instance();
    const DataMgr* data = DataMgr::Instance();
    // Without both managers the labels keep what they last showed, as name and price come from
    // different ones.
    if (!mst || !data) return;
    setText(exhibitNameText, mst->getExhibitName(exhibitID));
    setText(exhibitDesText, mst->getExhibitDescription(exhibitID));
    setText(exhibitCostText, "<sprite=0> " + data->getExhibitUpgradeCostString(exhibitID));
}

void ExhibitMenuPnlCtrl::updateSwitchText() {
    if (const MstMgr* mst = MstMgr::Instance()) setText(switchText, mst->GetText("unravel_lv"));
}

void ExhibitMenuPnlCtrl::updateResearchLvText() {
    writeResearchLvLine(researchLvText);
}

void ExhibitMenuPnlCtrl::updateUnravelLvText() {
    writeUnravelLvLine(unravelLvText);
}

}  // namespace lumenhall

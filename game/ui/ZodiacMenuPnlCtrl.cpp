/*
 * Fills the constellation list, follows its selection and lets the player spend shards on the
 * selected entry. A tap or drag in the list arrives at OnZodiacSelected, which stores the index
 * and rewrites the details below through updateZodiacSelected. What is shown depends on DataMgr's
 * record: none means locked, otherwise its isProjected flag decides. The project button repeats
 * these checks, pays and records in one save, then closes the menu for the sky.
 */
#include "game/ui/ZodiacMenuPnlCtrl.h"

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/util/BigInt.h"
#include "game/economy/DataMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/master/MstMgr.h"
#include "game/master/TextFormat.h"
#include "game/save/SaveMgr.h"
#include "game/sky/SkyMgr.h"
#include "game/ui/BtnBase.h"
#include "game/ui/DialogPnlCtrl.h"
#include "game/ui/MissionPnlCtrl.h"
#include "game/ui/ResearchLines.h"
#include "game/ui/ViewMgr.h"
#include "game/ui/ZodiacMenuScrollView.h"

namespace lumenhall {

namespace {

void setText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.get()) l->setText(text);
}

}  // namespace

void ZodiacMenuPnlCtrl::start() {
    MstMgr* mst = MstMgr::Instance();
    if (ZodiacMenuScrollView* list = scrollView.get(); list && mst) {
        std::vector<ZodiacMenuItemData> items;
        for (const ZodiacMst& zodiac : mst->GetZodiacMstList()) items.push_back({zodiac});
        list->UpdateData(std::move(items));
        list->SelectCell(0);
        // Set after SelectCell(0), so the first selection does not call back. The index is
        // therefore stored and the details written by hand below.
        list->onSelectionChanged = [this](int index) { OnZodiacSelected(index); };
    }
    crntSelectedZodiacIndex = 0;
    updateZodiacSelected();

    if (BtnBase* btn = projectZodiacBtn.get()) {
        btn->OnClick().subscribe([this](const engine::Unit&) { projectZodiac(); }).addTo(*this);
    }
    if (BtnBase* btn = switchScrollBtn.get()) {
        btn->OnClick()
            .subscribe([](const engine::Unit&) {
                ViewMgr* view = ViewMgr::Instance();
                const MstMgr* texts = MstMgr::Instance();
                if (view && view->dialogPnl && texts) {
                    view->dialogPnl->setPnl(texts->GetText("prepare_content"), nullptr);
                }
            })
            .addTo(*this);
    }
    // Covers what this panel wrote itself. The list is refreshed too, because its cells hold names
    // in the old language.
    redrawOnTextsChanged(*this, [this] {
        updateSwitchText();
        updateResearchLvText();
        updateUnravelLvText();
        updateZodiacSelected();
        if (ZodiacMenuScrollView* list = scrollView.get()) list->refreshContents();
    });
    if (DataMgr* data = DataMgr::Instance()) {
        data->OnDispShardChanged()
            .subscribe([this](const engine::BigInt&) {
                const MstMgr* texts = MstMgr::Instance();
                if (!texts || crntSelectedZodiacIndex < 0) return;
                // Only the button's look depends on the shown shard amount, so the labels are left
                // alone while the amount counts.
                showEnableImage(isProjectable(texts->GetZodiacMst(crntSelectedZodiacIndex)));
            })
            .addTo(*this);
    }
}

// These lines may have gone stale while the panel was hidden, since redraws skip hidden panels;
// they are written before the panel opens.
void ZodiacMenuPnlCtrl::setPnl() {
    updateSwitchText();
    updateResearchLvText();
    updateUnravelLvText();
    PnlBase::setPnl();
    // The panel comes in as a parameter, not as a capture: the lambda object is gone once
    // startTask returns, while the coroutine keeps its parameters across the wait. The details are
    // rewritten one frame after the opening.
    startTask([](ZodiacMenuPnlCtrl& self) -> engine::Task {
        co_await engine::nextFrame();
        self.updateZodiacSelected();
    }(*this));
}

void ZodiacMenuPnlCtrl::OnZodiacSelected(int index) {
    crntSelectedZodiacIndex = index;
    updateZodiacSelected();
}

void ZodiacMenuPnlCtrl::updateZodiacSelected() {
    const MstMgr* mst = MstMgr::Instance();
    const DataMgr* data = DataMgr::Instance();
    if (!mst || !data || crntSelectedZodiacIndex < 0) return;
    const ZodiacMst& zodiac = mst->GetZodiacMst(crntSelectedZodiacIndex);
    setText(zodiacNameText, mst->getZodiacName(zodiac.id));

    // Locked entries show only the condition, and the return keeps the code below from showing the
    // other two labels again. The condition label and the description and cost pair are never on
    // together.
    if (!isUnlocked(zodiac)) {
        setShown(zodiacCondText, true);
        setShown(zodiacDesText, false);
        setShown(zodiacCostText, false);
        setText(zodiacCondText, makeCondText(zodiac));
        showEnableImage(false);
        return;
    }
    setShown(zodiacCondText, false);
    setShown(zodiacDesText, true);
    setShown(zodiacCostText, true);
    if (isProjected(zodiac)) {
        showEnableImage(false);
        setText(zodiacDesText, mst->getZodiacDescription(zodiac.id));
        setText(zodiacCostText,
                formatText("<sprite={0}> +{1}%",
                           {std::to_string(data->GetItemSpriteId(zodiac.bonusItemType)),
                            std::to_string(zodiac.bonusRate)}));
    } else {
        showEnableImage(isProjectable(zodiac));
        setText(zodiacDesText, mst->GetText("need_item"));
        setText(zodiacCostText,
                formatText("<sprite={0}> {1}",
                           {std::to_string(data->GetItemSpriteId(zodiac.costItemType)),
                            UtilityMgr::ToReadableString(data->getZodiacCreateCost())}));
    }
}

void ZodiacMenuPnlCtrl::updateSwitchText() {
    if (const MstMgr* mst = MstMgr::Instance()) setText(switchText, mst->GetText("other"));
}

void ZodiacMenuPnlCtrl::updateResearchLvText() {
    writeResearchLvLine(researchLvText);
}

void ZodiacMenuPnlCtrl::updateUnravelLvText() {
    writeUnravelLvLine(unravelLvText);
}

bool ZodiacMenuPnlCtrl::isUnlocked(const ZodiacMst& mst) const {
    DataMgr* data = DataMgr::Instance();
    // A missing record is what marks a constellation as locked; without a DataMgr everything
    // counts as locked.
    return data && data->GetMyZodiac(mst.id) != nullptr;
}

bool ZodiacMenuPnlCtrl::isProjected(const ZodiacMst& mst) const {
    DataMgr* data = DataMgr::Instance();
    const MyZodiac* owned = data ? data->GetMyZodiac(mst.id) : nullptr;
    return owned && owned->isProjected;
}

bool ZodiacMenuPnlCtrl::isProjectable(const ZodiacMst& mst) const {
    const DataMgr* data = DataMgr::Instance();
    // The shown amount, which may still be counting up to the real one.
    return data && isUnlocked(mst) && !isProjected(mst) &&
           data->getZodiacCreateCost() <= data->dispShardNum;
}

std::string ZodiacMenuPnlCtrl::makeCondText(const ZodiacMst& mst) const {
    const MstMgr* texts = MstMgr::Instance();
    // Other kinds of lock give an empty text, so their condition label is shown blank.
    if (!texts || mst.lockCondType != ZodiacLockCondType::PlntLv) return {};
    return texts->GetTextFormat("zodiac_cond_plntlv", mst.lockCondParam);
}

void ZodiacMenuPnlCtrl::projectZodiac() {
    const MstMgr* mst = MstMgr::Instance();
    DataMgr* data = DataMgr::Instance();
    ViewMgr* view = ViewMgr::Instance();
    if (!mst || !data || !view || crntSelectedZodiacIndex < 0) return;
    const ZodiacMst& zodiac = mst->GetZodiacMst(crntSelectedZodiacIndex);
    // The button can be clicked in any state, so both refusals are answered here with a dialog
    // before the cost is looked at.
    if (!isUnlocked(zodiac)) {
        view->showDialogFromId("zodiac_project_cond", nullptr);
        return;
    }
    if (isProjected(zodiac)) {
        view->showDialogFromId("zodiac_projected", nullptr);
        return;
    }
    // Read once, so the amount confirmed is the amount taken, whatever the steps below change.
    const engine::BigInt cost = data->getZodiacCreateCost();
    if (!data->cnfmShard(cost, true)) return;  // the wallet has told the player
    // Captures this method's locals by reference, so it has to run before the method returns and
    // must not be stored.
    auto project = [&] {
        data->cnsmShard(cost);
        data->updateItemAllImmediate();
        data->updateZodiac(zodiac.id, true);
    };
    // The shards and the projection reach the disk as one.
    if (SaveMgr* save = SaveMgr::Instance()) {
        save->saveTogether(project);
    } else {
        project();
    }
    if (SkyMgr* sky = SkyMgr::Instance()) {
        sky->changeStarStateTo(crntSelectedZodiacIndex, ZodiacStateType::Appear);
    }
    // The order matters: closing the menu slides the common menu back in, and showTopUI(false)
    // then takes it out with the rest of the top UI. The other way round, the common menu would
    // stay over the sky.
    view->setMenuUI(MenuType::None);
    view->showTopUI(false);
    if (MissionPnlCtrl* mission = view->missionPnl.get()) mission->closePnl();
}

void ZodiacMenuPnlCtrl::setShown(const engine::Ref<engine::Label>& label, bool shown) {
    if (engine::Label* l = label.get()) l->object().setActive(shown);
}

void ZodiacMenuPnlCtrl::showEnableImage(bool shown) {
    if (engine::Image* img = projectBtnEnableImage.get()) img->object().setActive(shown);
}

}  // namespace lumenhall

/*
 * Switches between a main button group and a sub group of four buttons, and opens the game menu
 * that belongs to the chosen one. A sub button can be chosen by a click or by sliding from the
 * menu button onto it and letting go; both ways end in chooseSubBtn. The isMain flag tells which
 * group the menu button swaps out next, and a timer brings the main group back when the sub group
 * is left open.
 */
#include "game/ui/MainMenuPnlCtrl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/input/Clickable.h"
#include "engine/input/Input.h"
#include "engine/reactive/TimeStreams.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiGroup.h"
#include "game/master/MstMgr.h"
#include "game/ui/MainMenuBtnCtrl.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall {
namespace {

// Both flags change together, so a closed group neither reacts nor blocks touches meant for what
// lies behind it.
void setGroup(const engine::Ref<engine::UiGroup>& group, bool isOn) {
    if (engine::UiGroup* g = group.get()) g->interactable = g->blocksRaycasts = isOn;
}

void trigger(const engine::Ref<engine::Animator>& anim, const char* name) {
    if (engine::Animator* a = anim.get()) a->setTrigger(name);
}

}  // namespace

void MainMenuPnlCtrl::start() {
    if (MainMenuBtnCtrl* btn = menuBtn.get()) {
        btn->OnEnter().subscribe([this](engine::Unit) { onMenuBtnPress(); }).addTo(*this);
        btn->OnExit().subscribe([this](engine::Unit) { onMenuBtnRelease(); }).addTo(*this);
    }
    if (engine::Button* shop = shopBtn.get()) {
        shop->onClick.subscribe([this](engine::Unit) { showPrepareDialog("prepare_shop"); })
            .addTo(*this);
    }
    if (engine::Button* layout = layoutBtn.get()) {
        layout->onClick.subscribe([this](engine::Unit) { showPrepareDialog("prepare_interer"); })
            .addTo(*this);
    }
    // The position in this array is the index used for subBtnFlg and chooseSubBtn, so the order
    // has to match the values of Star, Plnt, Home and Exhibit.
    const std::array<engine::Button*, 4> subBtns{starBtn.get(), plntBtn.get(), homeBtn.get(),
                                                 exhibitBtn.get()};
    for (int i = 0; i < 4; ++i) {
        engine::Button* btn = subBtns[static_cast<std::size_t>(i)];
        if (!btn) continue;
        // Whether the pointer is over a button is followed whatever the groups allow: a
        // group closing under the pointer must not leave its button counted as pointed at.
        engine::Object& o = btn->object();
        auto* hover = o.getComponent<engine::Clickable>();
        if (!hover) hover = &o.addComponent<engine::Clickable>();
        const auto flag = static_cast<std::size_t>(i);
        hover->onEnter
            .subscribe([this, flag](const engine::PointerEventData&) { subBtnFlg[flag] = true; })
            .addTo(*this);
        hover->onExit
            .subscribe([this, flag](const engine::PointerEventData&) { subBtnFlg[flag] = false; })
            .addTo(*this);
        btn->onClick.subscribe([this, i](engine::Unit) { chooseSubBtn(i); }).addTo(*this);
    }
}

void MainMenuPnlCtrl::onDestroy() {
    // The auto-hide timer is not tied to the component by addTo, and its callback uses this, so it
    // has to be stopped here.
    disposable.dispose();
}

void MainMenuPnlCtrl::setPnl(bool isOn) {
    // The panel rests at x 0 when shown and at hidePosX when hidden.
    slide_.to(thisRT.get(), isOn ? 0 : hidePosX);
}

void MainMenuPnlCtrl::showMainMenu() {
    setGroup(mainMenuCG, true);
    trigger(MainMenuAnim, "MainOpen");
    isMain = true;
}

void MainMenuPnlCtrl::hideMainMenu() {
    setGroup(mainMenuCG, false);
    trigger(MainMenuAnim, "MainClose");
}

void MainMenuPnlCtrl::showSubMenu() {
    setGroup(subMenuCG, true);
    trigger(SubMenuAnim, "SubOpen");
    isMain = false;
    setAutoHideSubMenu();
}

// Leaves isMain false, so after a sub button has closed the group the next press of the menu
// button still counts as coming from the sub group.
void MainMenuPnlCtrl::hideSubMenu() {
    setGroup(subMenuCG, false);
    trigger(SubMenuAnim, "SubClose");
}

void MainMenuPnlCtrl::setAutoHideSubMenu() {
    // Showing the sub group again restarts the full wait; an older timer left running would close
    // it early.
    disposable.dispose();
    disposable = engine::timer(kAutoHideSec).subscribe([this](int64_t) {
        // A sub button may have closed the group meanwhile; then there is nothing to undo.
        const engine::UiGroup* group = subMenuCG.get();
        if (!group || !group->interactable) return;
        hideSubMenu();
        showMainMenu();
    });
}

void MainMenuPnlCtrl::showPrepareDialog(const std::string& textId) {
    ViewMgr* view = ViewMgr::Instance();
    if (!view) return;
    const MstMgr* mst = MstMgr::Instance();
    // The general notice and the specific text stand on two lines; without a MstMgr the fixed
    // NO_KEY_TEXT is shown instead.
    const std::string text =
        mst ? mst->GetText("prepare_content") + "\n" + mst->GetText(textId) : MstMgr::NO_KEY_TEXT;
    view->showDialog(text, nullptr);
}

void MainMenuPnlCtrl::onMenuBtnPress() {
    ViewMgr* view = ViewMgr::Instance();
    // An open game menu comes first, whatever isMain says: the press closes it and returns to the
    // sub group it was opened from.
    if (view && view->MenuIsOpen()) {
        view->setMenuUI(MenuType::None);
        showSubMenu();
    } else if (isMain) {
        hideMainMenu();
        showSubMenu();
    } else {
        hideSubMenu();
        showMainMenu();
    }
    // Kept for the release, which measures from here how far the pointer has moved.
    touchPos = pointerPos();
}

void MainMenuPnlCtrl::onMenuBtnRelease() {
    // The distance is a straight line in any direction: a move of 3 by 4 pixels counts as 5.
    if ((pointerPos() - touchPos).length() < kSlideTapPx) return;  // a tap: the press did it all
    for (int i = 0; i < 4; ++i) {
        if (subBtnFlg[static_cast<std::size_t>(i)]) chooseSubBtn(i);
    }
}

void MainMenuPnlCtrl::chooseSubBtn(int index) {
    // The group closes before the ViewMgr check, so it closes even when no menu can be opened.
    hideSubMenu();
    ViewMgr* view = ViewMgr::Instance();
    if (!view) return;
    switch (index) {
        case Star:
            view->showStarMenu();
            break;
        case Plnt:
            view->showPlntMenu();
            break;
        case Home:
            // The museum and exhibit menus open first, and then the notice dialog is requested for
            // each.
            view->showMuseumMenu();
            showPrepareDialog("prepare_museum_lvup");
            break;
        case Exhibit:
            view->showExhibitMenu();
            showPrepareDialog("prepare_exhibit");
            break;
        default:
            break;
    }
}

engine::Vec2 MainMenuPnlCtrl::pointerPos() const {
    return engine::inputOf(runtime()).mousePosition();
}

}  // namespace lumenhall

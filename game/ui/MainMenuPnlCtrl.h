#pragma once
// The main menu: one menu button and two groups that take turns above it. The
// main group holds the features announced for later (shop, layout); the sub
// group opens the constellation, planet, museum and exhibit menus. A press on
// the menu button switches the groups, or closes the open menu and shows the
// sub group. Pressing the menu button, sliding onto a sub button and lifting
// there chooses that button in one gesture: the sub buttons never hear that
// press, so whether the pointer is over each stands in for their click. The
// sub group closes itself two seconds after it opens if nothing is chosen.

#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/math/Math.h"
#include "game/ui/PnlBase.h"
#include "game/ui/SlideX.h"

namespace engine {
class Animator;
class Button;
class Object;
class RectTransform;
class UiGroup;
}  // namespace engine

namespace lumenhall {

class MainMenuBtnCtrl;

class MainMenuPnlCtrl : public PnlBase {
public:
    static constexpr float kAutoHideSec = 2;  // the sub group's wait for a choice
    static constexpr float kSlideTapPx = 15;  // a release nearer its press than this is a tap
    enum SubBtn { Star = 0, Plnt = 1, Home = 2, Exhibit = 3 };

    engine::Ref<engine::RectTransform> thisRT;  // moved to show or hide the panel
    engine::Ref<MainMenuBtnCtrl> menuBtn;
    float hidePosX = 540;  // anchored x when hidden; shown at 0
    engine::Ref<engine::Object> mainMenu;
    engine::Ref<engine::UiGroup> mainMenuCG;
    engine::Ref<engine::Button> shopBtn;
    engine::Ref<engine::Button> layoutBtn;
    engine::Ref<engine::Object> subMenu;
    engine::Ref<engine::UiGroup> subMenuCG;
    engine::Ref<engine::Button> starBtn;
    engine::Ref<engine::Button> plntBtn;
    engine::Ref<engine::Button> homeBtn;
    engine::Ref<engine::Button> exhibitBtn;
    engine::Ref<engine::Animator> MainMenuAnim;  // triggers "MainOpen", "MainClose"
    engine::Ref<engine::Animator> SubMenuAnim;   // triggers "SubOpen", "SubClose"
    bool isMain = true;                          // the main group is the one shown
    engine::Subscription disposable;             // the sub group's auto-hide timer
    std::array<bool, 4> subBtnFlg{};             // the pointer is over star, plnt, home, exhibit
    engine::Vec2 touchPos{};  // pointer position at the last menu button press, screen pixels

    using PnlBase::setPnl;
    // Slides to anchored x 0 (true) or hidePosX (false); the panel stays active.
    void setPnl(bool isOn) override;

    void showMainMenu();
    void hideMainMenu();
    void showSubMenu();
    void hideSubMenu();
    // Restarts the two-second wait after which an untouched sub group closes.
    void setAutoHideSubMenu();
    // The dialog announcing a feature for later: "prepare_content", a line break, `textId`.
    void showPrepareDialog(const std::string& textId);

protected:
    void start() override;
    void onDestroy() override;

private:
    void onMenuBtnPress();
    void onMenuBtnRelease();
    void chooseSubBtn(int index);
    engine::Vec2 pointerPos() const;

    SlideX slide_;
};

}  // namespace lumenhall

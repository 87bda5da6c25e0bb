#pragma once
// Every other part of the game reaches the interface through the view
// manager: it switches the open menu (at most one), shows passing messages
// and dialogs, posts the tutorial's goal, refreshes the currency labels,
// slides the top UI (main menu, common menu, currency bar) in and out, and
// fills the fixed labels with their localised texts at start-up. The panels
// own their looks and steps; the manager only decides which is open.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reactive/EventStream.h"
#include "game/core/Enums.h"
#include "game/core/SingletonBehaviour.h"
#include "game/ui/UITextInfo.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace lumenhall {

class CurrencyPnlCtrl;
class DialogPnlCtrl;
class FadePnlCtrl;
class MissionPnlCtrl;
class MsgPnlCtrl;
class PnlBase;

// Runs `redraw` on each refreshTexts while `pnl` is shown, for as long as the panel lives.
void redrawOnTextsChanged(PnlBase& pnl, std::function<void()> redraw);

class ViewMgr : public SingletonBehaviour<ViewMgr> {
public:
    static constexpr float kMsgLifeSec = 3;  // how long a passing message stays

    engine::Ref<engine::Camera> uiCam;  // the UI scene's own camera; gone before the first frame
    std::vector<engine::Ref<engine::Canvas>> allUiRoots;  // drawn through the main UI camera
    engine::Ref<FadePnlCtrl> fadePnl;
    // The top UI and the menus are reached only through their open and close steps.
    engine::Ref<PnlBase> mainMenuPnl;
    engine::Ref<PnlBase> commonMenuPnl;
    engine::Ref<PnlBase> currencyPnl;
    engine::Ref<PnlBase> plntMenuPnl;
    engine::Ref<PnlBase> museumMenuPnl;
    engine::Ref<PnlBase> exhibitMenuPnl;
    engine::Ref<PnlBase> zodiacMenuPnl;
    engine::Ref<MsgPnlCtrl> msgPnl;
    engine::Ref<DialogPnlCtrl> dialogPnl;
    engine::Ref<MissionPnlCtrl> missionPnl;
    MenuType crntMenu = MenuType::None;   // the open menu; None when none is
    std::vector<UITextInfo> uITextInfos;  // fixed labels filled by OnLoad
    bool isNonOperation = false;          // the last value setNonOperationFlag accepted

    // Fills the currency labels and the fixed labels; once, during start-up. From then on a
    // language switch (MstMgr::changeLang) writes them again.
    void OnLoad();
    // Writes every shown text again: the fixed labels, the currency labels and, through
    // OnTextsChanged, each panel's own texts. For a change of language or number notation.
    void refreshTexts();
    engine::Observable<engine::Unit> OnTextsChanged() const {
        return textsChangedSbj.asObservable();
    }
    engine::EventStream<engine::Unit> textsChangedSbj;

    // ---- menus ----
    bool MenuIsOpen() const { return crntMenu != MenuType::None; }
    // Opens `menuType` afresh (None: no menu) and runs every other menu's close step.
    void setMenuUI(MenuType menuType);
    void showStarMenu() { setMenuUI(MenuType::Zodiac); }
    void showPlntMenu() { setMenuUI(MenuType::Plnt); }
    void showMuseumMenu() { setMenuUI(MenuType::Museum); }
    void showExhibitMenu() { setMenuUI(MenuType::Exhibit); }

    // ---- messages, dialogs, the goal ----
    // A passing message of kMsgLifeSec seconds.
    void showMsg(const std::string& str);
    void showMsgFromId(const std::string& textId);
    void showMsgFromIdFormat(const std::string& textId, const std::vector<std::string>& param);
    // A dialog; `callback` (may be empty) runs when the player presses OK.
    void showDialog(const std::string& str, std::function<void()> callback);
    void showDialogFromId(const std::string& textId, std::function<void()> callback);
    // A dialog of a text with {0}, {1}... filled from `param`; OK only closes it.
    void showDialogFromIdFormat(const std::string& textId, const std::vector<std::string>& param);
    void showMissionPnl(const std::string& mission);
    void hideMissionPnl();

    // ---- the currency labels ----
    // The currency bar that shows them, when currencyPnl is one (the top UI slides any panel).
    CurrencyPnlCtrl* currencyBar() const;
    // Money label <- the real amount, money gain label <- the per-second gain.
    void updateMoneyText();
    // Money label <- the counting display amount; the gain label is not touched.
    void updateMoneyTextForDisp();
    void updateShardText();
    void updateShardTextForDisp();

    // What each currency label was handed, oldest first (a gain before the bar words it
    // per second); the last one is what the bar shows. Only the newest kRecentTexts are
    // kept: a full museum pays several times a second.
    static constexpr std::size_t kRecentTexts = 128;
    std::vector<std::string> moneyTexts;
    std::vector<std::string> moneyGainTexts;
    std::vector<std::string> shardTexts;
    std::vector<std::string> shardGainTexts;

    // ---- the top UI ----
    // Main menu, common menu and currency bar slide in (true) or out (false), in that order.
    void showTopUI(bool isOn);
    // The player is idle (true) or active again (false, a touch on the scene): the top UI
    // slides out or back in. Ignored while a menu is open.
    void setNonOperationFlag(bool nonOperation);

protected:
    void start() override;

private:
    void fillFixedLabels();
    void setMoneyLabel(const std::string& amount);
    void setShardLabel(const std::string& amount);

    std::vector<float> baseCharSpacing_;  // each fixed label's own spacing, before any option
    bool listensToLang_ = false;
    LangType textsLang_ = LangType::ja;  // the language the shown texts are in
};

}  // namespace lumenhall

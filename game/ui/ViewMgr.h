#pragma once
// Every other part of the game reaches the interface through the view
// manager: menus, passing messages, dialogs, the currency bar. Until the
// interface exists it keeps the texts it was asked to show, in order.

#include <functional>
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class ViewMgr : public SingletonBehaviour<ViewMgr> {
public:
    void OnLoad() {}

    // The dialog of a text id, with {0}, {1}... filled from `params`; `onOk` runs at once
    // until dialogs can be closed.
    void showDialogFromIdFormat(const std::string& textId, const std::vector<std::string>& params,
                                std::function<void()> onOk = nullptr);

    std::vector<std::string> shownDialogs;  // final texts, oldest first (the newest kRecentTexts)

    // ---- the wallet's labels and messages (recorded until the currency bar exists) ----
    // Money label <- the real amount, money gain label <- the per-second gain.
    void updateMoneyText();
    // Money label <- the counting display amount; the gain label is not touched.
    void updateMoneyTextForDisp();
    void updateShardText();
    void updateShardTextForDisp();
    // A passing message.
    void showMsg(const std::string& text);
    // The dialog of a text id; until dialogs can be closed, `callback` runs at once.
    void showDialogFromId(const std::string& textId, std::function<void()> callback);

    // The recent texts each label was given, oldest first; the last one is what it shows.
    // Only the newest kRecentTexts are kept: a full museum sets labels several times a second.
    static constexpr std::size_t kRecentTexts = 128;
    std::vector<std::string> moneyTexts;
    std::vector<std::string> moneyGainTexts;
    std::vector<std::string> shardTexts;
    std::vector<std::string> shardGainTexts;
    std::vector<std::string> shownMsgs;

    // ---- the menu switch and the top UI (recorded until the panels exist) ----
    MenuType crntMenu = MenuType::None;  // the open menu; None when none is
    bool MenuIsOpen() const { return crntMenu != MenuType::None; }
    // The player is idle (true) or active again (false, a touch on the scene):
    // the top UI slides out or back in. Ignored while a menu is open.
    void setNonOperationFlag(bool nonOperation);
    bool isNonOperation = false;          // the last value accepted
    std::vector<bool> nonOperationFlags;  // every accepted value, oldest first
};

}  // namespace lumenhall

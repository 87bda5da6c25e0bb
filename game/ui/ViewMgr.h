#pragma once
// Every other part of the game reaches the interface through the view
// manager: menus, passing messages, dialogs, the currency bar. Until the
// interface exists it keeps the texts it was asked to show, in order.

#include <functional>
#include <string>
#include <vector>

#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class ViewMgr : public SingletonBehaviour<ViewMgr> {
public:
    void OnLoad() {}

    // The dialog of a text id, with {0}, {1}... filled from `params`.
    void showDialogFromIdFormat(const std::string& textId, const std::vector<std::string>& params,
                                std::function<void()> onOk = nullptr);

    std::vector<std::string> shownDialogs;  // final texts, oldest first
};

}  // namespace lumenhall

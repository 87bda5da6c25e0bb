#pragma once
// What the player sees of the dialog and the passing message, read from the
// real panels of the view manager: the text while the panel shows, none otherwise.

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "game/ui/DialogPnlCtrl.h"
#include "game/ui/MsgPnlCtrl.h"
#include "game/ui/ViewMgr.h"

namespace lumenhall::testing {

inline std::optional<std::string> shownDialog() {
    const ViewMgr* view = ViewMgr::Instance();
    const DialogPnlCtrl* pnl = view ? view->dialogPnl.get() : nullptr;
    if (!pnl || !pnl->object().activeInHierarchy() || !pnl->dialogText) return std::nullopt;
    return pnl->dialogText->text();
}

inline std::optional<std::string> shownMsg() {
    const ViewMgr* view = ViewMgr::Instance();
    const MsgPnlCtrl* pnl = view ? view->msgPnl.get() : nullptr;
    if (!pnl || !pnl->object().activeInHierarchy() || !pnl->msgText) return std::nullopt;
    return pnl->msgText->text();
}

}  // namespace lumenhall::testing

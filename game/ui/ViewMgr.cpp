#include "game/ui/ViewMgr.h"

#include "game/master/MstMgr.h"

namespace lumenhall {

void ViewMgr::showDialogFromIdFormat(const std::string& textId,
                                     const std::vector<std::string>& params,
                                     std::function<void()> onOk) {
    MstMgr* mst = MstMgr::Instance();
    shownDialogs.push_back(mst ? mst->GetTextFormat(textId, params) : textId);
    engine::Log::info("dialog: " + shownDialogs.back());
    if (onOk) onOk();
}

}  // namespace lumenhall

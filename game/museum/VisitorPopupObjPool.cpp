/*
 * Passes a newly created popup to the visitor manager, or leaves it untouched when none exists.
 */
#include "game/museum/VisitorPopupObjPool.h"

#include "game/museum/VisitorMgr.h"

namespace lumenhall {

void VisitorPopupObjPool::OnCreate(VisitorPopupObjCtrl* obj) {
    if (VisitorMgr* visitors = VisitorMgr::Instance()) visitors->OnPopupCreate(obj);
}

}  // namespace lumenhall

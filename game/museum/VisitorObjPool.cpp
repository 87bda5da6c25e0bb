/*
 * Passes each visitor the pool creates to the manager, when there is one.
 */
#include "game/museum/VisitorObjPool.h"

#include "game/museum/VisitorMgr.h"

namespace lumenhall {

void VisitorObjPool::OnCreate(VisitorObjCtrl* obj) {
    if (VisitorMgr* visitors = VisitorMgr::Instance()) visitors->OnVisitorCreate(obj);
}

}  // namespace lumenhall

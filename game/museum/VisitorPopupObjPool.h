#pragma once
// The money popups' holders, made up front and reused: each new copy is handed to the
// visitor manager, which switches it off and has it come back to this pool when done.

#include "game/museum/Pool.h"
#include "game/museum/VisitorPopupObjCtrl.h"

namespace lumenhall {

class VisitorPopupObjPool : public Pool<VisitorPopupObjCtrl> {
protected:
    void OnCreate(VisitorPopupObjCtrl* obj) override;
};

}  // namespace lumenhall

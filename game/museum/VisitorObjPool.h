#pragma once
// The museum's visitors, made up front and reused: each new copy is handed to the visitor
// manager, which switches it off and listens to its events.

#include "game/museum/Pool.h"
#include "game/museum/VisitorObjCtrl.h"

namespace lumenhall {

class VisitorObjPool : public Pool<VisitorObjCtrl> {
protected:
    void OnCreate(VisitorObjCtrl* obj) override;
};

}  // namespace lumenhall

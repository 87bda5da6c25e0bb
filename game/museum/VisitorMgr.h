#pragma once
// Lets visitors into the museum and pays their money (coming with the visitors).

#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class VisitorMgr : public SingletonBehaviour<VisitorMgr> {
public:
    void OnLoad() {}
};

}  // namespace lumenhall

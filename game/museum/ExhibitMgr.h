#pragma once
// The exhibit list of the museum menu. Loading it has nothing to do yet.

#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class ExhibitMgr : public SingletonBehaviour<ExhibitMgr> {
public:
    void OnLoad() {}
};

}  // namespace lumenhall

#pragma once
// The backend account and content download of the backend test scene (later).

#include "game/core/SingletonBehaviour.h"

namespace lumenhall {

class BackendMgr : public SingletonBehaviour<BackendMgr> {
public:
    void OnLoad() {}
};

}  // namespace lumenhall

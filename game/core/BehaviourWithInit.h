#pragma once
// A component with a one-time Init that runs at the first request, which may
// come before the component's own creation hook.

#include "engine/core/Component.h"

namespace lumenhall {

class BehaviourWithInit : public engine::Component {
public:
    void InitIfNeeded() {
        if (_isInitialized) return;
        Init();
        _isInitialized = true;
    }

protected:
    virtual void Init() {}

private:
    bool _isInitialized = false;
};

}  // namespace lumenhall

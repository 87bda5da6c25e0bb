#pragma once
// An effect object that removes itself a while after it starts.

#include "engine/core/Component.h"

namespace lumenhall {

class FxObjCtrl : public engine::Component {
public:
    // Seconds of scaled time. Hides Component::lifetime(): hold this component
    // through a Ref to its object.
    float lifetime = 1;

protected:
    void start() override;
};

}  // namespace lumenhall

#pragma once
// Turns its object steadily about the object's own up axis.

#include "engine/core/Component.h"

namespace lumenhall {

class SpinPlanet : public engine::Component {
public:
    float speed = 4;  // degrees per second of scaled time

protected:
    void update() override;
};

}  // namespace lumenhall

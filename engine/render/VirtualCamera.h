#pragma once
// A camera position the game can switch to. Activating the object (or enabling
// the component) makes it the newest live virtual camera; the CameraBrain on
// the real camera follows the newest live one, blending from where the real
// camera was. Deactivating it hands the view back to the newest one still live.

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class VirtualCamera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees

    // Higher means activated more recently; 0 while not live.
    uint64_t activationSerial() const { return serial_; }
    bool isLive() const { return serial_ != 0 && isActiveAndEnabled(); }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    uint64_t serial_ = 0;
};

}  // namespace engine

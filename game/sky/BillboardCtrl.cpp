/*
 * Copies the main camera's rotation instead of aiming at its position, and leaves the object as it
 * is when there is no main camera.
 */
#include "game/sky/BillboardCtrl.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace lumenhall {

void BillboardCtrl::lateUpdate() {
    if (engine::Camera* camera = engine::Camera::main(runtime())) {
        transform().setRotation(camera->transform().rotation());
    }
}

}  // namespace lumenhall

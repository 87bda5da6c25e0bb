/*
 * Floats a paid amount as a label and signals when its time is up. ShowMoneyPopup places the
 * holder, gets a label from the entity manager and starts a timer as long as that label's
 * lifetime; the timer then calls finishPopupAction. Meanwhile update keeps the container turned
 * with the main camera.
 */
#include "game/museum/VisitorPopupObjCtrl.h"

#include <string>

#include "engine/core/RuntimeParts.h"
#include "engine/reactive/TimeStreams.h"
#include "engine/render/VirtualCamera.h"
#include "engine/util/BigInt.h"
#include "game/camera/CameraMgr.h"
#include "game/economy/UtilityMgr.h"
#include "game/ui/EntityMgr.h"
#include "game/ui/PopupTextCtrlUI.h"

namespace lumenhall {
namespace {

void doNothing(VisitorPopupObjCtrl&) {}

}  // namespace

VisitorPopupObjCtrl::VisitorPopupObjCtrl() : finishPopupAction(&doNothing) {}

void VisitorPopupObjCtrl::AddFinishPopupAction(FinishAction action) {
    // An empty action becomes the do-nothing one, so the timer can call it unchecked.
    finishPopupAction = action ? std::move(action) : FinishAction(&doNothing);
}

void VisitorPopupObjCtrl::ShowMoneyPopup(engine::Vec3 pos, int64_t num) {
    transform().setPosition(pos);
    faceCamera();  // already this frame, before the first update turns it
    const std::string text = "<sprite=0>" + UtilityMgr::ToReadableString(engine::BigInt(num));
    float lifeTime = 0;
    if (EntityMgr* entities = EntityMgr::Instance()) {
        if (PopupTextCtrlUI* label =
                entities->createPopupUI(0, dispContainer.get(), {0, 0, 0}, text)) {
            lifeTime = label->lifeTime;
        }
    }
    // Without a label there is nothing to wait for: the holder goes back at once.
    finishTimer_.dispose();
    finishTimer_ = engine::timer(lifeTime).subscribe([this](const int64_t&) {
        // Called through a copy, since the action may replace finishPopupAction while it runs.
        const FinishAction finish = finishPopupAction;
        finish(*this);
    });
    finishTimer_.addTo(object());
}

void VisitorPopupObjCtrl::update() {
    faceCamera();
}

void VisitorPopupObjCtrl::faceCamera() {
    engine::Object* container = dispContainer.get();
    CameraMgr* cameras = container ? CameraMgr::Instance() : nullptr;
    engine::VirtualCamera* vcam = cameras ? cameras->vcamMain.get() : nullptr;
    // Takes over the camera's rotation instead of aiming at its position, so the label stays
    // parallel to the view.
    if (vcam) container->transform().setRotation(vcam->transform().rotation());
}

}  // namespace lumenhall

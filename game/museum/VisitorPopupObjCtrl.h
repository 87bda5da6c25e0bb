#pragma once
// The holder of one money popup: placed over the visitor who paid, it shows the amount
// as a floating label that faces the camera, and when the label's life is over it hands
// itself back through finishPopupAction (the visitor manager returns it to its pool).

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/math/Math.h"

namespace lumenhall {

class VisitorPopupObjCtrl : public engine::Component {
public:
    using FinishAction = std::function<void(VisitorPopupObjCtrl&)>;

    // Scene setting: the world-space canvas the label goes in; turned to the camera.
    engine::Ref<engine::Object> dispContainer;
    FinishAction finishPopupAction;

    VisitorPopupObjCtrl();

    // Moves the holder to world `pos` and floats the money icon and `num` up from there.
    void ShowMoneyPopup(engine::Vec3 pos, int64_t num);
    // Replaces what happens when the popup has finished.
    void AddFinishPopupAction(FinishAction action);

protected:
    void update() override;

private:
    void faceCamera();

    engine::Subscription finishTimer_;
};

}  // namespace lumenhall

#pragma once
// A bare button for trying things out in the debug UI: a click stream, shown or hidden.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/PointerHandler.h"
#include "engine/reactive/EventStream.h"
#include "engine/reactive/Observable.h"

namespace lumenhall {

class TestBtn : public engine::Component, public engine::PointerHandler {
public:
    TestBtn() : PointerHandler(engine::kPointerClick) {}

    engine::EventStream<engine::Unit> onClickSbj;
    engine::Observable<engine::Unit> OnClick() const { return onClickSbj.asObservable(); }

    void initBtn() { object().setActive(false); }
    void setBtn() { object().setActive(true); }

    void onPointerClick(const engine::PointerEventData& /*data*/) override { onClickSbj.push(); }
};

}  // namespace lumenhall

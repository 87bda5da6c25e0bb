#pragma once
// One button of the debug menu: a label and two streams, the click and the pointer coming
// over it. Its caption and action are given by DebugMgr.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandler.h"
#include "engine/reactive/EventStream.h"
#include "engine/reactive/Observable.h"

namespace engine {
class Label;
}

namespace lumenhall {

class DebugBtnCtrl : public engine::Component, public engine::PointerHandler {
public:
    DebugBtnCtrl() : PointerHandler(engine::kPointerClick | engine::kPointerEnter) {}

    engine::Ref<engine::Label> btnText;
    engine::EventStream<engine::Unit> onClickSbj;
    engine::EventStream<engine::Unit> onEnterSbj;

    engine::Observable<engine::Unit> OnClick() const { return onClickSbj.asObservable(); }
    engine::Observable<engine::Unit> OnEnter() const { return onEnterSbj.asObservable(); }

    // Empty label, button hidden.
    void initBtn();
    // Label `str`, button shown.
    void setBtn(const std::string& str);

    void onPointerClick(const engine::PointerEventData& data) override;
    void onPointerEnter(const engine::PointerEventData& data) override;
};

}  // namespace lumenhall

#pragma once
// Base of the game's own buttons: press, release and click as event streams,
// all silent while the button is not interactable. The streams' names follow
// the game's vocabulary: OnEnter is the press, OnExit the release.
//
// The long-press streams count frames from the press and end with its release.
// A press cycle also ends when the button's object stops being active (it
// would never hear the release) and whenever the pointer is lifted, even while
// the button is not interactable, so no repeat outlives the finger.

#include "engine/core/Component.h"
#include "engine/input/PointerHandler.h"
#include "engine/reactive/EventStream.h"
#include "engine/reactive/Observable.h"

namespace lumenhall {

class BtnBase : public engine::Component, public engine::PointerHandler {
public:
    BtnBase() : PointerHandler(engine::kPointerDown | engine::kPointerUp | engine::kPointerClick) {}

    bool isInteractable = true;  // when false, the button publishes nothing

    engine::EventStream<engine::Unit> onClickSbj;  // press and release over the button
    engine::EventStream<engine::Unit> onUpSbj;     // the press it took ended
    engine::EventStream<engine::Unit> onDownSbj;   // a press began over it

    engine::Observable<engine::Unit> OnClick() const { return onClickSbj.asObservable(); }
    engine::Observable<engine::Unit> OnEnter() const { return onDownSbj.asObservable(); }
    engine::Observable<engine::Unit> OnExit() const { return onUpSbj.asObservable(); }

    void onPointerDown(const engine::PointerEventData& data) override;
    void onPointerUp(const engine::PointerEventData& data) override;
    void onPointerClick(const engine::PointerEventData& data) override;

    // Deactivates the button's object.
    virtual void initBtn();
    // Activates it.
    virtual void setBtn();
    virtual void setInteractable(bool isOn);

    // One signal at the press, then, from `delay` frames after it, one on every
    // `interval`-th frame until the release. One shared stream per call: its
    // subscribers share one subscription to the press, made while any listens.
    engine::Observable<engine::Unit> OnLongPress(int delay, int interval) const;
    // The repeated signals alone, without the one at the press.
    engine::Observable<engine::Unit> OnLongPressOnly(int delay, int interval) const;

protected:
    void onDisable() override;

private:
    engine::Observable<engine::Unit> repeatsWhileHeld(int delay, int interval) const;

    // Ends the current press cycle of the long-press streams; not gated.
    engine::EventStream<engine::Unit> pressEndSbj_;
    bool isHeld_ = false;
};

}  // namespace lumenhall

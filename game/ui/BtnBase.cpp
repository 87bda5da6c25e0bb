/*
 * Turns pointer callbacks into press, release and click streams and derives the long-press streams
 * from the press. The public streams are gated by isInteractable, but isHeld_ and pressEndSbj_ are
 * not, so a repeat already running still gets its end if the button is switched off during the
 * hold.
 */
#include "game/ui/BtnBase.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/reactive/TimeStreams.h"
#include "engine/ui/UiContext.h"

namespace lumenhall {

void BtnBase::onPointerDown(const engine::PointerEventData&) {
    isHeld_ = true;
    if (isInteractable) onDownSbj.push();
}

void BtnBase::onPointerUp(const engine::PointerEventData&) {
    isHeld_ = false;
    // Pushed ahead of onUpSbj, so the repeats have ended before release subscribers run.
    pressEndSbj_.push();
    if (isInteractable) onUpSbj.push();
}

void BtnBase::onPointerClick(const engine::PointerEventData&) {
    if (!isInteractable) return;
    engine::uiOf(runtime()).buttonClicked.push();
    onClickSbj.push();
}

void BtnBase::initBtn() {
    object().setActive(false);
}

void BtnBase::setBtn() {
    object().setActive(true);
}

void BtnBase::setInteractable(bool isOn) {
    isInteractable = isOn;
}

void BtnBase::onDisable() {
    // Without a press in progress there is no cycle to end, so nothing is pushed.
    if (!isHeld_) return;
    isHeld_ = false;
    pressEndSbj_.push();
}

engine::Observable<engine::Unit> BtnBase::repeatsWhileHeld(int delay, int interval) const {
    const int64_t first = std::max(delay, 0);
    // At least 1, which also keeps the modulo below from dividing by zero.
    const int64_t every = std::max(interval, 1);
    engine::Ref<const BtnBase> self(this);
    engine::Observable<engine::Unit> pressEnd = pressEndSbj_.asObservable();
    // everyUpdate counts its frames from 0, the frame of the press included.
    return OnEnter().selectMany([self, pressEnd, first, every](engine::Unit) {
        return engine::everyUpdate()
            .filter([self, first, every](int64_t frame) {
                const BtnBase* btn = self.get();
                // With delay 30 and interval 10 this passes frames 30, 40, 50 and so on.
                // Interactability is read on each frame, so switching it off mutes the repeats and
                // switching it on again resumes the same count.
                return btn && btn->isInteractable && frame >= first && (frame - first) % every == 0;
            })
            .asUnit()
            .takeUntil(pressEnd);
    });
}

engine::Observable<engine::Unit> BtnBase::OnLongPress(int delay, int interval) const {
    return OnEnter().merge(repeatsWhileHeld(delay, interval)).share();
}

engine::Observable<engine::Unit> BtnBase::OnLongPressOnly(int delay, int interval) const {
    return repeatsWhileHeld(delay, interval).share();
}

}  // namespace lumenhall

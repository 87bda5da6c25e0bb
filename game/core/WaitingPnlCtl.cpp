/*
 * Arms the start button once a delay has passed; its first click then swaps the caption and hands
 * control to TitleMgr, which moves on to the next scene.
 */
#include "game/core/WaitingPnlCtl.h"

#include <cstdint>

#include "engine/reactive/TimeStreams.h"
#include "game/core/TitleMgr.h"

namespace lumenhall {

void WaitingPnlCtl::start() {
    engine::timer(kStartDelaySeconds)
        .subscribe([this](int64_t) {
            if (!startBtn) return;
            // Subscribing only now is what makes earlier taps count for nothing.
            startBtn->onClick.asObservable()
                .first()
                .subscribe([this](const engine::Unit&) { onStartTapped(); })
                .addTo(*this);
        })
        .addTo(*this);
}

void WaitingPnlCtl::onStartTapped() {
    if (startText) startText->setText(loadingText);
    if (TitleMgr* title = TitleMgr::Instance()) title->onFinishWaiting();
}

}  // namespace lumenhall

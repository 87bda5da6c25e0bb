#include "game/core/VideoPnlCtl.h"

#include "engine/core/Object.h"

#include <cstdint>

#include "engine/reactive/TimeStreams.h"
#include "game/core/TitleMgr.h"

namespace lumenhall {

void VideoPnlCtl::start() {
    if (videoPlayer) {
        videoPlayer->onStarted.subscribe([this](const engine::Unit&) { onVideoStarted(); })
            .addTo(*this);
    }
    isEnd.asObservable()
        .first([](bool ended) { return ended; })
        .subscribe([this](bool) { onVideoEnded(); })
        .addTo(*this);
}

void VideoPnlCtl::onVideoStarted() {
    // The length timer is not bound to the panel, so it outlives it; it reaches the
    // panel through a checked reference and does nothing once the panel is gone.
    engine::Ref<VideoPnlCtl> self(this);
    engine::timer(videoPlayer ? videoPlayer->length() : 0).subscribe([self](int64_t) {
        if (self) self->isEnd.setValue(true);
    });
    if (!isEnableSkip) return;
    engine::timer(skipEnableSeconds)
        .subscribe([this](int64_t) {
            if (!videoBtn) return;
            videoBtn->onClick.asObservable()
                .first()
                .subscribe([this](const engine::Unit&) { isEnd.setValue(true); })
                .addTo(*this);
        })
        .addTo(*this);
}

void VideoPnlCtl::onVideoEnded() {
    if (videoPlayer) videoPlayer->setFrame(videoPlayer->frameCount());
    if (engine::Object* cue = skipCue.get()) cue->setActive(false);  // nothing left to skip
    if (TitleMgr* title = TitleMgr::Instance()) title->onFinishVideo();
}

}  // namespace lumenhall

#pragma once
// The full-screen cover: it fades in, runs its callback while the screen is
// fully covered, waits a moment and fades out. It takes every touch while it
// runs. The callback is kept, so a fade started without one runs the last
// one again.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class UiGroup;
}

namespace lumenhall {

class FadePnlCtrl : public engine::Component {
public:
    static constexpr float kCoveredSeconds = 0.2f;  // the wait while fully covered

    engine::Ref<engine::UiGroup> thisCG;
    float fadeSpeed = 1;  // seconds of the fade-in, and of the fade-out
    engine::Sequence fadeSeq;
    std::function<void()> callback;  // run at the covered moment; kept after the fade

    // A given `onCovered` replaces the kept callback; then the fade runs.
    void setPnl(std::function<void()> onCovered);
    // Runs the fade with the kept callback. A fade still running is first
    // brought to its end (its covered moment included, if still ahead).
    void doFade();
};

}  // namespace lumenhall

#include "game/sky/UVScrollUI.h"

#include <cmath>

#include "engine/core/RuntimeParts.h"
#include "engine/core/Time.h"

namespace lumenhall {
namespace {
// Into [0, 1), for negative speeds too. In double: after hours of play the
// product would lose the fraction in float.
float wrap01(double v) {
    return static_cast<float>(v - std::floor(v));
}
}  // namespace

void UVScrollUI::update() {
    engine::Image* img = thisRawImg.get();
    if (!img) return;
    const double time = engine::timeOf(runtime()).time;
    img->uvRect = {wrap01(time * scrollSpeedX), wrap01(time * scrollSpeedY), 1, 1};
}

}  // namespace lumenhall

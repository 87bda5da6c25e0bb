#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Math.h"

namespace engine {
namespace {

// The ring of OutElastic: one swing every 0.3 of the tween, starting a quarter
// swing early so the curve leaves 0 rising.
constexpr float kElasticPeriod = 0.3f;

}  // namespace

float ease(Ease curve, float t) {
    t = clamp01(t);
    if (t == 0.0f || t == 1.0f) return t;
    switch (curve) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float rest = 1.0f - t;
            return 1.0f - rest * rest * rest;
        }
        case Ease::InExpo:
            return std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::OutElastic: {
            float phase = (t - kElasticPeriod / 4.0f) * (2.0f * kPi / kElasticPeriod);
            return std::exp2(-10.0f * t) * std::sin(phase) + 1.0f;
        }
    }
    return t;
}

}  // namespace engine

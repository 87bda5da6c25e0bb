#pragma once
// Named easing curves: each maps the fraction of a tween's time that has
// passed (0..1) to the fraction of the way from start to end value.

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InCubic,
    OutCubic,
    InExpo,
    OutExpo,
    InOutSine,
    OutElastic,  // overshoots past the end and rings back (a spring letting go)
};

// What a tween uses when it is given no curve: a gentle slow-down, the usual
// default of tweening libraries, and the one the game's "default easing" means.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// `t` is clamped to 0..1; every curve gives exactly 0 at 0 and exactly 1 at 1,
// so a finished tween lands on its end value.
float ease(Ease curve, float t);

}  // namespace engine

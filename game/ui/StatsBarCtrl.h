#pragma once
// A two-layer progress bar: the front bar is the value, the back bar behind it
// shows the trail of a change. An increase puts a green trail ahead that the
// front bar then fills; a decrease leaves a red trail behind it that shrinks
// away. Both sliders share one range.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class Label;
class Slider;
}  // namespace engine

namespace lumenhall {

class StatsBarCtrl : public engine::Component {
public:
    engine::Ref<engine::Slider> backBar;   // behind the front bar
    engine::Ref<engine::Image> backFill;   // the back bar's fill; its colour marks the trail
    engine::Ref<engine::Slider> frontBar;  // the value proper
    engine::Ref<engine::Label> infoText;   // optional caption
    float easeSpd = 0.4f;                  // seconds of the trail animation
    engine::Color incCol{0, 1, 0, 0.5f};   // trail of an increase
    engine::Color decCol{1, 0, 0, 0.5f};   // trail of a decrease

    // Binds the widgets from the children "rBar" (and its "Fill Area/Fill"),
    // "fBar" and "infoText"; what is missing stays none.
    void bindWidgets();

    void setMaxVal(float max);
    // Without tween both bars jump to `crnt`. With tween, a trail running from an
    // earlier call first completes, then the trail of this change plays.
    void setCrntVal(float crnt, bool withTween);
    // Both values, then both maxima (a slider keeps its value inside its range).
    void resetVal(float crnt, float max);
    void setInfo(const std::string& info);
    void setIncColor();
    void setDecColor();

private:
    engine::Tween trail_;
};

}  // namespace lumenhall

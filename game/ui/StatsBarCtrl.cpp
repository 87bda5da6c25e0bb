/*
 * Shows one value on two sliders and animates a change by moving one slider at once and easing the
 * other to the same value. setCrntVal chooses their roles from the direction of the change and
 * colours the back fill to match. trail_ keeps the running tween, so the next animated change can
 * finish it first.
 */
#include "game/ui/StatsBarCtrl.h"

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

namespace lumenhall {
namespace {

template <class T>
T* componentAt(const engine::Object& root, const char* path) {
    const engine::Object* o = root.find(path);
    return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

void StatsBarCtrl::bindWidgets() {
    backBar = componentAt<engine::Slider>(object(), "rBar");
    backFill = componentAt<engine::Image>(object(), "rBar/Fill Area/Fill");
    frontBar = componentAt<engine::Slider>(object(), "fBar");
    infoText = componentAt<engine::Label>(object(), "infoText");
}

void StatsBarCtrl::setMaxVal(float max) {
    if (engine::Slider* front = frontBar.get()) front->setMaxValue(max);
    if (engine::Slider* back = backBar.get()) back->setMaxValue(max);
}

void StatsBarCtrl::setCrntVal(float crnt, bool withTween) {
    engine::Slider* front = frontBar.get();
    engine::Slider* back = backBar.get();
    if (!withTween) {
        if (front) front->setValue(crnt);
        if (back) back->setValue(crnt);
        return;
    }
    // Completing puts the following bar on its earlier target, so the comparison below reads a
    // settled front value and not one halfway through.
    trail_.complete();
    if (!front || !back) return;
    // The bar that jumps is the one ahead of the change; the other follows.
    const bool increase = crnt > front->value();
    engine::Slider* jumps = increase ? back : front;
    engine::Slider* follows = increase ? front : back;
    if (increase) {
        setIncColor();
    } else {
        setDecColor();
    }
    jumps->setValue(crnt);
    // InCubic starts slowly, so the trail stands nearly whole for a moment before it closes.
    trail_ = engine::tweensOf(runtime())
                 .to([follows] { return follows->value(); },
                     [follows](float v) { follows->setValue(v); }, crnt, easeSpd)
                 .setEase(engine::Ease::InCubic)
                 .setTarget(*follows);
}

void StatsBarCtrl::resetVal(float crnt, float max) {
    if (engine::Slider* front = frontBar.get()) front->setValue(crnt);
    if (engine::Slider* back = backBar.get()) back->setValue(crnt);
    setMaxVal(max);
}

void StatsBarCtrl::setInfo(const std::string& info) {
    if (engine::Label* label = infoText.get()) label->setText(info);
}

void StatsBarCtrl::setIncColor() {
    if (engine::Image* fill = backFill.get()) fill->color = incCol;
}

void StatsBarCtrl::setDecColor() {
    if (engine::Image* fill = backFill.get()) fill->color = decCol;
}

}  // namespace lumenhall

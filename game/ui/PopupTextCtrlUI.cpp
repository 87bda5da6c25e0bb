#include "game/ui/PopupTextCtrlUI.h"

#include <cstdio>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/RuntimeParts.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiGroup.h"

namespace lumenhall {

void PopupTextCtrlUI::setPopup(const std::string& str, float delay, float fontSize) {
    engine::Label* label = thisText.get();
    if (label) {
        label->setText(str);
        if (fontSize > 0) label->setFontSize(fontSize);
    }

    engine::TweenManager& tweens = engine::tweensOf(runtime());
    engine::Sequence seq = tweens.sequence().setTarget(*this);
    if (delay > 0) seq.appendInterval(delay);
    // InExpo keeps the popup nearly opaque until the end; OutExpo does most of the
    // rise in the first instants.
    if (engine::UiGroup* group = thisCG.get()) {
        seq.append(tweens
                       .to([group] { return group->alpha; }, [group](float a) { group->alpha = a; },
                           0.0f, lifeTime)
                       .setEase(engine::Ease::InExpo)
                       .setTarget(*group));
    } else {
        seq.appendInterval(lifeTime);
    }
    if (label) {
        engine::Transform& t = label->transform();
        seq.join(tweens
                     .localMove(t, t.localPosition() + engine::Vec3{targetPos.x, targetPos.y, 0},
                                lifeTime)
                     .setEase(engine::Ease::OutExpo));
    }
    seq.onComplete([this] { autoDestroy(); });
}

void PopupTextCtrlUI::autoDestroy() {
    engine::tweensOf(runtime()).killTarget(&transform(), true);
    object().destroy();
}

void PopupTextCtrlUI::testPopup() {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", engine::randomOf(runtime()).range(0, 100));
    setPopup(std::string("popup test ") + digits, 0, 0);
}

}  // namespace lumenhall

#include "game/scenes/EntityTemplates.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiContext.h"
#include "engine/ui/UiGroup.h"
#include "game/scenes/UiLook.h"
#include "game/sky/FxObjCtrl.h"
#include "game/sky/MeteorFx.h"
#include "game/ui/BubbleUICtrl.h"
#include "game/ui/PopupTextCtrl.h"
#include "game/ui/PopupTextCtrlUI.h"

namespace lumenhall {
namespace {

constexpr float kDrawScale = 0.01f;  // container units per canvas unit of the art
constexpr engine::Color kMoneyGold{1.0f, 0.86f, 0.35f, 1};
constexpr engine::Color kPlateColor{0.04f, 0.05f, 0.14f, 0.6f};  // no plate art: a tinted rectangle

// A child laid out in canvas units and scaled to the container's units.
engine::Object& drawnChild(engine::Object& parent, const char* name, engine::Vec2 size,
                           float unit = kDrawScale) {
    engine::Object& child = parent.scene().createObject(name, &parent);
    child.addComponent<engine::RectTransform>(size);
    child.transform().setLocalScale(engine::Vec3::one() * unit);
    return child;
}

engine::Object& stretchedChild(engine::Object& parent, const char* name) {
    engine::Object& child = parent.scene().createObject(name, &parent);
    child.addComponent<engine::RectTransform>().stretch();
    return child;
}

engine::Label& popupLabel(engine::Object& on, float size) {
    auto& label = on.addComponent<engine::Label>("", size);
    label.alignH = engine::TextAlignH::Center;
    label.alignV = engine::TextAlignV::Middle;
    label.wrap = false;
    label.bold = true;
    label.color = kMoneyGold;
    return label;
}

// A world-space canvas below `parent` that turns to the camera, laid out in canvas units.
engine::Object& facingCanvas(engine::Object& parent, engine::Vec2 size) {
    engine::Object& canvas = parent.scene().createObject("Canvas", &parent);
    auto& c = canvas.addComponent<engine::Canvas>(engine::CanvasMode::WorldSpace);
    c.faceCamera = true;
    c.rectTransform().setSizeDelta(size);
    canvas.transform().setLocalScale(engine::Vec3::one() * kDrawScale);
    return canvas;
}

// A floating amount that reads over the gold floor, the lit planet and the dark sky alike:
// a dark pill with a rim in the currency's colour, and on it the amount in that colour with
// a dark copy just below it. `unit` is the container's units per canvas unit of the art.
engine::Prefab amountPopupTemplate(const char* name, float unit, engine::Color tint,
                                   float lifeTime) {
    return {
        name, [unit, tint, lifeTime](engine::Object& popup) {
            constexpr float kFont = 48;
            constexpr engine::Vec2 kTextBox{640, 100};
            popup.addComponent<engine::RectTransform>(engine::Vec2{240, uilook::kPillHeight} *
                                                      unit);
            // Floating text never takes the taps meant for what lies beneath it.
            auto& group = popup.addComponent<engine::UiGroup>();
            group.interactable = false;
            group.blocksRaycasts = false;
            engine::Object& plate = drawnChild(popup, "Plate", {240, uilook::kPillHeight}, unit);
            uilook::kitImage(plate, uilook::Kit::Pill, false).color = tint;
            engine::Object& shadow = drawnChild(popup, "Shadow", kTextBox, unit);
            shadow.transform().setLocalPosition(engine::Vec3{2.5f, -3.5f, 0} * unit);
            engine::Label& shadowText = popupLabel(shadow, kFont);
            shadowText.color = {0, 0, 0.03f, 0.8f};
            engine::Object& text = drawnChild(popup, "Text", kTextBox, unit);
            auto& ctrl = popup.addComponent<PopupTextCtrlUI>();
            ctrl.lifeTime = lifeTime;
            ctrl.targetPos = engine::Vec2{0, 50} * unit;
            ctrl.thisCG = &group;
            ctrl.thisText = &popupLabel(text, kFont);
            ctrl.thisText->color = tint;
            ctrl.shadowText = &shadowText;
            ctrl.plate = plate.getComponent<engine::RectTransform>();
        }};
}

}  // namespace

engine::Prefab popupTextUITemplate() {
    return amountPopupTemplate("PopupTextUI", kDrawScale, uilook::kMoneyColor, 1);
}

engine::Prefab screenShardPopupTemplate() {
    // A little larger than the money: it is the rarer, bigger moment.
    return amountPopupTemplate("ShardPopupUI", 1.15f, uilook::kShardColor, 1.6f);
}

engine::Prefab popupTextTemplate() {
    return {"PopupText", [](engine::Object& popup) {
                engine::Object& canvas = facingCanvas(popup, {220, 70});
                auto& bg = stretchedChild(canvas, "Bg").addComponent<engine::Image>();
                bg.color = kPlateColor;
                bg.raycastTarget = false;
                auto& label = popupLabel(stretchedChild(canvas, "Text"), 44);
                auto& ctrl = popup.addComponent<PopupTextCtrl>();
                ctrl.bgSpr = &bg;
                ctrl.thisText = &label;
            }};
}

engine::Prefab bubbleUITemplate() {
    return {"BubbleUI", [](engine::Object& bubble) {
                bubble.addComponent<engine::RectTransform>(engine::Vec2{1, 1});
                engine::Object& body = drawnChild(bubble, "Body", {100, 100});
                // Taps go through to the visitor below, which owns the heart's tap.
                auto& plate = stretchedChild(body, "Bg").addComponent<engine::Image>();
                plate.sprite = uilook::kitSprite(uilook::Kit::Bubble);
                plate.raycastTarget = false;
                engine::Object& iconObj = body.scene().createObject("Icon", &body);
                iconObj.addComponent<engine::RectTransform>(engine::Vec2{62, 62})
                    .setAnchoredPosition({0, 6});  // the bubble's round part sits above its tail
                auto& icon = iconObj.addComponent<engine::Image>();
                icon.preserveAspect = true;
                icon.raycastTarget = false;
                auto& ctrl = bubble.addComponent<BubbleUICtrl>();
                ctrl.iconImg = &icon;
                ctrl.body = &body;
            }};
}

engine::Prefab fxTemplate() {
    return {"Fx", [](engine::Object& fx) {
                fx.addComponent<FxObjCtrl>().lifetime = MeteorFx::kFlightSec;
                engine::Object& canvas = facingCanvas(fx, {150, 150});
                auto& group = canvas.addComponent<engine::UiGroup>();
                group.blocksRaycasts = false;
                // The streak's head at the object, its trail behind it along the flight.
                engine::Object& streak = canvas.scene().createObject("Streak", &canvas);
                auto& rect = streak.addComponent<engine::RectTransform>(engine::Vec2{1500, 110});
                rect.setPivot({1, 0.5f});
                const engine::Vec2 d = MeteorFx::kScreenDirection;
                streak.transform().setLocalEulerAngles(
                    {0, 0, std::atan2(d.y, d.x) * engine::kRadToDeg});
                engine::Image& trail = uilook::kitImage(streak, uilook::Kit::Streak, false);
                trail.color = {0.9f, 0.95f, 1, 1};
                engine::Object& head = canvas.scene().createObject("Meteor", &canvas);
                head.addComponent<engine::RectTransform>(engine::Vec2{170, 170});
                uilook::kitImage(head, uilook::Kit::Star, false);
                fx.addComponent<MeteorFx>().group = &group;
            }};
}

}  // namespace lumenhall

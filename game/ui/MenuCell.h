#pragma once
// What every cell of a menu's list has: its name line, its picture, the button that
// selects its item, and its look along the list (size, fade towards the edges), the
// animation state "scroll" sampled at the cell's place with the animation stopped.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Image;
class Label;
}  // namespace engine

namespace lumenhall {

class BtnBase;

class MenuCell : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Label> nameText;
    engine::Ref<engine::Image> menuImg;
    engine::Ref<BtnBase> button;  // selects this cell's item
    float currentPosition = 0;    // 0..1 across the list

    void UpdatePosition(float position);
};

}  // namespace lumenhall

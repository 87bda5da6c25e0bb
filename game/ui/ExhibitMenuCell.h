#pragma once
// One visible entry of the exhibit list. Its look along the list (size, fade
// towards the edges) is the animation state "scroll", sampled at the cell's
// place in the list with the animation stopped.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Image;
class Label;
}  // namespace engine

namespace lumenhall {

class BtnBase;
struct ExhibitMenuItemData;

class ExhibitMenuCell : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Label> nameText;
    engine::Ref<engine::Image> menuImg;
    engine::Ref<BtnBase> button;  // selects this cell's item
    float currentPosition = 0;    // 0..1 across the list

    void UpdateContent(const ExhibitMenuItemData& item);
    void UpdatePosition(float position);
};

}  // namespace lumenhall

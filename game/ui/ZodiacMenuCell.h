#pragma once
// One visible entry of the constellation list. Its name comes from the master
// texts; the three named constellations show their own picture. Its look along
// the list (size, fade towards the edges) is the animation state "scroll",
// sampled at the cell's place in the list with the animation stopped.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Image;
class Label;
struct Sprite;
}  // namespace engine

namespace lumenhall {

class BtnBase;
struct ZodiacMenuItemData;

class ZodiacMenuCell : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Label> nameText;
    engine::Ref<engine::Image> menuImg;
    engine::Ref<engine::Image> mainImg;
    engine::Ref<BtnBase> button;                           // selects this cell's item
    std::vector<std::shared_ptr<engine::Sprite>> sprites;  // Cassiopeia, Capricorn, Virgo
    float currentPosition = 0;                             // 0..1 across the list

    void UpdateContent(const ZodiacMenuItemData& item);
    void UpdatePosition(float position);
};

}  // namespace lumenhall

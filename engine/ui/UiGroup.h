#pragma once
// Opacity and touch settings for everything below its object. Nested groups
// multiply their alpha and AND their flags, unless a group ignores the groups
// above it.
//
// Touches: elements under a group that blocks raycasts and is interactable take
// pointer hits; a group that is not interactable, or does not block raycasts,
// lets pointers through to whatever lies beneath, and its buttons answer nothing.

#include "engine/core/Component.h"

namespace engine {

class Object;

class UiGroup : public Component {
public:
    float alpha = 1;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
        // Whether an element under these groups takes pointer hits.
        bool receivesPointer() const { return interactable && blocksRaycasts; }
    };
    // The combined effect of the enabled groups on `object` and above it.
    static Effect effectOn(const Object& object);
};

}  // namespace engine

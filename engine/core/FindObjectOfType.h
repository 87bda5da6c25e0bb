#pragma once
// Finding a component by its class in the loaded scenes, as managers are found.

#include "engine/core/Object.h"

namespace engine {

class Component;
class Runtime;

// The first object, active in the hierarchy, in the loaded scenes of `runtime` on which
// `componentOf` finds a component; that component, or none.
Component* findFirstActive(const Runtime& runtime, Component* (*componentOf)(const Object&));

// The first object, active in the hierarchy, of class T in the loaded scenes.
template <class T>
T* findObjectOfType(const Runtime& runtime) {
    return static_cast<T*>(findFirstActive(
        runtime, [](const Object& object) -> Component* { return object.getComponent<T>(); }));
}

}  // namespace engine

#pragma once
// dynamic_cast for components, remembered per concrete class: the frame asks "is this
// component a T?" thousands of times over the same few dozen classes, and a cast that walks
// the class hierarchy (comparing type names) each time adds up. The answer for a class never
// changes, so after the first cast a lookup by its type_info gives the same pointer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

// The component as a T (T may be const), or nullptr when it is none; as dynamic_cast<T*>.
template <class T>
T* componentCast(const Component* c) {
    using Plain = std::remove_const_t<T>;
    if (!c) return nullptr;
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;  // from the Component to its T part
        bool is = false;
    };
    // A few classes per T collide rarely in a small table; a collision costs one cast.
    thread_local std::array<Known, 32> known{};
    const std::type_info* type = &typeid(*c);
    Known& slot = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % known.size()];
    if (slot.type != type) {
        const Plain* hit = dynamic_cast<const Plain*>(c);
        slot.type = type;
        slot.is = hit != nullptr;
        slot.offset =
            hit ? reinterpret_cast<const char*>(hit) - reinterpret_cast<const char*>(c) : 0;
    }
    if (!slot.is) return nullptr;
    if constexpr (std::is_base_of_v<Component, Plain>) {
        return const_cast<Plain*>(static_cast<const Plain*>(c));  // known to be one
    } else {
        // An interface beside Component (a cross cast): the same place in every object
        // of the class.
        const char* at = reinterpret_cast<const char*>(c) + slot.offset;
        return const_cast<Plain*>(reinterpret_cast<const Plain*>(at));
    }
}

}  // namespace engine

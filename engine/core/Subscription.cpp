/*
 * Ties a subscription's end to an object; the component overload forwards to its object.
 */
#include "engine/core/Subscription.h"

#include "engine/core/Object.h"

namespace engine {

Subscription& Subscription::addTo(Object& owner) {
    owner.bind(*this);
    return *this;
}

Subscription& Subscription::addTo(Component& owner) {
    return addTo(owner.object());
}

}  // namespace engine

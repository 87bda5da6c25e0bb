#include "engine/core/Subscription.h"

#include "engine/core/Object.h"

namespace engine {

Subscription& Subscription::addTo(Object& owner) {
    Subscription self = *this;
    owner.onDestroyed([self]() mutable { self.dispose(); });
    return *this;
}

Subscription& Subscription::addTo(Component& owner) {
    return addTo(owner.object());
}

}  // namespace engine

/*
 * Forwards a component's requests to its object and the runtime, and turns changes of the enabled
 * flag into activation or deactivation.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

// A component freed without being ended (never, in normal play) must not stay
// on the per-frame lists.
Component::~Component() {
    updateEntry_.dispose();
    lateUpdateEntry_.dispose();
}

Transform& Component::transform() const {
    return object_->transform();
}

Runtime& Component::runtime() const {
    return object_->runtime();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // In an unloaded scene or below an inactive object only the flag changes; no activation or
    // deactivation is due yet.
    if (!object_ || !object_->scene().isLoaded() || !object_->activeInHierarchy()) return;
    if (enabled) {
        runtime().activate(*this);
    } else {
        runtime().deactivate(*this);
    }
}

TaskHandle Component::startTask(Task task) {
    // Passing this as owner is what lets stopAllTasks() find the task again.
    return runtime().tasks().start(std::move(task), this);
}

void Component::stopAllTasks() {
    runtime().tasks().stopOwnedBy(this);
}

}  // namespace engine

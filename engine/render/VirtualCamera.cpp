#include "engine/render/VirtualCamera.h"

#include "engine/render/EnabledSet.h"

namespace engine {
namespace {
// Shared by all runtimes: only the order matters.
uint64_t gActivations = 0;
}  // namespace

void VirtualCamera::onEnable() {
    serial_ = ++gActivations;
    EnabledSet<VirtualCamera>::add(this);
}

void VirtualCamera::onDisable() {
    serial_ = 0;
    EnabledSet<VirtualCamera>::remove(this);
}

}  // namespace engine

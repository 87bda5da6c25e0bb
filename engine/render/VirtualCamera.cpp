#include "engine/render/VirtualCamera.h"

namespace engine {
namespace {
// Shared by all runtimes: only the order matters.
uint64_t gActivations = 0;
}  // namespace

void VirtualCamera::onEnable() {
    serial_ = ++gActivations;
}

void VirtualCamera::onDisable() {
    serial_ = 0;
}

}  // namespace engine

#pragma once
// Turns scattered sky objects off while the main camera cannot see them. The
// culling group tests every sphere at once in the render phase and reports only
// changes, so the per-frame work here is one position copy per target.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/CullingGroup.h"

namespace lumenhall {

class CullingCtrl : public engine::Component {
public:
    // Distance bands from the main camera, world units.
    static constexpr std::array<float, 5> kBoundingDistances{1, 5, 10, 30, 100};
    static constexpr float kSphereRadius = 1.5f;  // world units, every target

    // Made before the first frame, gone when the component goes. Its spheres are
    // the targets' bounds, one per target in the same order.
    std::unique_ptr<engine::CullingGroup> group;
    std::vector<engine::Ref<engine::Object>> targets;

    void OnChange(const engine::CullingGroupEvent& ev);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;
};

}  // namespace lumenhall

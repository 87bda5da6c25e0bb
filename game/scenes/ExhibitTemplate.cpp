#include "game/scenes/ExhibitTemplate.h"

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace lumenhall {
namespace {

// Sizes in metres: a waist-high plinth and a globe a visitor could hold.
constexpr engine::Vec3 kPlinthSize{0.6f, 1.0f, 0.6f};
constexpr float kGlobeRadius = 0.22f;
constexpr engine::Color kPlinthColor{0.82f, 0.80f, 0.76f, 1};
constexpr engine::Color kGlobeColor{0.35f, 0.55f, 1.0f, 1};
constexpr engine::Color kGlobeGlow{0.10f, 0.18f, 0.45f, 1};

}  // namespace

engine::Prefab exhibitTemplate() {
    // Made once and shared by every copy: the copies draw alike and are never recoloured.
    auto plinthMesh = engine::Mesh::box(kPlinthSize);
    auto globeMesh = engine::Mesh::sphere(kGlobeRadius, 24, 12);
    auto plinthMaterial = std::make_shared<engine::Material>("Lit", kPlinthColor);
    auto globeMaterial = std::make_shared<engine::Material>("Lit", kGlobeColor);
    globeMaterial->setEmissionColor(kGlobeGlow);

    return {"Exhibit", [=](engine::Object& exhibit) {
                engine::Scene& scene = exhibit.scene();
                engine::Object& plinth = scene.createObject("Plinth", &exhibit);
                plinth.transform().setLocalPosition({0, kPlinthSize.y / 2, 0});
                plinth.addComponent<engine::MeshRenderer>(plinthMesh, plinthMaterial);
                engine::Object& globe = scene.createObject("Globe", &exhibit);
                globe.transform().setLocalPosition({0, kPlinthSize.y + kGlobeRadius, 0});
                globe.addComponent<engine::MeshRenderer>(globeMesh, globeMaterial);
            }};
}

}  // namespace lumenhall

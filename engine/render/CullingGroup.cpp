#include "engine/render/CullingGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/RuntimeParts.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
// Live groups; few, made and dropped by scene components.
std::vector<CullingGroup*>& groups() {
    static std::vector<CullingGroup*> all;
    return all;
}

bool inView(const Camera& cam, float aspect, Vec3 centre, float radius) {
    const Transform& t = cam.transform();
    Vec3 p = t.rotation().inverse() * (centre - t.position());  // camera space, +z ahead
    if (p.z < cam.nearClip - radius || p.z > cam.farClip + radius) return false;
    float halfH, halfW;
    if (cam.orthographic) {
        halfH = cam.orthographicSize;
        halfW = halfH * aspect;
        return std::fabs(p.x) <= halfW + radius && std::fabs(p.y) <= halfH + radius;
    }
    float tanV = std::tan(cam.fieldOfView * kDegToRad * 0.5f);
    float tanH = tanV * aspect;
    // Distance outside each side plane through the eye.
    auto outside = [&](float lateral, float tanHalf) {
        float norm = std::sqrt(1 + tanHalf * tanHalf);
        return (std::fabs(lateral) - p.z * tanHalf) / norm > radius;
    };
    return !outside(p.x, tanH) && !outside(p.y, tanV);
}
}  // namespace

CullingGroup::CullingGroup(Runtime& runtime) : runtime_(runtime) {
    groups().push_back(this);
}

CullingGroup::~CullingGroup() {
    std::erase(groups(), this);
}

bool CullingGroup::isVisible(int index) const {
    return index >= 0 && index < static_cast<int>(states_.size()) &&
           states_[static_cast<std::size_t>(index)].visible;
}

int CullingGroup::distanceBand(int index) const {
    return index >= 0 && index < static_cast<int>(states_.size())
               ? states_[static_cast<std::size_t>(index)].band
               : 0;
}

void CullingGroup::update() {
    states_.resize(spheres.size());
    Camera* cam = targetCamera.get();
    if (!cam) return;
    const Screen& s = screenOf(runtime_);
    Rect view = cam->pixelRect(static_cast<float>(s.width), static_cast<float>(s.height));
    float aspect = view.height > 0 ? view.width / view.height : 1;
    Object* ref = distanceReference.get();
    Vec3 from = ref ? ref->transform().position() : cam->transform().position();
    // Events are collected first: a handler may deactivate objects or edit the spheres.
    std::vector<CullingGroupEvent> events;
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        const BoundingSphere& b = spheres[i];
        bool visible = cam->isActiveAndEnabled() && inView(*cam, aspect, b.position, b.radius);
        float d = std::max(0.0f, distance(b.position, from) - b.radius);
        int band = static_cast<int>(
            std::upper_bound(boundingDistances.begin(), boundingDistances.end(), d) -
            boundingDistances.begin());
        State& st = states_[i];
        if (visible != st.visible || band != st.band)
            events.push_back({static_cast<int>(i), visible, st.visible, band, st.band});
        st = {visible, band};
    }
    if (!onStateChanged) return;
    auto handler = onStateChanged;
    for (const auto& e : events) handler(e);
}

void CullingGroup::updateAll(Runtime& runtime) {
    std::vector<CullingGroup*> mine;
    for (CullingGroup* g : groups()) {
        if (&g->runtime_ == &runtime) mine.push_back(g);
    }
    for (CullingGroup* g : mine) {
        // A handler may have disposed a later group.
        if (std::find(groups().begin(), groups().end(), g) != groups().end()) g->update();
    }
}

}  // namespace engine

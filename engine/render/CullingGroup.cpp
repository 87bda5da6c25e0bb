#include "engine/render/CullingGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// The camera's side of the test, worked out once per pass rather than once per sphere.
struct View {
    Quat toCamera;  // world to camera space
    Vec3 eye;
    float nearClip, farClip;
    bool orthographic;
    float halfW, halfH;  // orthographic
    float tanH, tanV;    // perspective: tangents of the half angles
    float normH, normV;  // lengths of the side planes' normals before scaling
};

View viewOf(const Camera& cam, float aspect) {
    const Transform& t = cam.transform();
    View v{};
    v.toCamera = t.rotation().inverse();
    v.eye = t.position();
    v.nearClip = cam.nearClip;
    v.farClip = cam.farClip;
    v.orthographic = cam.orthographic;
    if (v.orthographic) {
        v.halfH = cam.orthographicSize;
        v.halfW = v.halfH * aspect;
    } else {
        v.tanV = std::tan(cam.fieldOfView * kDegToRad * 0.5f);
        v.tanH = v.tanV * aspect;
        v.normH = std::sqrt(1 + v.tanH * v.tanH);
        v.normV = std::sqrt(1 + v.tanV * v.tanV);
    }
    return v;
}

bool inView(const View& v, Vec3 centre, float radius) {
    Vec3 p = v.toCamera * (centre - v.eye);  // camera space, +z ahead
    if (p.z < v.nearClip - radius || p.z > v.farClip + radius) return false;
    if (v.orthographic) {
        return std::fabs(p.x) <= v.halfW + radius && std::fabs(p.y) <= v.halfH + radius;
    }
    // Distance outside each side plane through the eye.
    auto outside = [&](float lateral, float tanHalf, float norm) {
        return (std::fabs(lateral) - p.z * tanHalf) / norm > radius;
    };
    return !outside(p.x, v.tanH, v.normH) && !outside(p.y, v.tanV, v.normV);
}

// inView() for every sphere of a perspective view, and each sphere's squared distance from
// `from`: the same operations in the same order, with the tests combined rather than
// branched on, so the compiler runs several spheres at once. Bit for bit what inView() and
// distance() would give (a NaN lies inside the side planes there as here); the square root
// waits for the pass over the bands, since a call to it would keep this loop one at a time.
// Every call in it is inlined (flatten): the compiler may otherwise keep the quaternion's
// product as a call, which holds the loop to one sphere at a time as well.
[[gnu::flatten]] void testPerspective(const View& v, Vec3 from, const BoundingSphere* spheres,
                                      std::size_t count, std::int32_t* visible,
                                      float* squaredDistance) {
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3 c = spheres[i].position;
        const float radius = spheres[i].radius;
        const Vec3 p = v.toCamera * (c - v.eye);
        const bool nearOk = !(p.z < v.nearClip - radius);
        const bool farOk = !(p.z > v.farClip + radius);
        const bool sideOk = !((std::fabs(p.x) - p.z * v.tanH) / v.normH > radius);
        const bool upOk = !((std::fabs(p.y) - p.z * v.tanV) / v.normV > radius);
        visible[i] = nearOk & farOk & sideOk & upOk;
        const Vec3 d = c - from;
        squaredDistance[i] = d.x * d.x + d.y * d.y + d.z * d.z;
    }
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
    Rect pixels = cam->pixelRect(static_cast<float>(s.width), static_cast<float>(s.height));
    float aspect = pixels.height > 0 ? pixels.width / pixels.height : 1;
    Object* ref = distanceReference.get();
    Vec3 from = ref ? ref->transform().position() : cam->transform().position();
    const bool camOn = cam->isActiveAndEnabled();
    const View view = viewOf(*cam, aspect);
    // A sphere mostly stays in its band from one frame to the next. With the distances in
    // order (no NaN either), the band is the one before whenever the distance still lies
    // between that band's bounds, which is what the search would find; only the others search.
    const float* bounds = boundingDistances.data();
    const int boundCount = static_cast<int>(boundingDistances.size());
    bool ordered = true;
    for (int k = 1; k < boundCount && ordered; ++k) ordered = bounds[k - 1] <= bounds[k];
    const std::size_t count = spheres.size();
    visible_.resize(count);
    squaredDistance_.resize(count);
    if (camOn && !view.orthographic) {
        testPerspective(view, from, spheres.data(), count, visible_.data(),
                        squaredDistance_.data());
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const BoundingSphere& b = spheres[i];
            visible_[i] = camOn && inView(view, b.position, b.radius);
            const Vec3 d = b.position - from;
            squaredDistance_[i] = d.x * d.x + d.y * d.y + d.z * d.z;
        }
    }
    // Events are collected first: a handler may deactivate objects or edit the spheres.
    std::vector<CullingGroupEvent> events;
    for (std::size_t i = 0; i < count; ++i) {
        const bool visible = visible_[i] != 0;
        // distance(), whose length() is this square root of the same sum.
        float d = std::max(0.0f, std::sqrt(squaredDistance_[i]) - spheres[i].radius);
        State& st = states_[i];
        int band = st.band;
        const bool stays = ordered && band >= 0 && band <= boundCount &&
                           (band == 0 || bounds[band - 1] <= d) &&
                           (band == boundCount || d < bounds[band]);
        if (!stays)
            band = static_cast<int>(std::upper_bound(bounds, bounds + boundCount, d) - bounds);
        if (visible != st.visible || band != st.band)
            events.push_back({static_cast<int>(i), visible, st.visible, band, st.band});
        st = {visible, band};
    }
    if (events.empty() || !onStateChanged) return;
    auto handler = onStateChanged;  // the handler may drop this group
    for (const auto& e : events) handler(e);
}

void CullingGroup::updateAll(Runtime& runtime) {
    // The groups of this runtime on entry, in a list kept for the next frame (a nested call
    // finds it taken and makes its own), so the pass allocates nothing.
    static std::vector<CullingGroup*> spare;
    std::vector<CullingGroup*> mine = std::move(spare);
    mine.clear();
    for (CullingGroup* g : groups()) {
        if (&g->runtime_ == &runtime) mine.push_back(g);
    }
    for (CullingGroup* g : mine) {
        // A handler may have disposed a later group.
        if (std::find(groups().begin(), groups().end(), g) != groups().end()) g->update();
    }
    mine.clear();
    spare = std::move(mine);
}

}  // namespace engine

#pragma once
// Position, rotation and scale of an object, local to its parent, and the
// parent/child links of the hierarchy. World values are computed on demand.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    void setLocalEulerAngles(Vec3 deg) { localRotation_ = Quat::euler(deg); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    // Turns so that forward points at `target` (world).
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());

    Mat4 localMatrix() const { return Mat4::trs(localPosition_, localRotation_, localScale_); }
    Mat4 localToWorldMatrix() const;
    Vec3 transformPoint(Vec3 local) const { return localToWorldMatrix().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const {
        return localToWorldMatrix().inverse().transformPoint(world);
    }

    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale when `worldPositionStays`.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // "A/B/C" below this transform, active or not; nullptr when absent.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    void setAsLastSibling();

    // Counts every change of a parent and every object switched on or off, in every runtime:
    // what is laid out against the hierarchy (the UI's rectangles) is laid out again only when
    // it moved on.
    static std::uint64_t hierarchyChanges() { return hierarchyChanges_; }
    static void hierarchyChanged() { ++hierarchyChanges_; }

private:
    static inline std::uint64_t hierarchyChanges_ = 0;

    friend class Runtime;

    Object& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine

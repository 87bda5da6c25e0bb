#pragma once
// Position, rotation and scale of an object, local to its parent, and the
// parent/child links of the hierarchy. World values are computed on demand and kept until
// this transform or one above it changes, so reading them again costs nothing.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner), changesHereOrBelow_(++layoutSerial_) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vec3 p) { setLocal(localPosition_, p); }
    void setLocalRotation(Quat q) { setLocal(localRotation_, q.normalized()); }
    void setLocalScale(Vec3 s) { setLocal(localScale_, s); }
    void setLocalEulerAngles(Vec3 deg);

    Vec3 position() const {
        return parent_ ? parent_->worldMatrix().transformPoint(localPosition_) : localPosition_;
    }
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
    Mat4 localToWorldMatrix() const { return worldMatrix(); }
    Vec3 transformPoint(Vec3 local) const { return worldMatrix().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldInverse().transformPoint(world); }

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
    // What a layout reads, counted for this transform and everything below it: its own parent
    // changed, an object at or below it was switched on or off or came or went as a child, or a
    // rectangle at or below it changed (see countLayoutChange). A canvas lays its rectangles
    // out again only when its own tree moved on, not whenever a visitor's heart or a lantern
    // far off in the world is switched.
    std::uint64_t layoutChangesHereOrBelow() const { return changesHereOrBelow_; }
    // Counts a change at this transform that a layout of the tree holding it must see.
    void countLayoutChange() { countChangeUpFrom(this); }
    // Counts a change of this object's place or activity: in the global count, and for this
    // transform and every one above it.
    void hierarchyChangedHere() {
        ++hierarchyChanges_;
        countChangeUpFrom(this);
    }
    // Counts every change that can make a path ("A/B") lead elsewhere, in every runtime: a
    // parent, the order of children, a name, an object removed. What looked a path up may
    // keep what it found while this stays the same.
    static std::uint64_t pathChanges() { return pathChanges_; }
    static void pathChanged() { ++pathChanges_; }

private:
    static inline std::uint64_t hierarchyChanges_ = 0;
    static inline std::uint64_t pathChanges_ = 0;

    friend class Runtime;

    // The world values kept, each valid while its bit is set. A bit set here is set on every
    // transform above too (each is worked out from its parent's), so a change that finds
    // every bit already clear has nothing further down to clear.
    enum Kept : std::uint8_t { kMatrix = 1, kRotation = 2, kScale = 4, kInverse = 8 };
    const Mat4& worldMatrix() const;
    // The inverse of worldMatrix(), for world positions set below this transform: kept like
    // the matrix (kInverse is set only with kMatrix), as a child walking the floor asks for it
    // every frame while its parent stays put.
    const Mat4& worldInverse() const;
    // This transform's local values or its parent changed: what is kept here and below goes.
    void moved();
    // Each count taken is a number no transform ever had before, so a count read again means
    // the same transform with nothing changed since, even after another took its address.
    static inline std::uint64_t layoutSerial_ = 0;
    static void countChangeUpFrom(Transform* t) {
        for (; t; t = t->parent_) t->changesHereOrBelow_ = ++layoutSerial_;
    }
    // A value set to exactly what it holds (bit for bit) changes nothing and keeps what is kept.
    template <class T>
    void setLocal(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof value) == 0) return;
        field = value;
        moved();
    }

    Object& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t changesHereOrBelow_;  // see layoutChangesHereOrBelow()

    mutable std::uint8_t kept_ = 0;
    mutable Mat4 world_;
    mutable Mat4 worldInverse_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_;
    // The last Euler angles set and their rotation, so a pose held frame after frame skips
    // the trigonometry.
    Vec3 eulerSet_{};
    Quat eulerRotation_{};
    bool eulerKnown_ = false;
};

}  // namespace engine
